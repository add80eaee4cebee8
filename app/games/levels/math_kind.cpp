/*
 * Keeps the texts and the running-total flag of the question kinds in one table and hands them out
 * by kind, or the kinds themselves as a list. The lookup uses the enum value as a row index, so
 * the rows must stand in the enum's order. The list of kinds is copied from the same rows, so
 * whatever walks over it follows that order too.
 */
#include "games/levels/math_kind.h"

using namespace Qt::StringLiterals;

namespace {

// The table is built on the first call, so it is ready even for code that runs during static
// initialisation, and references into it stay valid afterwards.
const QList<MathKindInfo> &mathKindTable()
{
    using enum MathKind;
    static const QList<MathKindInfo> rows{
        {add1, u"small sums"_s, QString(), u"Make 10: 8 + 7 → 8 + 2 = 10, then + 5."_s, true},
        {sub1, u"small take-aways"_s, u"Taking away: small subtractions."_s, u"Think addition: 13 − 5 → 5 + ? = 13."_s,
            true},
        {add2, u"two-digit + one-digit"_s, u"Bigger numbers: a two-digit number plus a one-digit one."_s,
            u"Go to the next ten: 47 + 8 → 47 + 3 = 50, then + 5."_s, true},
        {sub2, u"two-digit − one-digit"_s, u"Two-digit take-aways."_s,
            u"Back to the ten: 52 − 7 → 52 − 2 = 50, then − 5."_s, true},
        {table, u"times tables"_s, u"Times tables: multiply two small numbers."_s,
            u"× 5 is half of × 10. × 9 is × 10, take one away."_s, true},
        {div, u"division"_s, u"Division: share a number out evenly."_s, u"Think times table: 56 ÷ 8 → 8 × ? = 56."_s,
            false},
        {add22, u"two-digit sums"_s, u"Two-digit + two-digit."_s, u"Tens first, then ones: 47 + 38 → 70 + 15."_s, true},
        {sub22, u"two-digit take-aways"_s, u"Two-digit − two-digit."_s,
            u"Round and adjust: 83 − 29 → 83 − 30, then + 1."_s, true},
        {mul21, u"two-digit × one-digit"_s, u"Multiply a two-digit number by a one-digit one."_s,
            u"Split the tens: 34 × 6 → 30 × 6 + 4 × 6."_s, false},
        {order, u"order of operations"_s, u"Order of operations: multiply before you add or take away."_s,
            u"Multiply first, then add or take away."_s, false},
        {big, u"three-digit sums"_s, u"Three-digit numbers."_s, u"Round and adjust: + 198 → + 200, then − 2."_s, false},
        {percent, u"percentages"_s, u"Percentages: work out a share of a number."_s,
            u"10% is ÷ 10. 25% is half of a half. 75% is a half plus a quarter."_s, false},
        {squares, u"squares"_s, u"Squares: a number times itself."_s,
            u"23² → 20 × 26, then + 3 × 3. Ends in 5: 25² → 2 × 3 = 6, then write 25."_s, false},
        {mul22, u"two-digit × two-digit"_s, u"Two-digit × two-digit."_s,
            u"Split one number: 23 × 17 → 23 × 10 + 23 × 7."_s, false},
    };
    return rows;
}

} // namespace

const MathKindInfo &info(MathKind kind)
{
    // Trusts the position and doesn't compare the row's kind: div has the value 5 and so gets the
    // sixth row. A misplaced row would silently give another kind's texts.
    return mathKindTable().at(static_cast<int>(kind));
}

const QList<MathKind> &allMathKinds()
{
    // Derived once from the table, so a new row shows up here without a second list to maintain.
    static const QList<MathKind> kinds = [] {
        QList<MathKind> list;
        for (const MathKindInfo &row : mathKindTable()) {
            list.append(row.kind);
        }
        return list;
    }();
    return kinds;
}
