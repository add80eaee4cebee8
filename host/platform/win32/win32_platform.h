#pragma once

#include "platform/platform.h"

#include <string>
#include <windows.h>

// The Win32 back end: a win-event hook for the window in front, window placement calls,
// the last-input time, WinINet's per-connection proxy options, the Run key, shortcuts of the
// Start Menu, version resources and icons encoded with WIC. Needs COM initialised
// apartment-threaded on the calling thread.
class Win32Platform final : public Platform
{
public:
    static constexpr const wchar_t *runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t *runValue = L"Brindlecot Stellwick";

    Win32Platform();
    ~Win32Platform() override;

    // The registered message that ends the host whatever the quit flag says.
    static UINT quitMessage();

    WindowId foregroundWindow() override;
    bool isOwnWindow(WindowId window) override;
    WindowIdentity identifyWindow(WindowId window) override;
    void watchForeground(ForegroundHandler handler) override;

    bool isLiveWindow(WindowId window) override;
    bool minimizeWindow(WindowId window) override;
    bool restoreWindow(WindowId window) override;
    void activateWindow(WindowId window) override;
    void setMiniModeHints(WindowId window, bool mini) override;

    std::optional<std::int64_t> idleSeconds() override;

    std::vector<CatalogEntry> installedPrograms() override;
    std::vector<CatalogEntry> windowPrograms() override;
    std::vector<std::uint8_t> programIconPng(const std::string &source, int size) override;
    bool launchApp(const std::string &path) override;

    std::optional<ProxySettings> readProxySettings() override;
    bool applyProxySettings(const ProxySettings &settings) override;

    bool setLaunchAtStartup(bool enabled) override;
    bool isLaunchAtStartupEnabled() override;
    bool isPackagedInstall() override;

    // The Run value's data for this executable path: quoted, then " --minimized".
    static std::wstring runCommand(const std::wstring &executable);
    // The whole path of this executable; empty when it cannot be read whole.
    static std::wstring executablePath();

private:
    static void CALLBACK onWinEvent(
        HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread, DWORD time);

    HWINEVENTHOOK m_hook = nullptr;
    ForegroundHandler m_foregroundHandler;
    LONG_PTR m_savedStyle = 0;
};
