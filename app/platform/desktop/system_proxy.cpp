/*
 * Chooses the proxy implementation for the running desktop and supplies the defaults the platforms
 * may override: usable, no chained proxy, no bypass entries, and a restore on quit that is left to
 * the application.
 */
#include "platform/desktop/system_proxy.h"

#include "platform/desktop/gnome_proxy.h"
#include "platform/desktop/mac_proxy.h"
#include "platform/desktop/website_blocker.h"
#include "platform/desktop/windows_proxy.h"
#include "platform/platform_caps.h"

std::unique_ptr<SystemProxy> SystemProxy::forPlatform()
{
    const std::optional<DesktopOs> os = PlatformCaps::desktopOs();
    if (os == DesktopOs::windows)
        return std::make_unique<WindowsProxy>();
    if (os == DesktopOs::linux && GnomeProxy::followsGnomeSetting(qEnvironmentVariable("XDG_CURRENT_DESKTOP")))
        return std::make_unique<GnomeProxy>();
    if (os == DesktopOs::macos)
        return std::make_unique<MacProxy>();
    // Also reached on a Linux desktop that does not follow the GNOME setting. Without an
    // implementation the blocker reports that the setting can't be changed.
    return nullptr;
}

QCoro::Task<bool> SystemProxy::isUsable() const
{
    co_return true;
}

std::optional<QString> SystemProxy::chainOf(const Json &) const
{
    return std::nullopt;
}

QStringList SystemProxy::bypassOf(const Json &) const
{
    return {};
}

bool SystemProxy::usesOtherPac(const Json &setting) const
{
    const std::optional<QString> pac = pacOf(setting);
    // An empty address counts as no script. Our own address does not count as another one, so a
    // leftover of ours does not refuse the next take-over.
    return pac && !pac->isEmpty() && !WebsiteBlocker::isOurPac(*pac);
}

bool SystemProxy::refusesTakeOver(const Json &setting) const
{
    return usesOtherPac(setting);
}

bool SystemProxy::restoredOnQuitByHost() const
{
    return false;
}
