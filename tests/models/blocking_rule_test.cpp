/*
 * Follows a blocking rule from its stored JSON to the verdict at a given moment: which values are
 * refused, which fall back to a default, the exact text written, the schedule window, the usage
 * limit and the labels. Small builders make a minimal record, replace one key, choose days or set
 * a window. Days are numbered from 0 for Monday. The verdicts take their time as an argument,
 * while a missing creation date is filled from Clock::now().
 */
#include "models/blocking_rule.h"
#include "models/record_format_error.h"

#include "test_environment.h"

namespace {

using BlockingRuleTest = TestEnvironment;

// Just the three required keys, so every other value read from it is a default.
Json base()
{
    return Json::parse(R"({"id":"rule_1","appPackageName":"steam","appName":"Steam"})");
}

// Works on its own copy, which leaves the caller's record alone and lets calls be nested to change
// two keys.
Json with(Json object, const char *key, Json value)
{
    object[key] = std::move(value);
    return object;
}

// Entries must be from 0 to 6, as they index a list of seven; days({4}) is Friday alone.
QList<bool> days(std::initializer_list<int> active)
{
    QList<bool> out(7, false);
    for (int day : active)
        out[day] = true;
    return out;
}

BlockingRule window(QTime start, QTime end, QList<bool> activeDays, RuleType type = RuleType::schedule)
{
    BlockingRule rule;
    rule.type = type;
    rule.startTime = start;
    rule.endTime = end;
    rule.activeDays = std::move(activeDays);
    return rule;
}

// 2025-03-03 is a Monday.
QDateTime at(int dayOfMarch, int hour, int minute)
{
    // In the cases below 3 is thus a Monday, 4 a Tuesday, 7 a Friday and 8 a Saturday.
    return QDateTime(QDate(2025, 3, dayOfMarch), QTime(hour, minute));
}

TEST_F(BlockingRuleTest, ValuesOfTheWrongKindMakeTheRecordUnreadable)
{
    Json withoutId = base();
    withoutId.erase("id");
    // One fault per record: a missing id, a wrong kind, a fraction, or an hour or minute out of
    // range. The minute 60 is paired with an hour because a minute alone is ignored, as the next
    // test shows.
    for (const Json &stored : {withoutId, with(base(), "appName", nullptr), with(base(), "appPackageName", 3),
             with(base(), "dailyLimitMinutes", 30.5), with(base(), "startHour", "9"), with(base(), "endMinute", true),
             with(base(), "startHour", 24), with(with(base(), "startHour", 9), "startMinute", 60),
             with(base(), "activeDays", Json::parse("[true,true,true,true,true,true,1]")),
             with(base(), "isEnabled", "yes"), with(base(), "appEmoji", 5), with(base(), "createdAt", 1700000000)}) {
        SCOPED_TRACE(stored.dump());
        EXPECT_THROW(BlockingRule::fromJson(stored), RecordFormatError);
    }
}

TEST_F(BlockingRuleTest, MissingAndLenientValues)
{
    const BlockingRule plain = BlockingRule::fromJson(base());
    EXPECT_EQ(plain.appEmoji, QStringLiteral("📱"));
    EXPECT_EQ(plain.type, RuleType::schedule);
    EXPECT_EQ(plain.startTime, std::nullopt);
    EXPECT_EQ(plain.activeDays, QList<bool>(7, true));
    EXPECT_EQ(plain.dailyLimitMinutes, std::nullopt);
    EXPECT_TRUE(plain.isEnabled);
    EXPECT_EQ(plain.createdAt, Clock::now());

    // A list of two entries, or a value that is no list, falls back to all seven days instead of
    // failing the read.
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "activeDays", Json::parse("[true,false]"))).activeDays,
        QList<bool>(7, true));
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "activeDays", "weekdays")).activeDays, QList<bool>(7, true));
    // Eight entries are kept as they are, and the null among them reads as true.
    EXPECT_EQ(BlockingRule::fromJson(
                  with(base(), "activeDays", Json::parse("[false,null,false,false,false,false,false,true]")))
                  .activeDays,
        (QList<bool>{false, true, false, false, false, false, false, true}));
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "type", "weekly")).type, RuleType::schedule);
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "type", "both")).type, RuleType::both);
    // An hour alone means the full hour, 9:00; a minute alone gives no time at all.
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "startHour", 9)).startTime, QTime(9, 0));
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "startMinute", 30)).startTime, std::nullopt);
    // 30.0 is a whole number and accepted, unlike the 30.5 refused above.
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "dailyLimitMinutes", 30.0)).dailyLimitMinutes, 30);
    // Text that is no date falls back to the current time, whereas a number in its place makes the
    // record unreadable.
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "createdAt", "yesterday")).createdAt, Clock::now());
    EXPECT_EQ(BlockingRule::fromJson(with(base(), "createdAt", "2025-01-02T03:04:05.678")).createdAt,
        QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678)));
}

TEST_F(BlockingRuleTest, JsonTextHasThirteenKeysInOrder)
{
    BlockingRule rule = BlockingRule::fromJson(base());
    // Unset values are written as null, not left out, so the keys are the same for every rule.
    EXPECT_EQ(rule.toJson().dump(),
        R"({"id":"rule_1","appPackageName":"steam","appName":"Steam","appEmoji":"📱","type":"schedule",)"
        R"("startHour":null,"startMinute":null,"endHour":null,"endMinute":null,)"
        R"("activeDays":[true,true,true,true,true,true,true],"dailyLimitMinutes":null,"isEnabled":true,)"
        R"("createdAt":"2025-03-03T09:00:00.000"})");
    // Times are split on writing: 22:05 becomes startHour 22 and startMinute 5.
    rule.type = RuleType::both;
    rule.startTime = QTime(22, 5);
    rule.endTime = QTime(6, 0);
    rule.activeDays = days({4});
    rule.dailyLimitMinutes = 90;
    rule.isEnabled = false;
    const Json written = rule.toJson();
    EXPECT_EQ(written.dump(),
        R"({"id":"rule_1","appPackageName":"steam","appName":"Steam","appEmoji":"📱","type":"both",)"
        R"("startHour":22,"startMinute":5,"endHour":6,"endMinute":0,)"
        R"("activeDays":[false,false,false,false,true,false,false],"dailyLimitMinutes":90,"isEnabled":false,)"
        R"("createdAt":"2025-03-03T09:00:00.000"})");
    EXPECT_EQ(BlockingRule::fromJson(written).toJson(), written);
}

TEST_F(BlockingRuleTest, ScheduleWindows)
{
    // The end lies before the start, so the window runs past midnight and belongs to the day it
    // began on. Saturday 1:00 is active because Friday is on and 1:00 is before 6:00; Friday 1:00
    // is not, as it would belong to Thursday.
    const BlockingRule overnightFriday = window(QTime(22, 0), QTime(6, 0), days({4}));
    const BlockingRule officeHours = window(QTime(9, 0), QTime(17, 0), days({0, 1, 2, 3, 4}));
    // An equal start and end make an empty window, not one of 24 hours.
    const BlockingRule empty = window(QTime(9, 0), QTime(9, 0), days({0, 1, 2, 3, 4, 5, 6}));
    const BlockingRule usageOnly = window(QTime(0, 0), QTime(23, 59), days({0, 1, 2, 3, 4, 5, 6}), RuleType::usage);
    const struct
    {
        const char *name;
        // Refers to the rules declared above, which outlive this table.
        const BlockingRule &rule;
        QDateTime now;
        bool active;
    } cases[] = {
        {"Friday evening", overnightFriday, at(7, 23, 30), true},
        {"Saturday morning after Friday", overnightFriday, at(8, 1, 0), true},
        {"Friday morning belongs to Thursday", overnightFriday, at(7, 1, 0), false},
        {"Saturday evening", overnightFriday, at(8, 23, 30), false},
        {"Friday in the gap", overnightFriday, at(7, 12, 0), false},
        {"last minute of the day window", officeHours, at(3, 16, 59), true},
        {"end is exclusive", officeHours, at(3, 17, 0), false},
        {"start is inclusive", officeHours, at(3, 9, 0), true},
        {"Saturday", officeHours, at(8, 10, 0), false},
        {"equal start and end", empty, at(3, 9, 0), false},
        {"usage rule has no window", usageOnly, at(3, 12, 0), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rule.isScheduleActive(c.now), c.active);
    }
}

TEST_F(BlockingRuleTest, ActiveNowCombinesWindowAndUsage)
{
    // The window and the Monday are set to show that a usage rule ignores them: Tuesday 3:00 is
    // active once 30 of 30 minutes are used.
    BlockingRule usage = window(QTime(9, 0), QTime(17, 0), days({0}), RuleType::usage);
    usage.dailyLimitMinutes = 30;
    EXPECT_FALSE(usage.isActiveNow(at(3, 12, 0), 29));
    EXPECT_TRUE(usage.isActiveNow(at(4, 3, 0), 30));
    usage.dailyLimitMinutes.reset();
    // Without a limit, no amount of use activates the rule.
    EXPECT_FALSE(usage.isActiveNow(at(3, 12, 0), 1000));

    BlockingRule both = window(QTime(9, 0), QTime(17, 0), days({0}), RuleType::both);
    both.dailyLimitMinutes = 60;
    // Either half is enough for this kind. At 10:00 the window is open with 0 minutes used; at
    // 18:00 it is closed, so 59 minutes do nothing and 60 activate the rule.
    EXPECT_TRUE(both.isActiveNow(at(3, 10, 0), 0));
    EXPECT_FALSE(both.isActiveNow(at(3, 18, 0), 59));
    EXPECT_TRUE(both.isActiveNow(at(3, 18, 0), 60));

    // The switch overrides both halves in isActiveNow(), while isScheduleActive() still answers
    // for the window alone.
    both.isEnabled = false;
    EXPECT_FALSE(both.isActiveNow(at(3, 10, 0), 100));
    EXPECT_TRUE(both.isScheduleActive(at(3, 10, 0)));
}

TEST_F(BlockingRuleTest, Labels)
{
    // Three sets of days have a name of their own. Any other is listed by day from Monday on, even
    // when it has five days like the weekdays, and no day gives an empty text.
    const struct
    {
        QList<bool> days;
        const char *label;
    } dayCases[] = {
        {days({0, 1, 2, 3, 4, 5, 6}), "Every day"},
        {days({0, 1, 2, 3, 4}), "Weekdays"},
        {days({5, 6}), "Weekends"},
        {days({0, 1, 2, 3, 5}), "Mon, Tue, Wed, Thu, Sat"},
        {days({6}), "Sun"},
        {days({}), ""},
    };
    for (const auto &c : dayCases) {
        BlockingRule rule;
        rule.activeDays = c.days;
        EXPECT_EQ(rule.daysLabel(), QString::fromUtf8(c.label));
    }

    // Labels use the 12-hour clock, so 0:00 becomes 12:00 AM and 12:30 stays 12:30 PM.
    EXPECT_EQ(window(QTime(9, 5), QTime(12, 30), {}).scheduleLabel(), QStringLiteral("9:05 AM → 12:30 PM"));
    EXPECT_EQ(window(QTime(0, 0), QTime(23, 59), {}).scheduleLabel(), QStringLiteral("12:00 AM → 11:59 PM"));
    EXPECT_EQ(BlockingRule().scheduleLabel(), QString());

    // Hours and minutes are split at 60, and a zero part is left out: 125 is 2 x 60 + 5, so "2h
    // 5m", and 60 is just "1h". A limit of 0 still reads "0m", which tells it apart from no limit,
    // shown as empty text.
    const struct
    {
        std::optional<int> limit;
        const char *label;
    } limitCases[] = {{std::nullopt, ""}, {0, "0m"}, {45, "45m"}, {60, "1h"}, {90, "1h 30m"}, {125, "2h 5m"}};
    for (const auto &c : limitCases) {
        BlockingRule rule;
        rule.dailyLimitMinutes = c.limit;
        EXPECT_EQ(rule.usageLimitLabel(), QString::fromUtf8(c.label));
    }
}

} // namespace
