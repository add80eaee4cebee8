/*
 * Pins the built-in schedule templates, the conversion between templates and schedules in both
 * directions, the template's JSON form and the icon keys. A template is a shape without a run
 * state: toSchedule stamps it with an id and creation time from the clock, and fromSchedule takes
 * the shape back out of a schedule. Ids and dates are compared with the fixture's clock, so a test
 * that needs another day must set the clock before it converts.
 */
#include "data/schedule_icons.h"
#include "data/schedule_templates.h"
#include "schedule_test_fixture.h"

using namespace Qt::StringLiterals;

class ScheduleTemplatesTest : public ScheduleTest
{
protected:
    // Looks a template up by id and returns a copy. A missing id records a failure and yields a
    // default template, so the calling test runs on; gtest's fatal assertions cannot be used here
    // because the function returns a value.
    static ScheduleTemplate builtIn(const QString &id)
    {
        for (const ScheduleTemplate &shape : ScheduleTemplates::builtIn()) {
            if (shape.id == id)
                return shape;
        }
        ADD_FAILURE() << "no built-in template " << id.toStdString();
        return {};
    }
};

TEST_F(ScheduleTemplatesTest, BuiltInTable)
{
    // Expected values for one template. An empty topic means that the template must have none, not
    // that the field goes unchecked.
    struct Row
    {
        QString id, name, icon, tagline;
        QTime start, end;
        ScheduleRepeat repeat;
        VorezMode mode;
        bool remind;
        std::optional<QString> topic;
    };
    using R = ScheduleRepeat;
    using M = VorezMode;
    // The order of the rows matters, as they are compared with the list by index.
    const Row rows[] = {
        {u"tpl_morning_deep_work"_s, u"Morning Deep Work"_s, u"brain"_s,
            u"Two protected hours before the day gets noisy"_s, {9, 0}, {11, 0}, R::weekdays, M::force, true, {}},
        {u"tpl_study_block"_s, u"Study Block"_s, u"book"_s, u"Evening study with a learning track"_s, {18, 0}, {19, 30},
            R::weekdays, M::force, true, u"System Design"_s},
        {u"tpl_digital_sunset"_s, u"Digital Sunset"_s, u"moon"_s, u"No feeds from bedtime until morning"_s, {22, 0},
            {7, 0}, R::daily, M::normal, false, {}},
        {u"tpl_lunch_unplug"_s, u"Lunch Unplug"_s, u"salad"_s, u"Eat without a screen"_s, {13, 0}, {13, 45},
            R::weekdays, M::normal, true, {}},
        {u"tpl_family_dinner"_s, u"Family Dinner"_s, u"dinner"_s, u"Phones down at the table"_s, {19, 30}, {20, 30},
            R::daily, M::force, true, {}},
        {u"tpl_gym_hour"_s, u"Gym Hour"_s, u"gym"_s, u"Train, don't scroll between sets"_s, {7, 0}, {8, 0}, R::custom,
            M::normal, true, {}},
        {u"tpl_weekend_detox"_s, u"Weekend Detox"_s, u"leaf"_s, u"Saturday and Sunday mornings offline"_s, {8, 0},
            {12, 0}, R::weekends, M::force, true, {}},
        {u"tpl_exam_day"_s, u"Exam Day"_s, u"graduation"_s, u"One-off lockdown on a date you choose"_s, {8, 0}, {13, 0},
            R::once, M::force, true, {}},
    };
    const QList<ScheduleTemplate> &all = ScheduleTemplates::builtIn();
    // Fatal on purpose: with a shorter list the loop below would index past its end.
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        const ScheduleTemplate &shape = all[qsizetype(i)];
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(shape.id, row.id);
        EXPECT_EQ(shape.name, row.name);
        EXPECT_EQ(shape.iconKey, row.icon);
        EXPECT_EQ(shape.tagline, row.tagline);
        EXPECT_EQ(shape.start, row.start);
        EXPECT_EQ(shape.end, row.end);
        EXPECT_EQ(shape.repeat, row.repeat);
        EXPECT_EQ(shape.mode, row.mode);
        EXPECT_EQ(shape.remindBefore, row.remind);
        EXPECT_EQ(shape.learningTopic, row.topic);
        EXPECT_FALSE(shape.phoneOnly);
        EXPECT_TRUE(shape.builtIn);
        // Only a custom repeat carries a day list; for the other repeats the optional must be
        // empty, not filled with false flags.
        EXPECT_EQ(shape.customDays.has_value(), row.repeat == R::custom);
    }
    // Flags run from Monday to Sunday, so this is Monday, Wednesday and Friday.
    EXPECT_EQ(
        builtIn(u"tpl_gym_hour"_s).customDays, (VorezSchedule::DayFlags{true, false, true, false, true, false, false}));
}

TEST_F(ScheduleTemplatesTest, ExamDayBecomesAOnceScheduleForTomorrow)
{
    // Tomorrow is then 30 March, the day on which the clock jumps from 02:00 to 03:00.
    clock->set(at(2025, 3, 29, 17, 45));
    const VorezSchedule made = builtIn(u"tpl_exam_day"_s).toSchedule();
    EXPECT_EQ(made.id, u"sched_"_s + QString::number(clock->nowMs()));
    EXPECT_EQ(made.repeat, ScheduleRepeat::once);
    // The date is held as local midnight; the hour of the run comes from the start time.
    EXPECT_EQ(made.onceDate, at(2025, 3, 30, 0, 0));
    EXPECT_EQ(made.start, QTime(8, 0));
    EXPECT_EQ(made.end, QTime(13, 0));
    EXPECT_EQ(made.mode, VorezMode::force);
    EXPECT_EQ(made.templateId, u"tpl_exam_day"_s);
    EXPECT_TRUE(made.useDistractionList);
    EXPECT_TRUE(made.isEnabled);
    // Exact equality works because the test clock does not advance between the two reads.
    EXPECT_EQ(made.createdAt, Clock::now());
    // Start times are wall-clock times. Midnight plus eight elapsed hours would be 09:00 on this
    // day, so the run has to be built from date and time, and its offset is already +02:00.
    EXPECT_EQ(text(made.nextRun()), u"2025-03-30T08:00:00+02:00"_s);
}

TEST_F(ScheduleTemplatesTest, GymHourRunsMondayWednesdayFriday)
{
    const VorezSchedule made = builtIn(u"tpl_gym_hour"_s).toSchedule();
    EXPECT_EQ(made.repeat, ScheduleRepeat::custom);
    EXPECT_EQ(made.daysLabel(), u"Mon Wed Fri"_s);
    EXPECT_FALSE(made.onceDate);
}

TEST_F(ScheduleTemplatesTest, SavedFromASchedule)
{
    // The values below differ from what a template restores by itself, so the test can tell which
    // fields survive the trip and which are dropped.
    VorezSchedule custom = schedule({18, 30}, {20, 0}, ScheduleRepeat::custom);
    custom.customDays = {false, true, false, true, false, false, false};
    custom.useDistractionList = false;
    custom.blockedPackages = {u"steam"_s};
    custom.learningTopic = u"Rust"_s;
    custom.phoneOnly = true;
    custom.remindBefore = false;
    const ScheduleTemplate saved = ScheduleTemplate::fromSchedule(custom);
    EXPECT_EQ(saved.id, u"tpl_"_s + QString::number(clock->nowMs()));
    // The tagline is generated from the schedule's time range and day label.
    EXPECT_EQ(saved.tagline, u"6:30 PM \u2013 8:00 PM \u2022 Tue Thu"_s);
    EXPECT_EQ(saved.customDays, custom.customDays);
    EXPECT_FALSE(saved.builtIn);
    EXPECT_TRUE(saved.phoneOnly);
    EXPECT_FALSE(saved.remindBefore);
    EXPECT_EQ(saved.learningTopic, u"Rust"_s);

    // A template carries no blocking choice: what it makes blocks the distraction list again.
    const VorezSchedule again = saved.toSchedule();
    EXPECT_TRUE(again.useDistractionList);
    EXPECT_TRUE(again.blockedPackages.isEmpty());
    EXPECT_EQ(again.customDays, custom.customDays);

    const ScheduleTemplate fromWeekdays
        = ScheduleTemplate::fromSchedule(schedule({9, 0}, {10, 0}, ScheduleRepeat::weekdays));
    // The day flags are left behind when the repeat is not custom.
    EXPECT_FALSE(fromWeekdays.customDays);
    EXPECT_EQ(fromWeekdays.tagline, u"9:00 AM \u2013 10:00 AM \u2022 Weekdays"_s);
}

TEST_F(ScheduleTemplatesTest, Json)
{
    ScheduleTemplate shape = ScheduleTemplate::fromSchedule(schedule({18, 30}, {20, 0}, ScheduleRepeat::weekdays));
    // Replaces the id derived from the clock so that the JSON text below can be a constant.
    shape.id = u"tpl_1"_s;
    // Times are stored as minutes since midnight: 18:30 is 18 * 60 + 30 = 1110. Absent optionals
    // are written as null, not left out, and the comparison also fixes the key order.
    EXPECT_EQ(json::dump(shape.toJson()),
        uR"({"id":"tpl_1","name":"Focus","iconKey":"target","tagline":"6:30 PM – 8:00 PM • Weekdays",)"
        uR"("startMinutes":1110,"endMinutes":1200,"repeat":"weekdays","customDays":null,"mode":"force",)"
        uR"("phoneOnly":false,"learningTopic":null,"remindBefore":true})"_s);
    const auto back = ScheduleTemplate::fromJson(shape.toJson());
    ASSERT_TRUE(back);
    // Comparing the JSON covers the stored fields; builtIn is not among them.
    EXPECT_EQ(back->toJson(), shape.toJson());

    const auto minimal = ScheduleTemplate::fromJson(json::parse(QByteArray(R"({"id":"t","emoji":"🧘"})")).value());
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->name, u"Template"_s);
    // With no iconKey present, the icon is derived from the emoji entry.
    EXPECT_EQ(minimal->iconKey, u"meditation"_s);
    EXPECT_EQ(minimal->tagline, QString());
    EXPECT_EQ(minimal->start, QTime(9, 0));
    EXPECT_EQ(minimal->end, QTime(11, 0));
    EXPECT_FALSE(minimal->builtIn);

    // Custom without a day list: the schedules it makes run every day.
    const auto custom = ScheduleTemplate::fromJson(json::parse(QByteArray(R"({"id":"t","repeat":"custom"})")).value());
    ASSERT_TRUE(custom);
    EXPECT_FALSE(custom->customDays);
    EXPECT_EQ(custom->toSchedule().activeDays(), VorezSchedule::allDays);

    // An id must be present and a string, and a field of the wrong JSON kind rejects the whole
    // entry instead of falling back to its default.
    for (const char *entry : {R"({"name":"x"})", R"({"id":1})", R"({"id":"t","remindBefore":"yes"})"})
        EXPECT_FALSE(ScheduleTemplate::fromJson(json::parse(QByteArray(entry)).value())) << entry;
}

TEST_F(ScheduleTemplatesTest, Icons)
{
    EXPECT_EQ(ScheduleIcons::keys(),
        QStringList({u"target"_s, u"brain"_s, u"book"_s, u"laptop"_s, u"work"_s, u"moon"_s, u"gym"_s, u"dinner"_s,
            u"salad"_s, u"graduation"_s, u"meditation"_s, u"pen"_s, u"leaf"_s, u"alarm"_s}));
    // Known keys pass through, certain emoji map to a key, and everything else, including no
    // value, becomes "target". The match is exact: "Alarm" with a capital is unknown, and an emoji
    // listed with its variation selector is not found without it.
    const std::pair<std::optional<QString>, QString> normalized[] = {
        {u"alarm"_s, u"alarm"_s},
        {u"work"_s, u"work"_s},
        {u"\u23F0"_s, u"alarm"_s},
        {u"\U0001F3CB\uFE0F"_s, u"gym"_s},
        {u"\U0001F3CB"_s, u"target"_s}, // without the variation selector
        {u"\u270D\uFE0F"_s, u"pen"_s},
        {u"\U0001F680"_s, u"target"_s},
        {u"Alarm"_s, u"target"_s},
        {std::nullopt, u"target"_s},
    };
    for (const auto &[value, key] : normalized)
        EXPECT_EQ(ScheduleIcons::normalize(value), key) << value.value_or(u"(none)"_s).toStdString();

    QSet<QChar> glyphs;
    for (const QString &key : ScheduleIcons::keys())
        glyphs.insert(ScheduleIcons::of(key));
    // A set drops duplicates, so a glyph shared by two keys would make it smaller than the 14 keys
    // listed above. Adding a key means changing this number too.
    EXPECT_EQ(glyphs.size(), 14) << "each key has its own glyph";
    EXPECT_EQ(ScheduleIcons::of(u"rocket"_s), ScheduleIcons::of(u"target"_s));
}
