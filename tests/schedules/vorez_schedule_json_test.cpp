/*
 * Pins how a schedule is read from and written to JSON, along with its computed length and display
 * labels. Reading has two levels of strictness: a missing, null or unknown value falls back to a
 * default, while a value of the wrong JSON kind makes fromJson return nothing for the whole entry.
 * Writing is compared as exact text, so key order and number format are part of the stored form.
 * Dates without an offset are local to the zone that the fixture sets, and defaults for the
 * creation time come from its clock.
 */
#include "schedule_test_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Takes the parsed value without checking for failure, so the texts passed in must be well-formed
// JSON even where the schedule they describe is to be refused.
Json parseJson(const char *text)
{
    return json::parse(QByteArray(text)).value();
}

} // namespace

class VorezScheduleJson : public ScheduleTest
{
};

TEST_F(VorezScheduleJson, IdAloneGivesTheDefaults)
{
    const auto read = VorezSchedule::fromJson(parseJson(R"({"id": "a"})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, u"a"_s);
    EXPECT_EQ(read->name, u"Vorez"_s);
    EXPECT_EQ(read->iconKey, u"target"_s);
    EXPECT_EQ(read->start, QTime(9, 0));
    EXPECT_EQ(read->end, QTime(11, 0));
    EXPECT_EQ(read->repeat, ScheduleRepeat::weekdays);
    // All seven days are on even though the repeat is weekdays; the flags matter once the repeat
    // is custom.
    EXPECT_EQ(read->customDays, VorezSchedule::allDays);
    EXPECT_FALSE(read->onceDate);
    EXPECT_TRUE(read->useDistractionList);
    EXPECT_TRUE(read->blockedPackages.isEmpty());
    EXPECT_EQ(read->mode, VorezMode::force);
    EXPECT_FALSE(read->phoneOnly);
    EXPECT_FALSE(read->learningTopic);
    EXPECT_TRUE(read->remindBefore);
    EXPECT_TRUE(read->isEnabled);
    EXPECT_FALSE(read->templateId);
    EXPECT_FALSE(read->skippedFireAt);
    EXPECT_FALSE(read->lastFiredAt);
    // A missing creation time becomes the time of reading.
    EXPECT_EQ(read->createdAt, Clock::now());
}

TEST_F(VorezScheduleJson, WritesEveryKeyInOrder)
{
    // 22:00 to 7:00 is written as 1320 and 420; the end stays below the start, with nothing added
    // for the next day.
    VorezSchedule full = schedule({22, 0}, {7, 0}, ScheduleRepeat::once);
    full.iconKey = u"moon"_s;
    // The flags are written and read back although a once schedule does not run by them.
    full.customDays = {true, false, true, false, true, false, false};
    full.onceDate = at(2025, 3, 5, 0, 0);
    full.useDistractionList = false;
    full.blockedPackages = {u"discord"_s, u"steam"_s};
    full.mode = VorezMode::normal;
    full.learningTopic = u"System Design"_s;
    full.templateId = u"tpl_exam_day"_s;
    // Milliseconds since the epoch: 5 March 2025 21:00 UTC, which is 22:00 in Berlin, the start of
    // this schedule's only run.
    full.skippedFireAt = 1741208400000;
    full.createdAt = at(2025, 3, 1, 8, 30, 15);
    // Unset optionals appear as null. Dates are local times with milliseconds and no offset,
    // unlike the two fire times, which are absolute instants.
    EXPECT_EQ(json::dump(full.toJson()),
        uR"({"id":"s1","name":"Focus","iconKey":"moon","startMinutes":1320,"endMinutes":420,"repeat":"once",)"
        uR"("customDays":[true,false,true,false,true,false,false],"onceDate":"2025-03-05T00:00:00.000",)"
        uR"("useDistractionList":false,"blockedPackages":["discord","steam"],"mode":"normal","phoneOnly":false,)"
        uR"("learningTopic":"System Design","remindBefore":true,"isEnabled":true,"templateId":"tpl_exam_day",)"
        uR"("skippedFireAt":1741208400000,"lastFiredAt":null,"createdAt":"2025-03-01T08:30:15.000"})"_s);

    const auto back = VorezSchedule::fromJson(full.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), full.toJson());
}

TEST_F(VorezScheduleJson, ReadsLenientValues)
{
    // One stored entry and the check for what it reads as. Each check looks only at the fields its
    // case is about.
    struct Case
    {
        const char *json;
        std::function<void(const VorezSchedule &)> check;
    };
    const Case cases[] = {
        {R"({"id":"a","customDays":[true,1,"x",true,false,false,false]})",
            [](const VorezSchedule &s) {
                // In a list of seven, an entry that is not a boolean counts as false: the 1 and
                // the "x" do not turn their days on. A list of another length, such as the six
                // entries in the next case, is dropped as a whole and gives all days.
                EXPECT_EQ(s.customDays, (VorezSchedule::DayFlags{true, false, false, true, false, false, false}));
            }},
        {R"({"id":"a","customDays":[false,false,false,false,false,false]})",
            [](const VorezSchedule &s) { EXPECT_EQ(s.customDays, VorezSchedule::allDays); }},
        {R"({"id":"a","emoji":"🌙"})", [](const VorezSchedule &s) { EXPECT_EQ(s.iconKey, u"moon"_s); }},
        {R"({"id":"a","iconKey":"rocket","emoji":"🌙"})",
            [](const VorezSchedule &s) { EXPECT_EQ(s.iconKey, u"target"_s); }},
        {R"({"id":"a","iconKey":null,"emoji":"⏰"})", [](const VorezSchedule &s) { EXPECT_EQ(s.iconKey, u"alarm"_s); }},
        {R"({"id":"a","startMinutes":1500,"endMinutes":600.9})",
            [](const VorezSchedule &s) {
                // Minutes past a day wrap round: 1500 - 1440 = 60, which is 1:00. Fractions are
                // cut, so 600.9 is 600 and gives 10:00, where rounding would give 10:01.
                EXPECT_EQ(s.start, QTime(1, 0));
                EXPECT_EQ(s.end, QTime(10, 0));
            }},
        {R"({"id":"a","startMinutes":-30})", [](const VorezSchedule &s) { EXPECT_EQ(s.start, QTime(0, 30)); }},
        {R"({"id":"a","repeat":"Daily","mode":"strict"})",
            [](const VorezSchedule &s) {
                // Names are matched with their case, so "Daily" is unknown and gives the weekdays
                // default; an unknown mode gives force.
                EXPECT_EQ(s.repeat, ScheduleRepeat::weekdays);
                EXPECT_EQ(s.mode, VorezMode::force);
            }},
        {R"({"id":"a","name":null,"learningTopic":null,"isEnabled":null})",
            [](const VorezSchedule &s) {
                // Null counts as absent for these fields, so they take the same defaults as when
                // the key is missing.
                EXPECT_EQ(s.name, u"Vorez"_s);
                EXPECT_FALSE(s.learningTopic);
                EXPECT_TRUE(s.isEnabled);
            }},
        {R"({"id":"a","skippedFireAt":1741208400000.7,"lastFiredAt":1741208400000})",
            [](const VorezSchedule &s) {
                // Stored as a fraction, the value is cut to whole milliseconds; rounding would end
                // in 001.
                EXPECT_EQ(s.skippedFireAt, 1741208400000);
                EXPECT_EQ(s.lastFiredAt, 1741208400000);
            }},
        {R"({"id":"a","onceDate":"2025-03-05"})",
            [](const VorezSchedule &s) { EXPECT_EQ(s.onceDate, at(2025, 3, 5, 0, 0)); }},
        {R"({"id":"a","onceDate":"2025-03-05 23:30:00Z"})",
            [](const VorezSchedule &s) { EXPECT_EQ(s.onceDate, at(2025, 3, 6, 0, 30)); }},
        // A stored time inside the spring gap reads as the instant the gap ends.
        {R"({"id":"a","onceDate":"2025-03-30T02:30:00.000"})",
            [](const VorezSchedule &s) { EXPECT_EQ(text(s.onceDate), u"2025-03-30T03:00:00+02:00"_s); }},
        {R"({"id":"a","onceDate":"next tuesday","createdAt":"yesterday"})",
            [](const VorezSchedule &s) {
                // Text that is not a date is tolerated because it is still a string. The optional
                // date stays empty, while createdAt needs a value and takes the clock's.
                EXPECT_FALSE(s.onceDate);
                EXPECT_EQ(s.createdAt, Clock::now());
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = VorezSchedule::fromJson(parseJson(c.json));
        // Fatal, because the check below dereferences the result.
        ASSERT_TRUE(read);
        c.check(*read);
    }
}

TEST_F(VorezScheduleJson, RefusesEntriesOfTheWrongKinds)
{
    // The counterpart of the lenient cases. Null, accepted for other fields, is refused for the
    // id, which has no default. The package list is also stricter than the day list: a single
    // entry that is not a string refuses the schedule, where a stray day entry just reads as
    // false.
    for (const char *entry : {
             R"([])",
             R"({})",
             R"({"id":7})",
             R"({"id":null})",
             R"({"id":"a","name":5})",
             R"({"id":"a","isEnabled":"false"})",
             R"({"id":"a","startMinutes":"540"})",
             R"({"id":"a","repeat":3})",
             R"({"id":"a","customDays":"all"})",
             R"({"id":"a","blockedPackages":["discord",1]})",
             R"({"id":"a","onceDate":20250305})",
             R"({"id":"a","lastFiredAt":true})",
         }) {
        EXPECT_FALSE(VorezSchedule::fromJson(parseJson(entry))) << entry;
    }
}

TEST_F(VorezScheduleJson, LengthAndMidnight)
{
    struct Case
    {
        QTime start, end;
        int minutes;
        bool crosses;
    };
    // An end at or before the start belongs to the next day: 7:00 minus 22:00 is 420 - 1320 =
    // -900, plus 1440 gives 540 minutes. Equal times therefore mean a full day of 1440 minutes and
    // count as crossing midnight, and so does an end at exactly 0:00.
    for (const Case &c : {
             Case{{22, 0}, {7, 0}, 540, true},
             Case{{9, 0}, {9, 0}, 1440, true},
             Case{{0, 0}, {0, 0}, 1440, true},
             Case{{9, 0}, {10, 30}, 90, false},
             Case{{23, 59}, {0, 0}, 1, true},
         }) {
        const VorezSchedule s = schedule(c.start, c.end, ScheduleRepeat::daily);
        EXPECT_EQ(s.durationMinutes(), c.minutes) << s.timeRangeLabel().toStdString();
        EXPECT_EQ(s.crossesMidnight(), c.crosses) << s.timeRangeLabel().toStdString();
    }
}

TEST_F(VorezScheduleJson, Labels)
{
    // The hour after midnight and the hour after noon both show as 12; hours have no leading zero
    // but minutes do.
    for (const auto &[time, label] : {
             std::pair{QTime(0, 5), u"12:05 AM"_s},
             std::pair{QTime(9, 0), u"9:00 AM"_s},
             std::pair{QTime(11, 59), u"11:59 AM"_s},
             std::pair{QTime(12, 30), u"12:30 PM"_s},
             std::pair{QTime(13, 0), u"1:00 PM"_s},
             std::pair{QTime(23, 45), u"11:45 PM"_s},
         }) {
        EXPECT_EQ(VorezSchedule::formatTime(time), label);
    }
    EXPECT_EQ(schedule({22, 0}, {7, 0}, ScheduleRepeat::daily).timeRangeLabel(), u"10:00 PM \u2013 7:00 AM"_s);

    // Builds a schedule with the given repeat and returns its day label. Left out, the custom
    // flags mean all days; passing empty braces means none, which is how the "Every day" and "No
    // days" cases for a custom repeat differ.
    const auto days = [](ScheduleRepeat repeat, VorezSchedule::DayFlags custom = VorezSchedule::allDays,
                          std::optional<QDateTime> once = std::nullopt) {
        VorezSchedule s = schedule({9, 0}, {10, 0}, repeat);
        s.customDays = custom;
        s.onceDate = once;
        return s.daysLabel();
    };
    EXPECT_EQ(days(ScheduleRepeat::daily), u"Every day"_s);
    EXPECT_EQ(days(ScheduleRepeat::weekdays), u"Weekdays"_s);
    EXPECT_EQ(days(ScheduleRepeat::weekends), u"Weekends"_s);
    EXPECT_EQ(days(ScheduleRepeat::custom, {true, false, true, false, true, false, false}), u"Mon Wed Fri"_s);
    EXPECT_EQ(days(ScheduleRepeat::custom), u"Every day"_s);
    EXPECT_EQ(days(ScheduleRepeat::custom, {}), u"No days"_s);
    EXPECT_EQ(days(ScheduleRepeat::once), u"Once"_s);
    // Day before month, without leading zeros: 5 March 2025 is 5/3/2025. The empty day flags have
    // no effect on a once schedule.
    EXPECT_EQ(days(ScheduleRepeat::once, {}, at(2025, 3, 5, 0, 0)), u"Once \u2022 5/3/2025"_s);
}
