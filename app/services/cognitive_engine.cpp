/*
 * Keeps a bounded history of game results and a fractional level per game, and derives scores,
 * trends, an insight text and the daily challenge from them. Results enter one at a time through
 * record or in bulk through load; replayFromServerLogs turns back-end logs into records that
 * rebuild runs through record again. Scores are computed from the history at each call, so they
 * follow a change at once. The history has to stay in completion order, because trimming,
 * lastPlayed and the means of the last scores take list position for age.
 */
#include "services/cognitive_engine.h"

#include "clock.h"
#include "models/cognitive_json.h"
#include "services/daily_challenge_planner.h"
#include "services/seeded_random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 secondsPerWeek = 7 * 24 * 60 * 60;

// The mean of the last `window` scores; none when there are none.
std::optional<double> meanOfLast(const QList<CognitiveGameResult> &results, int window)
{
    // A window larger than the list takes the whole list, and a negative one counts as 0. With 12
    // results and a window of 10, the sum starts at index 2.
    const qsizetype count = std::min<qsizetype>(results.size(), std::max(window, 0));
    if (count == 0)
        return std::nullopt;
    double sum = 0;
    for (qsizetype i = results.size() - count; i < results.size(); ++i)
        sum += results[i].score;
    return sum / double(count);
}

void sortByCompletion(QList<CognitiveGameResult> &results)
{
    // Stable, so results with the same completion time keep their given order and repeated loads
    // agree.
    std::stable_sort(
        results.begin(), results.end(), [](const auto &a, const auto &b) { return a.completedAt < b.completedAt; });
}

// Readers of one back-end log: null counts as missing, any other wrong kind fails the replay.
const Json *presentInLog(const Json &log, std::string_view key)
{
    const Json *value = json::member(log, key);
    return value && !value->is_null() ? value : nullptr;
}

// Marked noreturn so that the readers can go on after the call as if the value had the right kind.
// The exception ends the whole replay, not just this log.
[[noreturn]] void failField(std::string_view key, const char *kind)
{
    throw std::runtime_error("brain log field \"" + std::string(key) + "\" is not " + kind);
}

double realField(const Json &log, std::string_view key, double fallback)
{
    const Json *value = presentInLog(log, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        failField(key, "a number");
    return value->get<double>();
}

int intField(const Json &log, std::string_view key, int fallback)
{
    const Json *value = presentInLog(log, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        failField(key, "a number");
    // A number that truncatedInt gives no value for takes the fallback; it does not fail the
    // replay.
    return cognitive_json::truncatedInt(*value).value_or(fallback);
}

std::optional<QString> textField(const Json &log, std::string_view key)
{
    const Json *value = presentInLog(log, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        failField(key, "text");
    return json::qstr(value->get<std::string>());
}

Json objectField(const Json &log, std::string_view key)
{
    const Json *value = presentInLog(log, key);
    // A missing object becomes an empty one, so the metrics are an object in either case.
    if (!value)
        return Json::object();
    if (!value->is_object())
        failField(key, "an object");
    return *value;
}

std::optional<PreciseDateTime> createdAtOf(const Json &log)
{
    const Json *value = presentInLog(log, "createdAt");
    if (!value)
        return std::nullopt;
    // A value that is not text is parsed in its dumped form instead of failing the replay; if that
    // yields no time, the log is skipped later.
    return PreciseDateTime::parseIso(value->is_string() ? json::qstr(value->get<std::string>()) : json::dump(*value));
}

} // namespace

int CognitiveEngine::record(const CognitiveGameResult &result, bool adjustLevel)
{
    // Appended without sorting, so the caller must pass results oldest first. The history grows
    // even when the level is to stay as it is.
    m_history.append(result);
    trim();
    if (!adjustLevel)
        return 0;
    const double old = m_levels.value(result.gameType).value_or(defaultLevel);
    // A score of 700 leaves the level alone, 850 adds 0.5 and 1000 adds 1. A score of 100 would
    // give -2 and is held at -1.5; with an accuracy below one half, the largest drop is 2 levels.
    double change = std::clamp((result.score - 700) / 300.0, -1.5, 1.0);
    if (result.accuracy < 0.5)
        change -= 0.5;
    const double next = std::clamp(old + change, 1.0, 20.0);
    m_levels.set(result.gameType, next);
    // Reports the change in the rounded level the player sees, not the fractional one. From 5.0 a
    // score of 850 leads to 5.5, which rounds to 6, so the answer is 1; from 5.5 to 5.8 it is 0.
    return int(std::lround(next) - std::lround(old));
}

void CognitiveEngine::rebuild(const QList<Record> &records)
{
    // Both are cleared, so each game climbs again from defaultLevel. The records must be in
    // completion order: the limits at 1 and 20 make the final level depend on the sequence.
    m_history.clear();
    m_levels.clear();
    // The loop variable hides the method of the same name, hence the explicit this.
    for (const Record &record : records)
        this->record(record.result, record.adjustLevel);
}

void CognitiveEngine::load(const QList<CognitiveGameResult> &history, const Json &levels)
{
    m_history = history;
    // Stored data may come in any order, while the rest of the class counts on oldest first.
    sortByCompletion(m_history);
    m_levels.clear();
    if (levels.is_object()) {
        for (const auto &[key, value] : levels.items()) {
            const std::optional<CognitiveGameType> game = cognitiveGameTypeFromName(json::qstr(key));
            // Unknown game names and values that are not numbers are skipped, and those games
            // start from defaultLevel. The clamp holds stored levels to the range that record
            // keeps.
            if (game && value.is_number())
                m_levels.set(*game, std::clamp(value.get<double>(), 1.0, 20.0));
        }
    }
    trim();
}

void CognitiveEngine::trim()
{
    for (CognitiveGameType game : allCognitiveGameTypes()) {
        // Counts how many results this game has above its limit; zero or less means there is
        // nothing to remove.
        qsizetype excess = std::count_if(m_history.cbegin(), m_history.cend(), [game](const auto &r) {
            return r.gameType == game;
        }) - maxResultsPerGame;
        if (excess > 0)
            m_history.removeIf([&](const CognitiveGameResult &r) { return r.gameType == game && excess-- > 0; });
    }
    // The overall limit comes after the limits per game and drops the oldest results of whatever
    // game.
    if (m_history.size() > maxResults)
        m_history.remove(0, m_history.size() - maxResults);
}

int CognitiveEngine::levelFor(CognitiveGameType game) const
{
    // The stored level is fractional and the shown one whole: 7.4 gives 7 and 7.5 gives 8. A game
    // without a level gets the rounded default.
    return int(std::clamp<long>(std::lround(m_levels.value(game).value_or(defaultLevel)), 1, 20));
}

Json CognitiveEngine::levelsToJson() const
{
    Json out = Json::object();
    for (const auto &[game, level] : m_levels)
        out[json::str(memberName(game))] = std::round(level * 100) / 100;
    return out;
}

Json CognitiveEngine::historyToJson() const
{
    Json out = Json::array();
    for (const CognitiveGameResult &result : m_history)
        out.push_back(result.toJson());
    return out;
}

// Builds records from the logs without touching the engine; rebuild applies them. One field of a
// wrong kind throws, so the caller gets the full list or none of it.
QList<CognitiveEngine::Record> CognitiveEngine::replayFromServerLogs(
    const QList<Json> &logs, const PreciseDateTime &before)
{
    QList<Record> records;
    for (const Json &log : logs) {
        const std::optional<CognitiveGameType> game = cognitiveGameTypeFromName(json::readString(log, "gameType"));
        const std::optional<PreciseDateTime> createdAt = createdAtOf(log);
        // Read before the log is filtered, so a calibration that is not text fails the replay even
        // for a log that would be skipped.
        const QString calibration = textField(log, "calibration").value_or(u"full"_s);
        // The time limit is exclusive: a log created exactly at `before` is left out. Logs with an
        // unknown game, no usable time or the calibration "none" are passed over silently.
        if (!game || !createdAt || calibration == u"none"_s || !(*createdAt < before))
            continue;
        // Score, accuracy and difficulty are brought into their ranges, so a score of 1200 becomes
        // 1000. Reaction time and experience points are taken as they come.
        CognitiveGameResult result{
            .gameType = *game,
            .gameName = displayName(*game),
            .gameCode = code(*game),
            .score = std::clamp(intField(log, "score", 0), 0, 1000),
            .accuracy = std::clamp(realField(log, "accuracy", 0.0), 0.0, 1.0),
            .meanReactionTimeMs = intField(log, "reactionTimeMs", 0),
            .difficultyLevel = std::clamp(intField(log, "difficulty", 1), 1, 20),
            .xpEarned = intField(log, "xpEarned", 0),
            .insight = textField(log, "insight").value_or(QString()),
            .metrics = objectField(log, "metrics"),
            .completedAt = *createdAt,
        };
        // With "profile" the result enters the history but leaves the level alone; a missing
        // calibration counts as "full" and adjusts it.
        records.append(Record{calibration != u"profile"_s, std::move(result)});
    }
    // Logs may arrive in any order, while rebuild needs the oldest first.
    std::stable_sort(records.begin(), records.end(),
        [](const Record &a, const Record &b) { return a.result.completedAt < b.result.completedAt; });
    return records;
}

QList<CognitiveGameResult> CognitiveEngine::resultsFor(CognitiveGameType game) const
{
    QList<CognitiveGameResult> out;
    std::copy_if(m_history.cbegin(), m_history.cend(), std::back_inserter(out),
        [game](const auto &r) { return r.gameType == game; });
    return out;
}

QList<CognitiveGameResult> CognitiveEngine::resultsIn(CognitiveDomain domain) const
{
    QList<CognitiveGameResult> out;
    std::copy_if(m_history.cbegin(), m_history.cend(), std::back_inserter(out),
        [domain](const auto &r) { return domainOf(r.gameType) == domain; });
    return out;
}

std::optional<PreciseDateTime> CognitiveEngine::lastPlayed(CognitiveGameType game) const
{
    // Searched from the end, since the newest result stands last.
    for (auto it = m_history.crbegin(); it != m_history.crend(); ++it) {
        if (it->gameType == game)
            return it->completedAt;
    }
    return std::nullopt;
}

// Groups the games by domain, in the order of the domains and, within one, in the general order of
// games. The list is built once, at first use.
const std::array<CognitiveGameType, 13> &CognitiveEngine::skillMapOrder()
{
    static const std::array<CognitiveGameType, 13> order = [] {
        // The size has to equal the number of games that belong to a domain: with more, the loop
        // would write past the end, and with fewer, default entries would remain.
        std::array<CognitiveGameType, 13> out{};
        std::size_t next = 0;
        for (CognitiveDomain domain : allCognitiveDomains()) {
            for (CognitiveGameType game : allCognitiveGameTypes()) {
                if (domainOf(game) == domain)
                    out[next++] = game;
            }
        }
        return out;
    }();
    return order;
}

std::optional<double> CognitiveEngine::gameScore(CognitiveGameType game, std::optional<PreciseDateTime> before) const
{
    QList<CognitiveGameResult> results = resultsFor(game);
    // The filter runs before the last ten are chosen, so an earlier date yields the mean as it
    // stood then and not a thinned-out present one.
    if (before)
        results.removeIf([&](const CognitiveGameResult &r) { return !(r.completedAt < *before); });
    return meanOfLast(results, 10);
}

InsertionOrderedMap<CognitiveGameType, std::optional<double>> CognitiveEngine::gameScores(
    std::optional<PreciseDateTime> before) const
{
    InsertionOrderedMap<CognitiveGameType, std::optional<double>> scores;
    for (CognitiveGameType game : skillMapOrder())
        scores.set(game, gameScore(game, before));
    return scores;
}

std::optional<double> CognitiveEngine::domainScore(CognitiveDomain domain, const DomainScoreQuery &query) const
{
    QList<CognitiveGameResult> results = resultsIn(domain);
    results.removeIf([&](const CognitiveGameResult &r) {
        // `since` is inclusive and `before` exclusive, so two periods that meet at one moment do
        // not count the same result twice.
        return (query.since && r.completedAt < *query.since) || (query.before && !(r.completedAt < *query.before));
    });
    return meanOfLast(results, query.window);
}

InsertionOrderedMap<CognitiveDomain, std::optional<double>> CognitiveEngine::domainScores() const
{
    InsertionOrderedMap<CognitiveDomain, std::optional<double>> scores;
    for (CognitiveDomain domain : allCognitiveDomains())
        scores.set(domain, domainScore(domain));
    return scores;
}

std::optional<CognitiveDomain> CognitiveEngine::weakestDomain() const
{
    std::optional<CognitiveDomain> weakest;
    std::optional<double> lowest;
    for (const auto &[domain, score] : domainScores()) {
        // Domains without a score are passed over, not taken as zero. The strict comparison keeps
        // the earlier domain on a tie.
        if (score && (!lowest || *score < *lowest)) {
            weakest = domain;
            lowest = score;
        }
    }
    return weakest;
}

std::optional<double> CognitiveEngine::domainTrend(CognitiveDomain domain) const
{
    const PreciseDateTime now = PreciseDateTime::now();
    // The moment is read once and both periods are measured from it, so the last seven days and
    // the seven before them meet without gap or overlap.
    const PreciseDateTime weekAgo = now.addSecs(-secondsPerWeek);
    const auto recent = domainScore(domain, {.since = weekAgo, .window = 50});
    const auto previous
        = domainScore(domain, {.before = weekAgo, .since = now.addSecs(-2 * secondsPerWeek), .window = 50});
    if (!recent || !previous)
        return std::nullopt;
    // A positive value means improvement: a mean of 720 this week after 680 the week before gives
    // 40. If either week has no results there is no trend.
    return *recent - *previous;
}

std::optional<int> CognitiveEngine::trainingIndexAt(std::optional<PreciseDateTime> before) const
{
    double sum = 0;
    int count = 0;
    for (CognitiveDomain domain : allCognitiveDomains()) {
        // The mean is taken over domains, not over results, so a domain played often weighs no
        // more than one played once. Domain scores of 800 and 601 give 700.5, rounded to 701.
        if (const auto score = domainScore(domain, {.before = before})) {
            sum += *score;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return int(std::lround(sum / count));
}

DailyChallengePlan CognitiveEngine::buildDailyChallenge() const
{
    // Seeded from the date, so calls on the same day start from the same random sequence. The plan
    // also reads this engine, so new results can still alter it.
    SeededRandom random(DailyChallengePlanner::seedFor(Clock::today()));
    return DailyChallengePlanner::build(*this, random);
}

QString CognitiveEngine::challengeInsight(const QList<CognitiveGameResult> &results)
{
    if (results.isEmpty())
        return u"Play the daily challenge to start building your cognitive profile."_s;
    QList<CognitiveGameResult> ranked = results;
    // Highest score first; on a tie the given order holds. The first and last entries are then the
    // strongest and weakest, and with one result they are the same entry.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.score > b.score; });
    const CognitiveGameResult &strongest = ranked.first();
    const CognitiveGameResult &weakest = ranked.last();
    const CognitiveDomain strongDomain = domainOf(strongest.gameType);
    const CognitiveDomain weakDomain = domainOf(weakest.gameType);

    QString text = label(strongDomain) + u" was your strongest domain today ("_s + QString::number(strongest.score)
        + u" in "_s + strongest.gameName + u"). "_s;
    // Left out when both results belong to one domain, which would otherwise be called strongest
    // and weakest at once.
    if (weakDomain != strongDomain)
        text += label(weakDomain) + u" has the most room to grow, so tomorrow's lineup will lean into it. "_s;
    // Judged by the scores alone, without looking at the levels: from 850 upwards record's formula
    // gives a change of at least 0.5, before any deduction for accuracy.
    const auto movedUp = std::count_if(ranked.cbegin(), ranked.cend(), [](const auto &r) { return r.score > 849; });
    if (movedUp == 0)
        text += u"Levels adjust after every game to stay just hard enough."_s;
    else if (movedUp == 1)
        text += u"One game moved up a level."_s;
    else
        text += QString::number(movedUp) + u" games moved up a level."_s;
    return text;
}
