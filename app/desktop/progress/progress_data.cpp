#include "desktop/progress/progress_data.h"

#include "clock.h"
#include "models/skill_map_scores.h"
#include "services/cognitive_engine.h"
#include "state/progress_statistics.h"
#include "state/vorez_controller.h"

#include <algorithm>

ProgressData ProgressData::from(const VorezController &controller, const QList<CognitiveGameResult> &results)
{
    const CognitiveEngine &engine = controller.cognitiveEngine();
    const GameScores scores = engine.gameScores();
    const std::optional<int> index = engine.trainingIndexAt();
    const ProgressStats &stats = controller.stats();
    QList<SessionRecord> sorted = stats.sessionHistory;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const SessionRecord &a, const SessionRecord &b) { return a.timestamp > b.timestamp; });

    ProgressData data;
    data.summary = WeekSummary::from(results, stats);
    data.streakDays = stats.streakDays;
    data.brainScore = SkillMapScores::canDraw(scores) ? index : std::nullopt;
    data.playedCount = SkillMapScores::playedCount(scores);
    data.domainScores = engine.domainScores();
    for (const CognitiveDomain domain : allCognitiveDomains())
        data.trends.set(domain, engine.domainTrend(domain));
    data.weakest = index ? engine.weakestDomain() : std::nullopt;
    data.recent = sorted.mid(0, recentCount);
    data.historyWeek = progress_statistics::historyMinutesLast7Days(stats.sessionHistory, Clock::today());
    return data;
}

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
