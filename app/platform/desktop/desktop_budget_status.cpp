/*
 * Works out what is left of a day's budget and words the used-up notice, counting extra minutes on
 * top of the limit.
 */
#include "platform/desktop/desktop_budget_status.h"

#include "models/daily_budget.h"

#include <algorithm>

int DesktopBudgetStatus::remainingMinutes() const
{
    // Limit 60, extra 10 and 75 used gives 0, not -5.
    return std::max(0, limitMinutes + extraMinutes - usedMinutes);
}

QString DesktopBudgetStatus::usedUpCaption() const
{
    if (extraMinutes > 0)
        return QStringLiteral("You set %1 for today and added %2.")
            .arg(DailyBudget::format(limitMinutes), DailyBudget::format(extraMinutes));
    return QStringLiteral("You set %1 for today, and it's used up.").arg(DailyBudget::format(limitMinutes));
}
