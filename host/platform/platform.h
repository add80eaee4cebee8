#pragma once

#include "catalog_entry.h"
#include "proxy_settings.h"
#include "window_identity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The native services the host needs, one back end per desktop system. Window ids are the
// system's own handles; 0 is no window. Every operation answers on the calling thread.
class Platform
{
public:
    using WindowId = std::uint64_t;
    using ForegroundHandler = std::function<void(WindowId)>;

    virtual ~Platform() = default;

    // The window in front, 0 when none.
    virtual WindowId foregroundWindow() = 0;
    // Whether the window belongs to this process: the host never reports or blocks its own.
    virtual bool isOwnWindow(WindowId window) = 0;
    virtual WindowIdentity identifyWindow(WindowId window) = 0;
    // Called on each change of the window in front, windows of this process skipped. An empty
    // handler stops the watch.
    virtual void watchForeground(ForegroundHandler handler) = 0;

    virtual bool isLiveWindow(WindowId window) = 0;
    virtual bool minimizeWindow(WindowId window) = 0;
    // Restores a minimised window (else shows it) and brings it to the front.
    virtual bool restoreWindow(WindowId window) = 0;
    // Brings one of our own windows to the front and gives it the input focus.
    virtual void activateWindow(WindowId window) = 0;
    // Mini mode as hints on the existing window: always on top, no frame, off the task bar.
    virtual void setMiniModeHints(WindowId window, bool mini) = 0;

    // Seconds since the user's last input; none when the system cannot tell.
    virtual std::optional<std::int64_t> idleSeconds() = 0;

    // The catalogue's two sources, in the order they are merged: installed programs (menu
    // entries or shortcuts, possibly several per program), then programs with a visible window.
    virtual std::vector<CatalogEntry> installedPrograms() = 0;
    virtual std::vector<CatalogEntry> windowPrograms() = 0;
    // A PNG of size by size pixels of the icon named by an entry's "icon"; empty when none.
    virtual std::vector<std::uint8_t> programIconPng(const std::string &source, int size) = 0;
    virtual bool launchApp(const std::string &path) = 0;

    virtual std::optional<ProxySettings> readProxySettings() = 0;
    virtual bool applyProxySettings(const ProxySettings &settings) = 0;

    virtual bool setLaunchAtStartup(bool enabled) = 0;
    virtual bool isLaunchAtStartupEnabled() = 0;
    virtual bool isPackagedInstall() = 0;
};
