#pragma once

#include "games/levels/pattern_kind.h"

#include <QList>
#include <QString>

#include <set>

// Twists of the logic-pattern campaign, in declaration order.
enum class PatternTwist { missingMiddle, typeIn, nextTwo, vanish, explain };

// Ordered by declaration, so labels come out in twist order.
using PatternTwists = std::set<PatternTwist>;

struct PatternTwistInfo
{
    PatternTwist twist;
    QString label; // shown on the intro card
    QString rule; // shown at the level that first uses it
    int extraSeconds; // per question
};

const PatternTwistInfo &info(PatternTwist twist);
const QList<PatternTwist> &allPatternTwists();
// Two blanks at the end cannot share a try with a blank in the middle or a typed answer.
bool clashesWith(PatternTwist twist, PatternTwist other);
bool suits(PatternTwist twist, const QList<PatternKind> &kinds);
