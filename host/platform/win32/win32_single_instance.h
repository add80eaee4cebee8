#pragma once

#include <windows.h>

// One host per sign-in session: the named mutex "Local\BrindlecotStellwickDesktop", held until
// the object goes.
class Win32SingleInstance final
{
public:
    Win32SingleInstance();
    ~Win32SingleInstance();
    Win32SingleInstance(const Win32SingleInstance &) = delete;
    Win32SingleInstance &operator=(const Win32SingleInstance &) = delete;

    bool isFirst() const { return m_first; }
    // As the second start: shows the first instance's window titled "Stellwick" of this class
    // and brings it to the front; false when there is none.
    static bool showFirst(const wchar_t *windowClass);

private:
    HANDLE m_mutex = nullptr;
    bool m_first = false;
};
