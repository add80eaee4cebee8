#pragma once

#include "games/levels/schulte_item.h"
#include "games/levels/schulte_mode.h"
#include "games/levels/schulte_pace.h"
#include "games/levels/schulte_twist.h"

#include <functional>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class LevelRandom;

// One level of the Schulte campaign, copied from its row of the constant table, and the rules the
// Schulte game shares with every campaign (sequence, stars, time format). Built only by of().
class SchulteLevel
{
public:
    // Clamps the level to 1..100.
    static SchulteLevel of(int level);
    // The first level whose fixed twists hold the twist, or 101.
    static int introducedAt(SchulteTwist twist);
    // The count cell labels in tap order.
    static std::vector<SchulteItem> sequence(SchulteMode mode, int count, bool reversed);
    // Stars 0..3 for a try scored at timeMs (elapsed time plus the mistake penalties).
    static int starsFor(int limitMs, int mistakes, qint64 timeMs);
    // Seconds with " s": whole, or with one decimal (tenths cut) when the tenths are not 0.
    static QString formatTime(qint64 ms);

    QStringList newRules() const;
    std::vector<SchulteTwist> randomPool() const;
    // The twists of one try: the fixed ones in row order, then surpriseCount drawn ones.
    std::vector<SchulteTwist> rollTwists(LevelRandom &random) const;
    int timeLimitMs(const std::vector<SchulteTwist> &tryTwists) const;

    int level;
    int size;
    SchulteMode mode;
    SchultePace pace;
    std::vector<SchulteTwist> twists;
    int surpriseCount;

private:
    static int firstLevel(const std::function<bool(const SchulteLevel &)> &test);
};
