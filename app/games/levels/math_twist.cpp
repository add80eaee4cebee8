/*
 * Keeps the texts and extra seconds of the twists in one fixed table and looks them up by enum
 * value. It also decides whether a twist may be used with a level's kinds.
 */
#include "games/levels/math_twist.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QList<MathTwistInfo> &mathTwistTable()
{
    using enum MathTwist;
    // Rows must follow the enum's declaration order, because info() uses the enum value as the
    // index.
    static const QList<MathTwistInfo> rows{
        {missing, u"Missing number"_s, u"Missing number: find the number that makes the sum true."_s, 2},
        {typeIn, u"Type it in"_s, u"Type it in: no choices, enter the answer on the number pad."_s, 3},
        {chain, u"Running total"_s, u"Running total: each sum starts from your last answer."_s, 0},
        {flash, u"Flash"_s, u"Flash: each sum hides after a moment. Read it once and hold it in your head."_s, 0},
    };
    return rows;
}

} // namespace

const MathTwistInfo &info(MathTwist twist)
{
    return mathTwistTable().at(static_cast<int>(twist));
}

const QList<MathTwist> &allMathTwists()
{
    // Kept by hand: a new twist must be added here as well as to the table.
    static const QList<MathTwist> twists{MathTwist::missing, MathTwist::typeIn, MathTwist::chain, MathTwist::flash};
    return twists;
}

bool suits(MathTwist twist, const QList<MathKind> &kinds)
{
    if (twist != MathTwist::chain) {
        return true;
    }
    // An empty list of kinds passes.
    return std::all_of(kinds.begin(), kinds.end(), [](MathKind kind) { return info(kind).chainable; });
}
