#pragma once

#include <QString>

// Today's use of the daily budget, made fresh for each check.
struct DesktopBudgetStatus
{
    int usedMinutes = 0;
    int limitMinutes = 180;
    int extraMinutes = 0;
    int extensions = 0;

    int remainingMinutes() const;
    bool isUsedUp() const { return usedMinutes >= limitMinutes + extraMinutes; }
    QString usedUpCaption() const;

    bool operator==(const DesktopBudgetStatus &) const = default;
};
