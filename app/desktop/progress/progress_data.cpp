/*
 * Condenses the controller's session history and the engine's scores into one value for the
 * Progress view, and computes a cheap key that tells whether that value is out of date. A caller
 * compares a fresh key with the one kept from the last build and calls from() only when they
 * differ. Anything new that from() reads therefore needs a matching field in the key, or the view
 * may keep old numbers.
 */
#include "desktop/progress/progress_data.h"

#include "clock.h"
#include "models/skill_map_scores.h"
#include "services/cognitive_engine.h"
#include "state/progress_statistics.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <numeric>
#include <vector>

ProgressData ProgressData::from(const VorezController &controller, const QList<CognitiveGameResult> &results)
{
    const CognitiveEngine &engine = controller.cognitiveEngine();
    const GameScores scores = engine.gameScores();
    const std::optional<int> index = engine.trainingIndexAt();
    const ProgressStats &stats = controller.stats();
    // Only the newest few are shown: pick them by index instead of copying and sorting the whole
    // history, which costs more than a rebuild should on a long-used device.
    const QList<SessionRecord> &history = stats.sessionHistory;
    std::vector<qsizetype> order(std::size_t(history.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Marks the end of the wanted part: 3 sessions give 3, 200 give 8. The iterator stays valid
    // because order is not resized afterwards.
    const auto newest = order.begin() + std::min<qsizetype>(recentCount, history.size());
    std::partial_sort(order.begin(), newest, order.end(), [&](qsizetype a, qsizetype b) {
        // Equal timestamps fall back to the lower history index, which makes the order repeatable.
        return history[a].timestamp != history[b].timestamp ? history[a].timestamp > history[b].timestamp : a < b;
    });

    ProgressData data;
    data.summary = WeekSummary::from(results, stats);
    data.streakDays = stats.streakDays;
    data.brainScore = SkillMapScores::canDraw(scores) ? index : std::nullopt;
    data.playedCount = SkillMapScores::playedCount(scores);
    data.domainScores = engine.domainScores();
    for (const CognitiveDomain domain : allCognitiveDomains())
        data.trends.set(domain, engine.domainTrend(domain));
    // Tied to the engine's index, not to brainScore, so it can be set while brainScore is still
    // empty.
    data.weakest = index ? engine.weakestDomain() : std::nullopt;
    for (auto it = order.begin(); it != newest; ++it)
        data.recent.append(history[*it]);
    data.historyWeek = progress_statistics::historyMinutesLast7Days(stats.sessionHistory, Clock::today());
    return data;
}

// Count alone would miss a history that loses one entry and gains another; the first and last
// starts catch this when an end of the list changes. Empty lists give 0 for these times.
ProgressDataKey ProgressDataKey::of(const VorezController &controller)
{
    const ProgressStats &stats = controller.stats();
    const QList<SessionRecord> &history = stats.sessionHistory;
    const QList<CognitiveGameResult> results = controller.cognitiveEngine().history();
    return {.statsGeneration = controller.statsGeneration(),
        .historyCount = history.size(),
        .firstStart = history.isEmpty() ? 0 : history.first().timestamp,
        .lastStart = history.isEmpty() ? 0 : history.last().timestamp,
        .totalSessions = stats.totalSessions,
        .totalMinutes = stats.totalVorezMinutes,
        .blockedAttempts = stats.distractionsBlocked,
        .streakDays = stats.streakDays,
        .resultCount = results.size(),
        .lastResultMs = results.isEmpty() ? 0 : results.last().completedAt.msecsSinceEpoch(),
        .midnightMs = Clock::today().startOfDay().toMSecsSinceEpoch()};
}
