#pragma once

#include "games/levels/math_kind.h"

#include <QList>
#include <QString>

#include <set>

// Twists of the mental-maths campaign, in their fixed order.
enum class MathTwist { missing, typeIn, chain, flash };

// Ordered by declaration, so labels come out in twist order.
using MathTwists = std::set<MathTwist>;

struct MathTwistInfo
{
    MathTwist twist;
    QString label; // shown as "Twist: {label}"
    QString rule;
    int extraSeconds; // added to the time per question when rolled
};

const MathTwistInfo &info(MathTwist twist);
const QList<MathTwist> &allMathTwists();
// A running total needs every kind of the level to be chainable; the other twists suit any level.
bool suits(MathTwist twist, const QList<MathKind> &kinds);
