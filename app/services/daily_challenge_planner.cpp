/*
 * Builds a plan of four different games and the level the engine gives for each. It finds the
 * domain that most needs work, picks a game each for speed, vorez and memory, then a fourth from
 * that domain. Each pick skips games already chosen and draws on the same random source, so
 * changing the order of picks changes the plan.
 */
#include "services/daily_challenge_planner.h"

#include "services/cognitive_engine.h"
#include "services/seeded_random.h"

#include <algorithm>

namespace {

using G = CognitiveGameType;

// Logic games are never planned; the order inside a row breaks ties.
QList<CognitiveGameType> candidatesOf(CognitiveDomain domain)
{
    switch (domain) {
    case CognitiveDomain::speed:
        return {G::reactionTest, G::schulteTable};
    case CognitiveDomain::vorez:
        return {G::stroop, G::flanker, G::sart, G::objectTracking, G::nBack};
    case CognitiveDomain::memory:
        return {G::memoryGrid, G::digitSpan};
    case CognitiveDomain::logic:
        break;
    }
    return {};
}

constexpr std::array<CognitiveDomain, 3> plannedDomains{
    CognitiveDomain::speed, CognitiveDomain::vorez, CognitiveDomain::memory};

CognitiveDomain priorityDomainOf(const CognitiveEngine &engine)
{
    const auto scores = engine.domainScores();
    std::optional<CognitiveDomain> lowest;
    double lowestScore = 0;
    for (CognitiveDomain domain : plannedDomains) {
        // A domain absent from the map and one without a score both end up empty here, and the
        // first such domain wins at once. Otherwise the strict comparison keeps the earlier on a
        // tie: 60, 55, 55 gives vorez.
        const std::optional<double> score = scores.value(domain).value_or(std::nullopt);
        if (!score)
            return domain;
        if (!lowest || *score < lowestScore) {
            lowest = domain;
            lowestScore = *score;
        }
    }
    return *lowest;
}

CognitiveGameType pick(
    const CognitiveEngine &engine, CognitiveDomain domain, const QList<CognitiveGameType> &picked, SeededRandom &random)
{
    const QList<CognitiveGameType> row = candidatesOf(domain);
    QList<std::pair<CognitiveGameType, qint64>> candidates;
    for (CognitiveGameType game : row) {
        if (!picked.contains(game)) {
            const auto last = engine.lastPlayed(game);
            // A game never played counts as time 0, so it sorts ahead of the played ones.
            candidates.append({game, last ? last->msecsSinceEpoch() : 0});
        }
    }
    if (candidates.isEmpty())
        return row.first();
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    // After the sort, ties sit at the front: times 0, 0 and 500 give 2, so the draw is between the
    // first two.
    const auto tied = std::count_if(
        candidates.cbegin(), candidates.cend(), [&](const auto &c) { return c.second == candidates.first().second; });
    return candidates[random.below(int(tied))].first;
}

} // namespace

quint64 DailyChallengePlanner::seedFor(const QDate &date)
{
    return quint64(date.year() * 10000 + date.month() * 100 + date.day());
}

DailyChallengePlan DailyChallengePlanner::build(const CognitiveEngine &engine, SeededRandom &random)
{
    DailyChallengePlan plan;
    plan.priorityDomain = priorityDomainOf(engine);
    for (CognitiveDomain domain : plannedDomains)
        plan.games.append(pick(engine, domain, plan.games, random));
    // Picked last so that it avoids the other three, but placed third, before the memory game.
    plan.games.insert(2, pick(engine, plan.priorityDomain, plan.games, random));
    for (CognitiveGameType game : plan.games)
        plan.levels.set(game, engine.levelFor(game));
    return plan;
}
