#pragma once

#include <QList>
#include <QString>

// Question kinds of the mental-maths campaign. The order is used by topics, tips and new rules.
enum class MathKind { add1, sub1, add2, sub2, table, div, add22, sub22, mul21, order, big, percent, squares, mul22 };

struct MathKindInfo
{
    MathKind kind;
    QString label; // a phrase for the topic line
    QString rule; // shown when the kind is first met
    QString tip;
    bool chainable; // may appear in a running total
};

const MathKindInfo &info(MathKind kind);
// Every kind, in declaration order.
const QList<MathKind> &allMathKinds();
