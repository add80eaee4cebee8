#pragma once

#include "json.h"
#include "models/cognitive_domain.h"
#include "models/cognitive_game_result.h"
#include "models/cognitive_game_type.h"
#include "models/daily_challenge_plan.h"
#include "models/insertion_ordered_map.h"
#include "models/precise_date_time.h"

#include <array>
#include <optional>
#include <QList>

// Which results a domain score averages: those at or after `since`, earlier than `before`, and of
// those the last `window`.
struct DomainScoreQuery
{
    std::optional<PreciseDateTime> before;
    std::optional<PreciseDateTime> since;
    int window = 10;
};

// The history of brain-training results, one adaptive level per game, and the scores derived
// from them. The state object owns the one engine and stores its JSON forms after each change.
class CognitiveEngine final
{
    Q_DISABLE_COPY_MOVE(CognitiveEngine)

public:
    // One result to record, and whether it moves its game's level.
    struct Record
    {
        bool adjustLevel = true;
        CognitiveGameResult result;

        bool operator==(const Record &) const = default;
    };

    static constexpr int maxResultsPerGame = 30;
    static constexpr int maxResults = 400;
    static constexpr double defaultLevel = 4.0;

    CognitiveEngine() = default;

    // Appends the result and, when adjusting, moves its game's level by score and accuracy.
    // Returns the change of the rounded level (0 when not adjusting).
    int record(const CognitiveGameResult &result, bool adjustLevel);
    // Empties the history and levels, then records every record in list order.
    void rebuild(const QList<Record> &records);
    // Replaces the history (sorted by completion time) and the levels (member name -> number;
    // unknown names and non-numbers skipped, values clamped to 1 to 20).
    void load(const QList<CognitiveGameResult> &history, const Json &levels);

    int levelFor(CognitiveGameType game) const;
    Json levelsToJson() const;
    Json historyToJson() const;
    QList<CognitiveGameResult> history() const { return m_history; }

    // Turns the back end's brain logs into records for rebuild, oldest first. Logs of unknown
    // games, with an unparsable "createdAt", calibrated "none" or created at or after `before` are
    // skipped. Throws std::runtime_error when "calibration" or "insight" is not text, "metrics" is
    // not an object, or "score", "accuracy", "reactionTimeMs", "difficulty" or "xpEarned" is not a
    // number: such logs make the whole replay fail.
    static QList<Record> replayFromServerLogs(const QList<Json> &logs, const PreciseDateTime &before);

    QList<CognitiveGameResult> resultsFor(CognitiveGameType game) const;
    QList<CognitiveGameResult> resultsIn(CognitiveDomain domain) const;
    std::optional<PreciseDateTime> lastPlayed(CognitiveGameType game) const;

    // Every game grouped by domain (vorez, memory, speed, logic), enumeration order within one.
    static const std::array<CognitiveGameType, 13> &skillMapOrder();

    std::optional<double> gameScore(CognitiveGameType game, std::optional<PreciseDateTime> before = {}) const;
    InsertionOrderedMap<CognitiveGameType, std::optional<double>> gameScores(
        std::optional<PreciseDateTime> before = {}) const;
    std::optional<double> domainScore(CognitiveDomain domain, const DomainScoreQuery &query = {}) const;
    InsertionOrderedMap<CognitiveDomain, std::optional<double>> domainScores() const;
    std::optional<CognitiveDomain> weakestDomain() const;
    // Last 7 × 24 hours against the 7 × 24 hours before, calendar days aside on purpose.
    std::optional<double> domainTrend(CognitiveDomain domain) const;
    std::optional<int> trainingIndexAt(std::optional<PreciseDateTime> before = {}) const;

    // Derived again on each call from today's date and the history; never stored.
    DailyChallengePlan buildDailyChallenge() const;
    static QString challengeInsight(const QList<CognitiveGameResult> &results);

private:
    void trim();

    QList<CognitiveGameResult> m_history; // oldest first
    InsertionOrderedMap<CognitiveGameType, double> m_levels; // in the order games got a level
};
