#pragma once

#include "models/cognitive_domain.h"
#include "models/cognitive_game_result.h"
#include "models/insertion_ordered_map.h"
#include "models/session_record.h"
#include "models/week_summary.h"

#include <array>
#include <optional>
#include <QList>

class VorezController;

// What the Progress view derives from the session history and the brain-training results, built
// once per key and never changed afterwards.
struct ProgressData
{
    WeekSummary summary;
    int streakDays = 0;
    std::optional<int> brainScore; // only once three games have a score
    int playedCount = 0;
    InsertionOrderedMap<CognitiveDomain, std::optional<double>> domainScores;
    InsertionOrderedMap<CognitiveDomain, std::optional<double>> trends; // vorez, memory, speed, logic
    std::optional<CognitiveDomain> weakest; // only while there is a brain score at all
    QList<SessionRecord> recent; // newest first, at most 8
    // The local history's minutes of the last seven days; the back end's days are laid over them
    // at each build, since they arrive without changing the history.
    std::array<int, 7> historyWeek{};

    static constexpr int recentCount = 8;

    static ProgressData from(const VorezController &controller, const QList<CognitiveGameResult> &results);
};

// When ProgressData must be built again. Read without walking a list: counters, lengths and the
// first and last entries, and today's midnight, so the first build of a new day builds anew.
struct ProgressDataKey
{
    int statsGeneration = 0;
    qsizetype historyCount = 0;
    qint64 firstStart = 0;
    qint64 lastStart = 0;
    int totalSessions = 0;
    int totalMinutes = 0;
    int blockedAttempts = 0;
    int streakDays = 0;
    qsizetype resultCount = 0;
    qint64 lastResultMs = 0;
    qint64 midnightMs = 0;

    static ProgressDataKey of(const VorezController &controller);
    bool operator==(const ProgressDataKey &) const = default;
};
