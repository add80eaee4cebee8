#pragma once

#include "games/levels/pattern_kind.h"
#include "games/levels/pattern_twist.h"

#include <QList>

// One row of the logic-pattern level table.
struct PatternLevelRow
{
    int level;
    QList<PatternKind> kinds; // in the order the table writes them; a try draws from this list
    int questionCount;
    int secondsPerQuestion; // before twist extras
    PatternTwists twists; // fixed: applied to every try
    int surpriseCount; // random earlier twists added to each try
};

// The 100 rows, level 1 first.
const QList<PatternLevelRow> &patternLevelTable();
