/*
 * Reads, writes and normalises the budget, and derives figures from past screen time. Every budget
 * read from JSON passes through normalized, while toJson writes the fields as they stand. The
 * average and the suggestion share one helper that ignores days without use.
 */
#include "models/daily_budget.h"

#include "models/record_json.h"

#include <algorithm>
#include <cmath>

namespace {

// The minutes of the days that counted anything.
QList<int> countedDays(const QList<DayScreenTime> &days)
{
    QList<int> minutes;
    for (const DayScreenTime &day : days) {
        if (day.minutes > 0)
            minutes.append(day.minutes);
    }
    return minutes;
}

// Days of 0, 60 and 120 minutes average 90, not 60, and no counted day gives no value, which also
// avoids dividing by zero.
std::optional<double> averageMinutes(const QList<DayScreenTime> &days)
{
    const QList<int> minutes = countedDays(days);
    if (minutes.isEmpty())
        return std::nullopt;
    // Summed in 64 bits so that large day values cannot overflow int.
    qint64 sum = 0;
    for (int m : minutes)
        sum += m;
    return double(sum) / double(minutes.size());
}

} // namespace

DailyBudget DailyBudget::fromJson(const Json &object)
{
    DailyBudget budget;
    budget.enabled = json::readBool(object, "enabled");
    budget.strict = json::readBool(object, "strict");
    budget.limitMinutes = record::readTruncatedInt(object, "limitMinutes").value_or(budget.limitMinutes);
    budget.allowedPackages = json::readStringList(object, "allowedPackages");
    return budget.normalized();
}

Json DailyBudget::toJson() const
{
    Json out = Json::object();
    out["enabled"] = enabled;
    out["limitMinutes"] = limitMinutes;
    out["allowedPackages"] = json::fromStringList(allowedPackages);
    out["strict"] = strict;
    return out;
}

DailyBudget DailyBudget::normalized() const
{
    DailyBudget out = *this;
    out.limitMinutes = std::clamp(limitMinutes, minLimit, maxLimit);
    // Only the copy is cleared; the loop reads this object's own list.
    out.allowedPackages.clear();
    for (const QString &package : allowedPackages) {
        if (!package.isEmpty() && !out.allowedPackages.contains(package))
            out.allowedPackages.append(package);
    }
    return out;
}

QString DailyBudget::format(int minutes)
{
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours == 0)
        return QStringLiteral("%1 min").arg(rest);
    if (rest == 0)
        return QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
}

std::optional<int> DailyBudget::averageOf(const QList<DayScreenTime> &days)
{
    const std::optional<double> average = averageMinutes(days);
    // std::round rounds halves away from zero.
    return average ? std::optional<int>(int(std::round(*average))) : std::nullopt;
}

std::optional<int> DailyBudget::suggestFrom(const QList<DayScreenTime> &days)
{
    const std::optional<double> average = averageMinutes(days);
    if (!average)
        return std::nullopt;
    // Takes 85 percent of the average, rounded down to a quarter hour: 200 gives 170, then 165. An
    // average of 10 comes to 0, which the clamp lifts to 15.
    const double suggestion = std::floor(*average * 0.85 / 15.0) * 15.0;
    return int(std::clamp(suggestion, double(minLimit), double(maxLimit)));
}
