#pragma once

#include "games/levels/ordered_text_map.h"
#include "games/levels/rule_check.h"

#include <QString>
#include <QStringList>

#include <optional>

// One question of a quiz try, with everything the feedback shows.
struct QuizQuestion
{
    QString prompt;
    std::optional<QString> instruction;
    QString answer; // compared as text
    QStringList options;
    QString explanation; // may hold line breaks
    std::optional<QString> strategy;
    OrderedTextMap whyWrong; // wrong option -> the reason shown when it was chosen
    std::optional<RuleCheck> ruleCheck;

    bool operator==(const QuizQuestion &other) const = default;
};
