/*
 * Turns rules into JSON and back, decides whether a rule applies at a given moment, and words it
 * for display. The time tests work in whole minutes since midnight on a Monday-first day index,
 * and the caller passes in both the moment and the minutes used, so the answer depends only on the
 * rule and those arguments. The clock is read only to fill a creation time. Range checks on hours
 * and minutes happen while reading JSON, not in the tests.
 */
#include "models/blocking_rule.h"

#include "clock.h"
#include "models/hours_minutes_text.h"
#include "models/instant_text.h"
#include "models/record_json.h"

namespace {

constexpr std::string_view ruleRecordName = "BlockingRule";

// Without an hour there is no time, whatever the minute says; an hour without a minute means the
// full hour, so hour 9 alone gives 9:00.
std::optional<QTime> readTime(const Json &object, std::string_view hourKey, std::string_view minuteKey)
{
    const std::optional<qint64> hour = record::strictOptInt(object, hourKey, ruleRecordName);
    const qint64 minute = record::strictOptInt(object, minuteKey, ruleRecordName).value_or(0);
    if (!hour)
        return std::nullopt;
    if (*hour < 0 || *hour > 23)
        record::fail(ruleRecordName, hourKey, "is not an hour of the day");
    if (minute < 0 || minute > 59)
        record::fail(ruleRecordName, minuteKey, "is not a minute of the hour");
    return QTime(int(*hour), int(minute));
}

// A missing list, a value that is not an array, or fewer than seven entries all mean every day,
// and a null entry counts as an active day. An entry of another kind fails the whole record.
QList<bool> readActiveDays(const Json &object)
{
    const Json *value = json::member(object, "activeDays");
    if (!value || !value->is_array())
        return QList<bool>(7, true);
    QList<bool> days;
    for (const Json &day : *value) {
        if (day.is_null())
            days.append(true);
        else if (day.is_boolean())
            days.append(day.get<bool>());
        else
            record::fail(ruleRecordName, "activeDays", "holds a value that is not a boolean");
    }
    // Entries past the seventh are kept and written back by toJson, though no day index reaches
    // them.
    return days.size() < 7 ? QList<bool>(7, true) : days;
}

// Gives 0 to 1439 and drops seconds: 22:30:59 becomes 1350.
int minuteOfDay(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

QString twelveHour(const QTime &time)
{
    // Hours 0 and 12 both show as 12, so 0:05 reads 12:05 AM and 13:05 reads 1:05 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace

// Defined here because the header uses it as a member initializer without including the clock.
QDateTime BlockingRule::defaultCreatedAt()
{
    return Clock::now();
}

BlockingRule BlockingRule::fromJson(const Json &object)
{
    BlockingRule rule;
    rule.id = record::requireString(object, "id", ruleRecordName);
    rule.appPackageName = record::requireString(object, "appPackageName", ruleRecordName);
    rule.appName = record::requireString(object, "appName", ruleRecordName);
    rule.appEmoji = record::strictOptString(object, "appEmoji", ruleRecordName).value_or(rule.appEmoji);
    // Unlike the strict fields around it, an unknown or missing type falls back to schedule.
    rule.type = readEnum(object, "type", RuleType::schedule);
    rule.startTime = readTime(object, "startHour", "startMinute");
    rule.endTime = readTime(object, "endHour", "endMinute");
    rule.activeDays = readActiveDays(object);
    if (const std::optional<qint64> limit = record::strictOptInt(object, "dailyLimitMinutes", ruleRecordName))
        rule.dailyLimitMinutes = record::saturatedInt(*limit);
    rule.isEnabled = record::strictOptBool(object, "isEnabled", ruleRecordName).value_or(true);
    const std::optional<QString> created = record::strictOptString(object, "createdAt", ruleRecordName);
    // A text that does not parse is no error: the rule keeps the current time it got on
    // construction.
    if (const std::optional<QDateTime> parsed = created ? parseInstantText(*created) : std::nullopt)
        rule.createdAt = *parsed;
    return rule;
}

Json BlockingRule::toJson() const
{
    // An absent time writes null for both its hour and its minute, so the keys are present in each
    // record.
    const auto hourOf = [](const std::optional<QTime> &time) { return time ? Json(time->hour()) : Json(nullptr); };
    const auto minuteOf = [](const std::optional<QTime> &time) { return time ? Json(time->minute()) : Json(nullptr); };
    Json days = Json::array();
    for (bool day : activeDays)
        days.push_back(day);
    Json out = Json::object();
    out["id"] = json::str(id);
    out["appPackageName"] = json::str(appPackageName);
    out["appName"] = json::str(appName);
    out["appEmoji"] = json::str(appEmoji);
    out["type"] = enumToJson(type);
    out["startHour"] = hourOf(startTime);
    out["startMinute"] = minuteOf(startTime);
    out["endHour"] = hourOf(endTime);
    out["endMinute"] = minuteOf(endTime);
    out["activeDays"] = days;
    out["dailyLimitMinutes"] = record::valueOrNull(dailyLimitMinutes);
    out["isEnabled"] = isEnabled;
    out["createdAt"] = json::str(toInstantText(createdAt));
    return out;
}

// The size test comes first, so a day beyond the end of a short list counts as inactive.
bool BlockingRule::activeOn(int dayIndex) const
{
    return dayIndex < activeDays.size() && activeDays.at(dayIndex);
}

bool BlockingRule::isScheduleActive(const QDateTime &now) const
{
    // A rule of type both passes here; only pure usage rules and rules lacking either end are
    // turned away.
    if (type == RuleType::usage || !startTime || !endTime)
        return false;
    const int start = minuteOfDay(*startTime);
    const int end = minuteOfDay(*endTime);
    const int t = minuteOfDay(now.time());
    // Equal ends mean an empty window, not a full day.
    if (start == end)
        return false;
    const int today = now.date().dayOfWeek() - 1;
    // Adding 6 modulo 7 steps back one day without going negative: Monday 0 gives Sunday 6.
    const int yesterday = (today + 6) % 7;
    if (start < end)
        return activeOn(today) && start <= t && t < end;
    // Across midnight: the morning part belongs to the window that opened the day before.
    if (t >= start)
        return activeOn(today);
    // With 22:00 to 06:00, start is 1320 and end 360. Saturday 02:00 is minute 120, so Friday's
    // flag decides, even if Saturday is switched off.
    if (t < end)
        return activeOn(yesterday);
    return false;
}

bool BlockingRule::isActiveNow(const QDateTime &now, int usedMinutes) const
{
    if (!isEnabled)
        return false;
    // Reaching the limit is enough: 30 minutes used against a limit of 30 counts as over. Without
    // a limit this stays false.
    const bool overLimit = dailyLimitMinutes && usedMinutes >= *dailyLimitMinutes;
    switch (type) {
    case RuleType::schedule:
        return isScheduleActive(now);
    case RuleType::usage:
        return overLimit;
    case RuleType::both:
        // Either condition alone is enough, so a used-up limit applies outside the window too.
        return isScheduleActive(now) || overLimit;
    }
    return false;
}

// Day names follow the Monday-first index. No active day gives an empty text.
QString BlockingRule::daysLabel() const
{
    static const QStringList names{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    QStringList active;
    for (int day = 0; day < 7; ++day) {
        if (activeOn(day))
            active.append(names.at(day));
    }
    const bool weekend = activeOn(5) && activeOn(6);
    const bool noWeekend = !activeOn(5) && !activeOn(6);
    if (active.size() == 7)
        return QStringLiteral("Every day");
    // Five active days with neither weekend day among them can only be Monday to Friday.
    if (active.size() == 5 && noWeekend)
        return QStringLiteral("Weekdays");
    if (active.size() == 2 && weekend)
        return QStringLiteral("Weekends");
    return active.join(QStringLiteral(", "));
}

QString BlockingRule::scheduleLabel() const
{
    if (!startTime || !endTime)
        return {};
    return twelveHour(*startTime) + QStringLiteral(" → ") + twelveHour(*endTime);
}

QString BlockingRule::usageLimitLabel() const
{
    return dailyLimitMinutes ? hoursMinutesText(*dailyLimitMinutes) : QString();
}
