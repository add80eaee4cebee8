/*
 * Carries out the platform calls on Win32, turning the integer window ids of the interface into
 * HWNDs at the edge. Foreground changes travel from the system hook through the static onWinEvent
 * to the one live object, found through livePlatform, and on to the stored handler. Proxy settings
 * are read and written as one list of four WinINet options, and startup registration is a single
 * value under the current user's Run key. Failures come back as false, an empty string or an empty
 * optional.
 */
#include "win32_platform.h"

#include "win32_identity.h"
#include "win32_text.h"

#include <dwmapi.h>
#include <shellapi.h>
#include <wininet.h>

namespace {

// A win-event callback gets no user pointer, so the object is reached through this global. It
// holds one instance at a time: a later constructor replaces the earlier one.
Win32Platform *livePlatform = nullptr;

HWND toWindow(Platform::WindowId window)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

// WinINet hands out its option strings in global memory that the caller must free. Each pointer
// may be passed here once; null gives an empty text.
std::wstring takeGlobalText(wchar_t *text)
{
    if (!text)
        return {};
    std::wstring copy(text);
    GlobalFree(text);
    return copy;
}

} // namespace

Win32Platform::Win32Platform()
{
    livePlatform = this;
}

Win32Platform::~Win32Platform()
{
    // An empty handler removes the hook, so no further event is asked for once the object is gone.
    watchForeground({});
    livePlatform = nullptr;
}

UINT Win32Platform::quitMessage()
{
    // Registering the same string gives the same number in each process of the session, which lets
    // one process post the message to another. The static keeps the number after the first call.
    static const UINT message = RegisterWindowMessageW(L"BrindlecotStellwickQuit");
    return message;
}

Platform::WindowId Win32Platform::foregroundWindow()
{
    return reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
}

bool Win32Platform::isOwnWindow(WindowId window)
{
    DWORD pid = 0;
    // A zero return means the handle names no window, and pid would then be meaningless.
    return window != 0 && GetWindowThreadProcessId(toWindow(window), &pid) && pid == GetCurrentProcessId();
}

WindowIdentity Win32Platform::identifyWindow(WindowId window)
{
    return win32Identity::identifyWindow(toWindow(window));
}

void CALLBACK Win32Platform::onWinEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    // Events for parts of a window, such as its caret or a control, carry other object ids and are
    // dropped.
    if (object == OBJID_WINDOW && window && livePlatform && livePlatform->m_foregroundHandler)
        livePlatform->m_foregroundHandler(reinterpret_cast<std::uintptr_t>(window));
}

void Win32Platform::watchForeground(ForegroundHandler handler)
{
    // The handler is stored before the hook is set or removed. Swapping one handler for another
    // leaves the existing hook in place, so there is never a second hook delivering each change
    // twice.
    m_foregroundHandler = std::move(handler);
    if (m_foregroundHandler && !m_hook) {
        // Out of context means the callback runs in this process, on the thread that set the hook,
        // while that thread pumps messages. Changes to windows of this process are not reported.
        m_hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, onWinEvent, 0, 0,
            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    } else if (!m_foregroundHandler && m_hook) {
        UnhookWinEvent(m_hook);
        m_hook = nullptr;
    }
}

bool Win32Platform::isLiveWindow(WindowId window)
{
    return window != 0 && IsWindow(toWindow(window));
}

bool Win32Platform::minimizeWindow(WindowId window)
{
    if (!isLiveWindow(window))
        return false;
    ShowWindow(toWindow(window), SW_MINIMIZE);
    return true;
}

bool Win32Platform::restoreWindow(WindowId window)
{
    if (!isLiveWindow(window))
        return false;
    const HWND handle = toWindow(window);
    // SW_RESTORE on a maximised window would shrink it to its normal size, so it is used for
    // minimised ones alone.
    ShowWindow(handle, IsIconic(handle) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle);
    return true;
}

void Win32Platform::activateWindow(WindowId window)
{
    const HWND handle = toWindow(window);
    ShowWindow(handle, IsIconic(handle) ? SW_RESTORE : SW_SHOW);
    const HWND front = GetForegroundWindow();
    // With no window in front the thread id stays 0 and no input is attached.
    const DWORD frontThread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
    const DWORD ownThread = GetCurrentThreadId();
    // The system lets a thread take the foreground only while it shares input with the one in front.
    const bool attach = frontThread != 0 && frontThread != ownThread;
    if (attach)
        AttachThreadInput(ownThread, frontThread, TRUE);
    BringWindowToTop(handle);
    SetForegroundWindow(handle);
    // The attachment is undone straight after the switch; left in place, the two threads would go
    // on sharing one input queue and a stall in one would hold up the other.
    if (attach)
        AttachThreadInput(ownThread, frontThread, FALSE);
}

void Win32Platform::setMiniModeHints(WindowId window, bool mini)
{
    const HWND handle = toWindow(window);
    if (mini) {
        // The style is saved before the frame bits are stripped, because leaving mini mode puts
        // back exactly this value. Zero stands for nothing saved, and the style is then left
        // alone.
        m_savedStyle = GetWindowLongPtrW(handle, GWL_STYLE);
        SetWindowLongPtrW(handle, GWL_STYLE,
            (m_savedStyle & ~LONG_PTR(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX))
                | LONG_PTR(WS_POPUP));
    } else if (m_savedStyle != 0) {
        SetWindowLongPtrW(handle, GWL_STYLE, m_savedStyle);
    }
    // 33: the window corner preference; rounded in mini mode, the system's default after.
    const DWORD corners = mini ? 2 : 0;
    DwmSetWindowAttribute(handle, 33, &corners, sizeof(corners));
    // A changed frame style takes effect once SWP_FRAMECHANGED makes the system recompute the
    // frame. The zeros for position and size are ignored because of the NOMOVE and NOSIZE flags.
    SetWindowPos(handle, mini ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

std::optional<std::int64_t> Win32Platform::idleSeconds()
{
    LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
    if (!GetLastInputInfo(&info))
        return std::nullopt;
    // Unsigned 32-bit arithmetic survives the tick counter's wrap after 49.7 days.
    const DWORD elapsed = GetTickCount() - info.dwTime;
    // Whole seconds, rounded down: 4,999 ms gives 4. Across a wrap, a last input at tick
    // 4,294,966,796 and a current tick of 500 give 1,000 ms, so 1.
    return static_cast<std::int64_t>(elapsed / 1000);
}

bool Win32Platform::launchApp(const std::string &utf8Path)
{
    const std::wstring stored = win32Text::toUtf16(utf8Path);
    if (stored.empty())
        return false;
    // Shortcut targets are kept raw: expand %SystemRoot% and the like first.
    const DWORD needed = ExpandEnvironmentStringsW(stored.c_str(), nullptr, 0);
    if (needed == 0)
        return false;
    std::wstring path(needed, L'\0');
    ExpandEnvironmentStringsW(stored.c_str(), path.data(), needed);
    path.resize(needed - 1);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing file, a directory or a name without the .exe ending is refused before the shell
    // sees it, since the shell would otherwise open documents and folders too. The case of the
    // ending does not matter.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)
        || !win32Text::endsWith(win32Text::asciiLower(path), L".exe"))
        return false;
    const auto result
        = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success as a value above 32; smaller ones are error codes.
    return result > 32;
}

std::optional<ProxySettings> Win32Platform::readProxySettings()
{
    // The UI form of the flags is asked for first. Where the system refuses that query, the same
    // four options are read again with the plain flags.
    for (const DWORD flagsOption : {DWORD(INTERNET_PER_CONN_FLAGS_UI), DWORD(INTERNET_PER_CONN_FLAGS)}) {
        INTERNET_PER_CONN_OPTIONW options[4] = {};
        options[0].dwOption = flagsOption;
        options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
        options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
        options[3].dwOption = INTERNET_PER_CONN_AUTOCONFIG_URL;
        INTERNET_PER_CONN_OPTION_LISTW list{};
        list.dwSize = sizeof(list);
        // A null connection name selects the default LAN settings.
        list.pszConnection = nullptr;
        list.dwOptionCount = 4;
        list.pOptions = options;
        DWORD size = sizeof(list);
        if (!InternetQueryOptionW(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, &size))
            continue;
        ProxySettings settings;
        settings.flags = options[0].Value.dwValue;
        // Each string is taken exactly once, which both copies and frees it.
        settings.server = win32Text::toUtf8(takeGlobalText(options[1].Value.pszValue));
        settings.bypass = win32Text::toUtf8(takeGlobalText(options[2].Value.pszValue));
        settings.pac = win32Text::toUtf8(takeGlobalText(options[3].Value.pszValue));
        return settings;
    }
    return std::nullopt;
}

bool Win32Platform::applyProxySettings(const ProxySettings &settings)
{
    // These three strings own the buffers that the options point into, so they must outlive the
    // InternetSetOptionW call.
    std::wstring server = win32Text::toUtf16(settings.server);
    std::wstring bypass = win32Text::toUtf16(settings.bypass);
    std::wstring pac = win32Text::toUtf16(settings.pac);
    INTERNET_PER_CONN_OPTIONW options[4] = {};
    options[0].dwOption = INTERNET_PER_CONN_FLAGS;
    options[0].Value.dwValue = settings.flags;
    options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    options[1].Value.pszValue = server.data();
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[2].Value.pszValue = bypass.data();
    options[3].dwOption = INTERNET_PER_CONN_AUTOCONFIG_URL;
    options[3].Value.pszValue = pac.data();
    INTERNET_PER_CONN_OPTION_LISTW list{};
    list.dwSize = sizeof(list);
    list.dwOptionCount = 4;
    list.pOptions = options;
    if (!InternetSetOptionW(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list)))
        return false;
    // The new values are already stored here. These two calls tell running WinINet users that the
    // settings changed and make them read them again, and their results do not affect the return
    // value.
    InternetSetOptionW(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0);
    InternetSetOptionW(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0);
    return true;
}

std::wstring Win32Platform::executablePath()
{
    // Grows past MAX_PATH: a long path is never cut.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0)
            return {};
        // A cut path fills the buffer and returns its full size, so a smaller length proves the
        // path is whole. The sizes tried run 260, 520, 1,040 and so on up to 16,640; after that
        // the result is empty.
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
    return {};
}

std::wstring Win32Platform::runCommand(const std::wstring &executable)
{
    // Without the quotes a path with spaces, such as C:\My Apps\a.exe, would be split at the first
    // space.
    return L"\"" + executable + L"\" --minimized";
}

bool Win32Platform::setLaunchAtStartup(bool enabled)
{
    // A packaged install is refused before the registry is touched, and isLaunchAtStartupEnabled
    // likewise reports false for it.
    if (isPackagedInstall())
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    bool ok = false;
    if (enabled) {
        const std::wstring executable = executablePath();
        if (!executable.empty()) {
            const std::wstring command = runCommand(executable);
            // The size is in bytes and counts the terminator: a command of 10 characters is
            // written as 22 bytes.
            ok = RegSetValueExW(key, runValue, 0, REG_SZ, reinterpret_cast<const BYTE *>(command.c_str()),
                     static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)))
                == ERROR_SUCCESS;
        }
    } else {
        const LSTATUS status = RegDeleteValueW(key, runValue);
        // Switching off what was never on is a success, so the call can be repeated.
        ok = status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    RegCloseKey(key);
    return ok;
}

bool Win32Platform::isLaunchAtStartupEnabled()
{
    if (isPackagedInstall())
        return false;
    DWORD size = 0;
    // Tests that the value exists and is a string. Its data is not compared with the current
    // executable's path.
    return RegGetValueW(HKEY_CURRENT_USER, runKey, runValue, RRF_RT_REG_SZ, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

bool Win32Platform::isPackagedInstall()
{
    using GetPackageName = LONG(WINAPI *)(UINT32 *, PWSTR);
    // The function is looked up at run time, so the program still loads on systems whose kernel32
    // lacks it; those count as not packaged.
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto query = kernel ? reinterpret_cast<GetPackageName>(
                           reinterpret_cast<void *>(GetProcAddress(kernel, "GetCurrentPackageFullName")))
                              : nullptr;
    if (!query)
        return false;
    UINT32 length = 0;
    constexpr LONG noPackage = 15700; // APPMODEL_ERROR_NO_PACKAGE
    // With no buffer, a packaged process gets an insufficient-buffer error rather than success, so
    // any answer but noPackage means packaged.
    return query(&length, nullptr) != noPackage;
}
