#include "desktop/shell_reads.h"

#include "state/vorez_controller.h"

namespace ShellReads {

bool hasUser(const VorezController &controller)
{
    return controller.user().has_value();
}

std::optional<QString> userId(const VorezController &controller)
{
    if (!controller.user())
        return std::nullopt;
    return controller.user()->id;
}

std::optional<qint64> sessionRemainingMs(const VorezController &controller)
{
    const std::optional<VorezSession> &session = controller.activeSession();
    if (!session || !session->isEffectivelyActive())
        return std::nullopt;
    return session->remainingMilliseconds();
}

qint64 desktopXp(const VorezController &controller)
{
    if (const std::optional<int> balance = controller.xpBalance())
        return *balance;
    if (!controller.user())
        return 0;
    // Before this run's first wallet: the device's own total, which holds what it counted beyond
    // the account's last record (games whose logs wait in the offline queue), less what was spent.
    return qint64(controller.stats().totalXp) - controller.user()->xpSpent;
}

SidebarValues sidebarValues(const VorezController &controller, int selectedIndex)
{
    const std::optional<UserProfile> &user = controller.user();
    return {
        .selectedIndex = selectedIndex,
        .sessionRemainingMs = sessionRemainingMs(controller),
        .userName = user ? std::optional(user->name) : std::nullopt,
        .streakDays = controller.displayStreakDays(),
        .xp = desktopXp(controller),
    };
}

} // namespace ShellReads
