/*
 * Holds the texts and time costs of the twists, and the rules for which may be combined or used
 * with given kinds. PatternLevel asks suits() when it gathers possible surprises and clashesWith()
 * when it adds each one.
 */
#include "games/levels/pattern_twist.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rows must follow the enumeration's order, because info() uses the enumerator's value as the
// index.
const QList<PatternTwistInfo> &patternTwistTable()
{
    using enum PatternTwist;
    static const QList<PatternTwistInfo> rows{
        {missingMiddle, u"Gap in the middle"_s, u"Gap in the middle: the missing number can be anywhere."_s, 0},
        {typeIn, u"Type it in"_s, u"Type it in: no choices, enter the answer on the number pad."_s, 3},
        {nextTwo, u"Next two"_s, u"Next two: find the next two in the pattern."_s, 4},
        {vanish, u"Vanishing"_s, u"Vanishing: the sequence hides after a few seconds, so read it fast."_s, 0},
        {explain, u"Name the rule"_s, u"Name the rule: after each right answer, pick the rule that made the row."_s, 5},
    };
    return rows;
}

// States each clash once, from the nextTwo side; clashesWith() tries both orders, so callers need
// not care which twist comes first.
bool clashesOneWay(PatternTwist twist, PatternTwist other)
{
    return twist == PatternTwist::nextTwo && (other == PatternTwist::missingMiddle || other == PatternTwist::typeIn);
}

} // namespace

const PatternTwistInfo &info(PatternTwist twist)
{
    return patternTwistTable().at(static_cast<int>(twist));
}

const QList<PatternTwist> &allPatternTwists()
{
    static const QList<PatternTwist> twists = [] {
        QList<PatternTwist> list;
        for (const PatternTwistInfo &row : patternTwistTable()) {
            list.append(row.twist);
        }
        return list;
    }();
    return twists;
}

bool clashesWith(PatternTwist twist, PatternTwist other)
{
    return clashesOneWay(twist, other) || clashesOneWay(other, twist);
}

bool suits(PatternTwist twist, const QList<PatternKind> &kinds)
{
    switch (twist) {
    case PatternTwist::typeIn:
        return !kinds.contains(PatternKind::letters);
    case PatternTwist::missingMiddle:
    case PatternTwist::nextTwo:
    case PatternTwist::explain:
        // These act on a blank or a rule check, which odd-one-out questions do not have, so one
        // other kind is enough. An empty list also counts as unsuitable, since all_of is true for
        // it.
        return !std::all_of(kinds.begin(), kinds.end(), [](PatternKind kind) { return kind == PatternKind::oddOne; });
    case PatternTwist::vanish:
        break;
    }
    return true;
}
