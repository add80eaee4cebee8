/*
 * Creates a named mutex to tell whether this process started first, and lets a later start bring
 * the existing window forward.
 */
#include "win32_single_instance.h"

Win32SingleInstance::Win32SingleInstance()
    : m_mutex(CreateMutexW(nullptr, TRUE, L"Local\\BrindlecotStellwickDesktop"))
    , m_first(m_mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS)
{ }

Win32SingleInstance::~Win32SingleInstance()
{
    // Just the first instance owns the mutex; a later one merely closes its handle.
    if (m_first)
        ReleaseMutex(m_mutex);
    if (m_mutex)
        CloseHandle(m_mutex);
}

bool Win32SingleInstance::showFirst(const wchar_t *windowClass)
{
    const HWND window = FindWindowW(windowClass, L"Stellwick");
    if (!window)
        return false;
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    return true;
}
