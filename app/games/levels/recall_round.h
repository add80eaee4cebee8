#pragma once

#include <QStringList>

// The items of one word-recall round.
struct RecallRound
{
    // The items to remember, in study order.
    QStringList targets;
    // The targets and the distractors, shuffled.
    QStringList options;
};
