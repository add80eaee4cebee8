#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <algorithm>

// A weak stand-in for the XP wallet's step that brain-training results call, so these tests link
// while that concern is built apart. Its real definition in the application library replaces it.

__attribute__((weak)) QCoro::Task<void> VorezController::reconcileXp(int localXp, std::optional<int> serverXp)
{
    if (!serverXp || *serverXp >= localXp)
        co_return;
    m_stats.totalXp = std::max(0, m_stats.totalXp - (localXp - *serverXp));
    auto storing = StorageService::instance().saveStats(m_stats);
    co_await storing;
}
