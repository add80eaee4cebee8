#pragma once

#include "games/levels/math_kind.h"
#include "games/levels/math_twist.h"

#include <QList>

// One row of the mental-maths level table.
struct MathLevelRow
{
    int level;
    QList<MathKind> kinds; // in the order the table writes them; a try draws from this list
    int questionCount;
    int secondsPerQuestion; // before twist extras
    MathTwists twists; // fixed: applied to every try
    int surpriseCount; // random earlier twists added to each try
};

// The 100 rows, level 1 first.
const QList<MathLevelRow> &mathLevelTable();
