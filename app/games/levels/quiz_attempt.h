#pragma once

#include "games/levels/quiz_question.h"

#include <QList>
#include <QStringList>

#include <optional>

// One rolled try of a quiz level; a replay rolls a new one.
struct QuizAttempt
{
    QList<QuizQuestion> questions;
    int secondsPerQuestion = 0; // twist extras included
    bool typeIn = false;
    QStringList twistLabels; // in the twist enumeration's order
    std::optional<int> hideAfterMs;
};
