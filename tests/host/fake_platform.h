/*
 * Replaces the real platform in host tests, with no window system behind it. Queries about windows
 * answer from public fields that the test fills in beforehand, while window actions append a line
 * of text to one shared list, so a test can compare both the actions and their order. The
 * remaining queries return fixed or empty answers.
 */
#pragma once

#include "platform/platform.h"

#include <QString>
#include <QStringList>
#include <set>

// A platform that records what the host asked of it.
class FakePlatform : public Platform
{
public:
    // Changing this does not run foregroundHandler; a test that wants the host to notice must call
    // the handler itself.
    WindowId foreground = 0;
    std::set<WindowId> liveWindows;
    std::set<WindowId> ownWindows;
    // Minimising window 5 adds "minimize 5"; activation and the mini hints are recorded without a
    // window id.
    QStringList calls;
    // When false, applyProxySettings reports failure and appliedProxies stays as it was.
    bool proxyWrites = true;
    std::vector<ProxySettings> appliedProxies;
    ForegroundHandler foregroundHandler;

    WindowId foregroundWindow() override { return foreground; }
    bool isOwnWindow(WindowId window) override { return ownWindows.count(window) > 0; }
    WindowIdentity identifyWindow(WindowId window) override
    {
        // Every window gets the same identity apart from its id, whether or not it is in
        // liveWindows.
        return {"editor.exe", "editor.exe", "/opt/editor.exe", 42, window, {}};
    }
    void watchForeground(ForegroundHandler handler) override { foregroundHandler = std::move(handler); }
    bool isLiveWindow(WindowId window) override { return liveWindows.count(window) > 0; }
    bool minimizeWindow(WindowId window) override { return record(u"minimize", window); }
    bool restoreWindow(WindowId window) override { return record(u"restore", window); }
    void activateWindow(WindowId) override { calls.append(QStringLiteral("activate own")); }
    void setMiniModeHints(WindowId, bool mini) override
    {
        calls.append(mini ? QStringLiteral("mini hints on") : QStringLiteral("mini hints off"));
    }
    std::optional<std::int64_t> idleSeconds() override { return 7; }
    std::vector<CatalogEntry> installedPrograms() override { return {}; }
    std::vector<CatalogEntry> windowPrograms() override { return {}; }
    std::vector<std::uint8_t> programIconPng(const std::string &, int) override { return {}; }
    bool launchApp(const std::string &) override { return false; }
    std::optional<ProxySettings> readProxySettings() override { return std::nullopt; }
    bool applyProxySettings(const ProxySettings &settings) override
    {
        if (proxyWrites)
            appliedProxies.push_back(settings);
        return proxyWrites;
    }
    bool setLaunchAtStartup(bool) override { return false; }
    bool isLaunchAtStartupEnabled() override { return false; }
    bool isPackagedInstall() override { return false; }

private:
    // Reports success even for a window that is not in liveWindows.
    bool record(const char16_t *what, WindowId window)
    {
        calls.append(QString::fromUtf16(what) + u' ' + QString::number(window));
        return true;
    }
};
