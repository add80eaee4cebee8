#pragma once

#include "json.h"
#include "models/insertion_ordered_map.h"

#include <optional>

// Campaign progress of one game: stars and best time per level (1 to 100). Both maps keep their
// levels in the order they first got a value, which is their stored order.
class LevelProgress
{
public:
    static constexpr int levelCount = 100;

    LevelProgress() = default;
    // The shared progress of a game never played in its campaign.
    static const LevelProgress &empty();

    const InsertionOrderedMap<int, int> &stars() const { return m_stars; }
    const InsertionOrderedMap<int, qint64> &best() const { return m_best; }

    int highestCleared() const;
    int currentLevel() const;
    bool allCleared() const { return highestCleared() == levelCount; }
    int totalStars() const;

    // Rows of ten on the level map.
    static int blockOf(int level) { return (level - 1) / 10; }
    static int firstOfBlock(int group) { return 10 * group + 1; }
    static int lastOfBlock(int group) { return 10 * group + 10; }

    bool isReached(int level) const { return level >= 1 && level <= currentLevel(); }
    bool canPlay(int level) const { return isReached(level); }
    int starsOn(int level) const { return m_stars.value(level).value_or(0); }
    std::optional<qint64> bestMsOn(int level) const { return m_best.value(level); }

    // The progress after one play, or none when the play changes nothing: no stars, a level
    // outside 1 to 100, or neither more stars than the level has nor a better time. A better time
    // is kept even when the play earned fewer stars than the level already has.
    std::optional<LevelProgress> withResult(int level, int stars, std::optional<qint64> timeMs = std::nullopt) const;

    static LevelProgress fromJson(const Json &value);
    Json toJson() const;

    bool operator==(const LevelProgress &) const = default;

private:
    InsertionOrderedMap<int, int> m_stars;
    InsertionOrderedMap<int, qint64> m_best;
};
