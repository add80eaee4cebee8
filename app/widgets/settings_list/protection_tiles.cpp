/*
 * Chooses what the Protection group holds: the desktop widget on a desktop, a single notice tile
 * elsewhere. The status refresh is started before that choice, so it runs in both cases.
 */
#include "widgets/settings_list/protection_tiles.h"

#include "platform/platform_caps.h"
#include "services/protection_status.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "widgets/settings_list/desktop_protection_tiles.h"
#include "widgets/settings_list/settings_tile.h"

namespace {

constexpr char16_t protectionDesktopGlyph = 0xe30c;

} // namespace

QWidget *makeProtectionTiles()
{
    guarded(ProtectionStatus::instance().refresh(), QStringLiteral("[Settings] protection status: "));
    if (PlatformCaps::isDesktop())
        return new DesktopProtectionTiles;
    // No action is passed, so the tile shows no chevron, takes no focus and lets presses through.
    auto *notice = new SettingsTile(
        protectionDesktopGlyph, [] { return AppColors::pick(0xFF64748B, 0xFF94A3B8); },
        QStringLiteral("App blocking is Android-only"),
        QStringLiteral("Install the Android build to lock apps on a phone"));
    notice->setObjectName(QStringLiteral("protection_phone_notice"));
    return notice;
}
