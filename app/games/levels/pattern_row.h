#pragma once

#include "games/levels/ordered_text_map.h"

#include <QList>
#include <QString>

class LevelRandom;

// A rule that could be mistaken for the row's own, with the sequence it would give.
struct PatternDecoy
{
    QString rule; // without a colon
    QList<qint64> values;
};

// One generated sequence with its rule and up to two decoy rules.
struct PatternRow
{
    QList<qint64> values; // for letters 0 stands for A, 25 for Z
    QString ruleText; // ends in a colon
    bool letters = false;
    QList<PatternDecoy> decoys; // at most two

    QString ruleName() const { return ruleText.chopped(1); }
    // Term i as text: a capital letter or the decimal number.
    QString show(qsizetype i) const;
    // Wrong answers for term i, each with its feedback, in the order they are offered.
    OrderedTextMap near(LevelRandom &random, qsizetype i) const;
};
