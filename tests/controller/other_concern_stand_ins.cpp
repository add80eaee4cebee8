#include "state/vorez_controller.h"

// Weak stand-ins for the steps of the state object's other concerns, so these tests link while
// those concerns are built apart. A real definition in the application library replaces each.

#define STAND_IN __attribute__((weak))

STAND_IN QCoro::Task<void> VorezController::validateAccountOnStartup()
{
    co_return;
}
STAND_IN QCoro::Task<void> VorezController::openNotes()
{
    co_return;
}
STAND_IN bool VorezController::notesEnabled() const
{
    return false;
}
STAND_IN QCoro::Task<void> VorezController::applyServerUser(Json serverUser)
{
    m_stats.streakDays = int(json::readInt(serverUser, "streakDays", m_stats.streakDays));
    co_return;
}
STAND_IN QCoro::Task<void> VorezController::refreshEssentialApps()
{
    co_return;
}
STAND_IN void VorezController::pushRulesToNative()
{ }
STAND_IN void VorezController::onRuleBlockingChanged()
{ }
STAND_IN QCoro::Task<void> VorezController::handleAccountRemoved(bool, bool)
{
    co_return;
}
STAND_IN QCoro::Task<void> VorezController::refreshReelStats()
{
    co_return;
}
STAND_IN QSet<QString> VorezController::essentialPackageNames() const
{
    return {};
}
STAND_IN int VorezController::todayVorezMinutes() const
{
    return 0;
}
STAND_IN QCoro::Task<void> VorezController::refreshWeeklyProgress()
{
    co_return;
}
