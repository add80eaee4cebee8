/*
 * Turns plain minutes, counts and names into the card's strings and the picker's start value,
 * holding no state, so the calls can come in any order.
 */
#include "widgets/start_vorez/start_vorez_texts.h"

#include "models/daily_budget.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace StartVorezTexts {

// 90 splits into 1 and 30 and gives "1h 30m"; 60 leaves no rest and gives "1h"; 0 takes the first
// branch and gives "0m".
QString chipLabel(int minutes)
{
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours == 0)
        return u"%1m"_s.arg(rest);
    if (rest == 0)
        return u"%1h"_s.arg(hours);
    return u"%1h %2m"_s.arg(hours).arg(rest);
}

QString blockAppsLabel(int apps, int minutes)
{
    const QString count = apps == 1 ? u"1 app"_s : u"%1 apps"_s.arg(apps);
    return u"Block %1 for %2"_s.arg(count, DailyBudget::format(minutes));
}

QString blockAllLabel(int minutes)
{
    return u"Block all apps for "_s + DailyBudget::format(minutes);
}

QString appsRowTitle(int apps)
{
    return apps == 1 ? u"1 app blocked"_s : u"%1 apps blocked"_s.arg(apps);
}

QString appsRowSubtitle(const QStringList &names)
{
    // Three names A, B, C give "A, B +1"; an empty list gives an empty string.
    if (names.size() > 2)
        return u"%1, %2 +%3"_s.arg(names.at(0), names.at(1)).arg(names.size() - 2);
    return names.join(u", "_s);
}

QString phoneOnlySubtitle(int payApps, int allowed)
{
    if (payApps == 0 && allowed == 0)
        return u"Phone and Camera"_s;
    QStringList parts{u"Phone, Camera"_s};
    if (payApps >= 1)
        parts.append(payApps == 1 ? u"1 pay app"_s : u"%1 pay apps"_s.arg(payApps));
    if (allowed >= 1)
        parts.append(u"%1 of yours"_s.arg(allowed));
    return parts.join(u", "_s);
}

int pickerStart(int minutes)
{
    // Both limits are multiples of 5, so rounding after the clamp cannot leave the range: 3 gives
    // 5, 47 gives 45 and 500 gives 480.
    const int clamped = std::clamp(minutes, 5, 480);
    return int(std::round(clamped / 5.0)) * 5;
}

} // namespace StartVorezTexts
