#pragma once

#include "models/daily_budget.h"
#include "models/saturating.h"

#include <algorithm>

// Today's use of the budget, as the blocking service reports it. Default-constructed it is the
// neutral value: screens show figures only when known.
struct DailyBudgetStatus
{
    int usedMinutes = 0;
    int extraMinutes = 0; // added today on top of the limit
    bool known = false;

    int remainingMinutes(const DailyBudget &budget) const
    {
        return std::max(0, saturating::sub(saturating::add(budget.limitMinutes, extraMinutes), usedMinutes));
    }
    bool isUsedUp(const DailyBudget &budget) const { return remainingMinutes(budget) == 0; }
};
