/*
 * Keeps the stars and best times of a campaign, derives the reached level and totals from them,
 * and converts them to and from JSON. Progress is not changed in place by a play: withResult
 * returns an altered copy, or none when there is nothing to store. A level with a best time also
 * has stars, a rule that both withResult and fromJson keep.
 */
#include "models/level_progress.h"

#include "models/cognitive_json.h"

#include <algorithm>

namespace {

// JSON keys are text; one that is not a whole number gives none, and the callers skip that entry.
std::optional<int> levelFromKey(const std::string &key)
{
    bool ok = false;
    const int level = json::qstr(key).toInt(&ok);
    return ok ? std::optional<int>(level) : std::nullopt;
}

template <typename V> Json mapToJson(const InsertionOrderedMap<int, V> &map)
{
    Json out = Json::object();
    for (const auto &[level, value] : map)
        out[std::to_string(level)] = value;
    return out;
}

} // namespace

const LevelProgress &LevelProgress::empty()
{
    static const LevelProgress none;
    return none;
}

int LevelProgress::highestCleared() const
{
    // Takes the largest level number, not the number of entries: with stars on levels 1 and 5
    // only, the result is 5. No stars at all gives 0.
    int highest = 0;
    for (const auto &[level, stars] : m_stars)
        highest = std::max(highest, level);
    return highest;
}

int LevelProgress::currentLevel() const
{
    // Clearing level 7 opens level 8; after level 100 the result stays at 100, as there is no
    // level 101.
    return std::min(highestCleared() + 1, levelCount);
}

int LevelProgress::totalStars() const
{
    int total = 0;
    for (const auto &[level, stars] : m_stars)
        total += stars;
    return total;
}

std::optional<LevelProgress> LevelProgress::withResult(int level, int stars, std::optional<qint64> timeMs) const
{
    if (stars <= 0 || level < 1 || level > levelCount)
        return std::nullopt;
    const bool moreStars = starsOn(level) < stars;
    const std::optional<qint64> oldBest = bestMsOn(level);
    // The first time on a level counts as better, as does a strictly shorter one; an equal time
    // changes nothing.
    const bool betterTime = timeMs && (!oldBest || *timeMs < *oldBest);
    if (!moreStars && !betterTime)
        return std::nullopt;
    LevelProgress next = *this;
    if (moreStars)
        next.m_stars.set(level, std::clamp(stars, 1, 3));
    // Stars are above 0 here, so a level without an entry has just been given one above, and the
    // time never stands without stars.
    if (betterTime)
        next.m_best.set(level, *timeMs);
    return next;
}

LevelProgress LevelProgress::fromJson(const Json &value)
{
    LevelProgress progress;
    if (!value.is_object())
        return progress;
    if (const Json *stars = json::member(value, "stars"); stars && stars->is_object()) {
        for (const auto &[key, entry] : stars->items()) {
            const std::optional<int> level = levelFromKey(key);
            const std::optional<int> count = cognitive_json::truncatedInt(entry);
            // Entries with a bad level or no stars are skipped one by one without losing the rest;
            // a count above 3 is stored as 3.
            if (level && *level >= 1 && *level <= levelCount && count && *count > 0)
                progress.m_stars.set(*level, std::min(*count, 3));
        }
    }
    if (const Json *best = json::member(value, "best"); best && best->is_object()) {
        for (const auto &[key, entry] : best->items()) {
            const std::optional<int> level = levelFromKey(key);
            const std::optional<qint64> ms = cognitive_json::truncatedInt64(entry);
            // Needs the stars to be read first. Requiring a star entry also keeps the level within
            // 1 to 100, so the range is not tested again.
            if (level && progress.m_stars.contains(*level) && ms && *ms > 0)
                progress.m_best.set(*level, *ms);
        }
    }
    return progress;
}

Json LevelProgress::toJson() const
{
    Json out = Json::object();
    out["stars"] = mapToJson(m_stars);
    out["best"] = mapToJson(m_best);
    return out;
}
