#pragma once

#include <optional>
#include <QList>
#include <QRgb>
#include <QString>

class LevelRandom;

struct StroopColor
{
    QString label;
    QRgb color;
};
// The six colours, indexed 0 to 5; every word, ink and answer is an index into them.
const QList<StroopColor> &stroopColors();

enum class StroopRule { color, word };

struct StroopTrial
{
    int wordIndex = 0;
    int inkIndex = 0;
    StroopRule rule = StroopRule::color;
    QList<int> options;
    QList<int> optionInks;

    int answer() const { return rule == StroopRule::color ? inkIndex : wordIndex; }
};

namespace StroopDifficulty {
int trialsFor(int level);
// The time of trial `index` (from 0) before its jitter.
int timeLimitMs(int level, int index);
int stageFor(int level, int trial, int total);
StroopTrial next(LevelRandom &random, const std::optional<StroopTrial> &previous, int stage);
int speedPoints(int meanMs);
} // namespace StroopDifficulty
