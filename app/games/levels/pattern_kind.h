#pragma once

#include <QList>
#include <QString>

// Sequence kinds of the logic-pattern campaign; intro texts follow the declaration order.
enum class PatternKind {
    add,
    sub,
    mul,
    alt,
    squares,
    growing,
    letters,
    fib,
    interleave,
    mulAdd,
    divide,
    cubes,
    mixedOps,
    oddOne
};

struct PatternKindInfo
{
    PatternKind kind;
    QString label; // used in the topic
    QString rule; // shown when the kind is new
    int minTerms; // fewest terms shown
    QString tip;
    QString strategy; // short hint shown with the feedback
};

const PatternKindInfo &info(PatternKind kind);
// Every kind, in declaration order.
const QList<PatternKind> &allPatternKinds();
