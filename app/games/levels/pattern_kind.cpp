/*
 * Holds the wording and one number for each pattern kind in a fixed table, and serves it by enum
 * value or as a list of kinds. The table is the single source for both: the list is built from its
 * rows, so a new kind needs one new row here, placed to match the enum.
 */
#include "games/levels/pattern_kind.h"

using namespace Qt::StringLiterals;

namespace {

// Built on the first call and kept for the life of the program, so references to its rows stay
// valid.
const QList<PatternKindInfo> &patternKindTable()
{
    using enum PatternKind;
    // clang-format off
    static const QList<PatternKindInfo> rows {
        {add, u"adding"_s, QString(), 4,
            u"Check the gaps: the same gap every time means adding."_s, u"Check the gaps"_s},
        {sub, u"taking away"_s, u"Counting down: the numbers can shrink."_s, 4,
            u"Shrinking by the same gap each time means taking away."_s, u"Check the gaps"_s},
        {mul, u"multiplying"_s, u"Multiplying: each number is a few times the last."_s, 4,
            u"Gaps growing fast? Divide each number by the one before: the same answer means multiplying."_s,
            u"Check the ratio"_s},
        {alt, u"two steps in turn"_s, u"Two steps take turns, like +2 then +5."_s, 5,
            u"Two different gaps? Check every other gap."_s, u"Check the gaps"_s},
        {squares, u"squares"_s, u"Square numbers: 1, 4, 9, 16 …"_s, 4,
            u"Know the squares: 1, 4, 9, 16, 25, 36, 49, 64, 81, 100."_s, u"Know the powers"_s},
        {growing, u"growing gaps"_s, u"Growing gaps: the step changes every time."_s, 5,
            u"Gaps changing? Look at the gaps between the gaps."_s, u"Check the gaps"_s},
        {letters, u"letters"_s, u"Letters: patterns in the alphabet."_s, 4,
            u"Turn letters into numbers: A = 1, B = 2, C = 3 …"_s, u"Letters as numbers"_s},
        {fib, u"adding the last two"_s, u"Each number is the sum of the two before it."_s, 5,
            u"Try adding the two numbers before."_s, u"Add the two before"_s},
        {interleave, u"woven patterns"_s, u"Two patterns woven together: every other number belongs to each."_s, 6,
            u"Read every other number: two rows are woven together."_s, u"Check the gaps"_s},
        {mulAdd, u"two operations"_s, u"Two operations in one step, like ×2 then +1."_s, 4,
            u"A bit more than double? Try × 2, then add."_s, u"Two steps at once"_s},
        {divide, u"dividing"_s, u"Dividing: each number is a fraction of the last."_s, 4,
            u"Halving or shrinking fast? Try dividing."_s, u"Check the ratio"_s},
        {cubes, u"cubes"_s, u"Cube numbers: 1, 8, 27, 64 …"_s, 4,
            u"Know the cubes: 1, 8, 27, 64, 125, 216."_s, u"Know the powers"_s},
        {mixedOps, u"operations in turn"_s, u"Operations take turns, like ×2 then −3."_s, 5,
            u"Two operations can take turns: check each step on its own."_s, u"Two steps at once"_s},
        {oddOne, u"spotting the mistake"_s, u"Spot the mistake: one number breaks the pattern. Tap it."_s, 6,
            u"Find the rule from most of the row, then check every number against it."_s, u"Check every step"_s},
    };
    // clang-format on
    return rows;
}

} // namespace

const PatternKindInfo &info(PatternKind kind)
{
    // The enum value is the row index, which is why the kind stored in a row plays no part in the
    // lookup.
    return patternKindTable().at(static_cast<int>(kind));
}

const QList<PatternKind> &allPatternKinds()
{
    // The lambda runs once, on the first call; later calls return the same list.
    static const QList<PatternKind> kinds = [] {
        QList<PatternKind> list;
        // Takes the kinds in row order, so the list follows the table without a second copy to
        // maintain.
        for (const PatternKindInfo &row : patternKindTable()) {
            list.append(row.kind);
        }
        return list;
    }();
    return kinds;
}
