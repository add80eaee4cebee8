// A console check of the win32 back end, run under Wine by scripts/test-win32.sh.
#include "win32_platform.h"
#include "win32_single_instance.h"
#include "win32_text.h"

#include <cstdio>
#include <objbase.h>
#include <string>

namespace {

// Decides the exit status at the end of main.
int failures = 0;

// A failed check is counted and the run goes on, so one run reports the later checks as well.
void check(bool condition, const char *what)
{
    std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    if (!condition)
        ++failures;
}

// Set by the window procedure while messages are pumped and read by main afterwards.
bool receivedQuit = false;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == Win32Platform::quitMessage()) {
        receivedQuit = true;
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND createWindow()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"HOST_RUNNER_WIN32_WINDOW";
    RegisterClassW(&windowClass);
    // If the class could not be registered, creation returns null and the first window check in
    // main reports it. The window starts hidden, as the style lacks WS_VISIBLE.
    return CreateWindowExW(0, L"HOST_RUNNER_WIN32_WINDOW", L"Stellwick", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
        nullptr, windowClass.hInstance, nullptr);
}

bool runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function and the one in Windows does not, which tells the two
    // apart.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void pumpMessages()
{
    MSG message;
    // PeekMessageW returns at once when the queue is empty, so the loop ends; GetMessageW would
    // block after the last message.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Win32Platform platform;

    {
        // Both objects must be alive together for the second to find the mutex taken. The block
        // ends them before the other checks start.
        Win32SingleInstance first;
        Win32SingleInstance second;
        check(first.isFirst() && !second.isFirst(), "the named mutex admits one instance");
    }

    const HWND window = createWindow();
    check(window != nullptr, "a window is created");
    // Posting only queues the message: the window procedure sees it when pumpMessages dispatches
    // it, so the flag is checked after the pump.
    PostMessageW(window, Win32Platform::quitMessage(), 0, 0);
    pumpMessages();
    check(receivedQuit, "the registered quit message arrives");

    const auto id = static_cast<Platform::WindowId>(reinterpret_cast<std::uintptr_t>(window));
    // The window is shown first so that minimising starts from an ordinary visible window.
    ShowWindow(window, SW_SHOW);
    check(platform.minimizeWindow(id) && IsIconic(window), "a window is minimised");
    check(platform.restoreWindow(id) && !IsIconic(window), "a window is restored");
    check(!platform.minimizeWindow(0), "no window is not minimised");
    check(platform.isOwnWindow(id), "our window is ours");

    const WindowIdentity identity = platform.identifyWindow(id);
    // The expected value is built as the file name alone, in lower case, the form in which
    // identities carry an executable.
    const std::string ownExe
        = win32Text::toUtf8(win32Text::asciiLower(win32Text::fileNamePart(Win32Platform::executablePath())));
    check(identity.exe == ownExe, "our own process is identified by its executable");
    check(identity.pid == static_cast<std::int64_t>(GetCurrentProcessId()), "the pid is ours");
    check(identity.window == id, "the window is the one asked about");

    check(!platform.isPackagedInstall(), "not a packaged install");
    check(platform.setLaunchAtStartup(true), "the Run value is written");
    check(platform.isLaunchAtStartupEnabled(), "the Run value is read back");
    wchar_t data[32768] = {};
    // The size is in bytes, not characters: 32768 wide characters are 65536 bytes. The buffer is
    // zero-filled, so a missing value leaves an empty string to compare.
    DWORD size = sizeof(data);
    RegGetValueW(
        HKEY_CURRENT_USER, Win32Platform::runKey, Win32Platform::runValue, RRF_RT_REG_SZ, nullptr, data, &size);
    check(data == Win32Platform::runCommand(Win32Platform::executablePath()), "the Run value quotes the whole path");
    check(platform.setLaunchAtStartup(false) && !platform.isLaunchAtStartupEnabled(), "the Run value is removed");
    // The value is already gone after the check above, so this covers the case where there is
    // nothing to delete.
    check(platform.setLaunchAtStartup(false), "removing a missing Run value succeeds");

    // The checks below change the real setting of the account, so the present one is read first
    // and written back at the end.
    const std::optional<ProxySettings> before = platform.readProxySettings();
    const ProxySettings blocker{5, "127.0.0.1:8899", "<local>", "http://127.0.0.1:8899/proxy.pac"};
    if (platform.applyProxySettings(blocker)) {
        const std::optional<ProxySettings> read = platform.readProxySettings();
        if (runsUnderWine()) {
            // Wine's WinINet keeps only the proxy server of the four per-connection options.
            std::printf("note: under Wine only the proxy server is kept; flags, bypass and pac are not\n");
            check(read && read->server == blocker.server, "the proxy server round-trips");
        } else {
            // An empty optional never equals a value, so a failed read fails this check too.
            check(read == blocker, "the proxy setting round-trips");
        }
        if (before)
            check(platform.applyProxySettings(*before), "the earlier proxy setting is given back");
    } else {
        // Wine's WinINet may refuse per-connection options: the host then answers false and
        // keeps any held copy, which is the documented fallback.
        std::printf("note: this WinINet refuses per-connection proxy options; setProxy answers false\n");
    }

    const std::optional<std::int64_t> idle = platform.idleSeconds();
    // Only the presence of a value is checked, as the number depends on when the last input came.
    check(idle.has_value(), "the idle time is read");

    DestroyWindow(window);
    CoUninitialize();
    std::printf("%d failure(s)\n", failures);
    // The status is 0 or 1, not the count: three failures still give 1.
    return failures == 0 ? 0 : 1;
}
