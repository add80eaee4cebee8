#pragma once

#include "platform/platform.h"
#include "x11_display.h"

#include <memory>

class QSocketNotifier;

// The X11 back end: EWMH for the window in front and activation, ICCCM for iconifying,
// _NET_WM_PID and /proc for identification, XScreenSaver for idle time, XDG for the catalogue,
// icons and autostart. The system proxy is not the host's on Linux (the application sets the
// desktop's setting itself).
class X11Platform final : public Platform
{
public:
    X11Platform();
    ~X11Platform() override;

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

    std::optional<ProxySettings> readProxySettings() override { return std::nullopt; }
    bool applyProxySettings(const ProxySettings &) override { return false; }

    bool setLaunchAtStartup(bool enabled) override;
    bool isLaunchAtStartupEnabled() override;
    bool isPackagedInstall() override { return false; }

private:
    WindowId activeWindow(X11Display &display) const;
    pid_t windowPid(Window window) const;
    bool isMinimized(Window window) const;
    enum class Report { now, later };
    // Handles the watch's queued events; each change to another program's window is reported.
    void readWatchEvents(Report report = Report::now);
    void changeState(Window window, bool add, const char *state);

    X11Display m_display;
    X11Display m_watchDisplay;
    std::unique_ptr<QSocketNotifier> m_watchNotifier;
    ForegroundHandler m_foregroundHandler;
    WindowId m_lastForeground = 0;
};
