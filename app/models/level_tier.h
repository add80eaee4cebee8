#pragma once

#include <array>
#include <QString>

// The difficulty bands of a 100-level campaign, in order.
enum class LevelTier { easy, medium, hard, expert };

const std::array<LevelTier, 4> &allLevelTiers();
QString label(LevelTier tier);
int firstLevel(LevelTier tier);
int lastLevel(LevelTier tier);
quint32 color(LevelTier tier); // ARGB
// The first band whose last level is at least the level; expert above 100.
LevelTier levelTierOf(int level);
