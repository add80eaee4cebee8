#pragma once

#include <QString>
#include <QStringList>

// The second stage of a question: after a right answer the player names the rule of the row.
struct RuleCheck
{
    QStringList choices; // shuffled
    QString rule; // the right name

    bool operator==(const RuleCheck &other) const = default;
};
