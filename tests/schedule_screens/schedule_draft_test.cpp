/*
 * Checks ScheduleDraft, the form of a schedule that the editor changes. from() fills it from a
 * record, validate() returns the message of the first rule it breaks, the label methods put its
 * times and date into words, and applyTo() writes it over a base record. The validation cases are
 * copies of one draft that passes, with a few fields changed.
 */
#include "schedule_screens_fixture.h"
#include "widgets/schedule_editor/schedule_draft.h"

using namespace Qt::StringLiterals;

class ScheduleDraftTest : public ScheduleScreensTest
{
protected:
    static ScheduleDraft valid()
    {
        ScheduleDraft draft = ScheduleDraft::from(window(u"Focus"_s, QTime(9, 0), QTime(11, 0)));
        return draft;
    }
};

TEST_F(ScheduleDraftTest, ValidationInOrder)
{
    const QDateTime now = at(2025, 3, 3, 8, 15);
    ScheduleDraft blank = valid();
    blank.name = u"   "_s;
    blank.end = blank.start; // a later rule fails too: the name comes first
    ScheduleDraft sameTimes = valid();
    sameTimes.end = sameTimes.start;
    ScheduleDraft noDays = valid();
    noDays.repeat = ScheduleRepeat::custom;
    noDays.customDays = {};
    ScheduleDraft noDate = valid();
    noDate.repeat = ScheduleRepeat::once;
    ScheduleDraft passed = noDate;
    passed.onceDate = QDate(2025, 3, 3);
    // One minute before now fails, and one minute after it, in ahead, passes.
    passed.start = QTime(8, 14);
    ScheduleDraft ahead = passed;
    ahead.start = QTime(8, 16);
    ScheduleDraft noApps = valid();
    noApps.useDistractionList = false;
    ScheduleDraft phoneOnly = noApps;
    // phoneOnly lifts the need for a chosen app or the distraction list.
    phoneOnly.phoneOnly = true;
    // 02:30 on 30 March does not exist in Berlin: the date still counts as ahead, not invalid.
    ScheduleDraft springGap = noDate;
    springGap.onceDate = QDate(2025, 3, 30);
    springGap.start = QTime(2, 30);
    const std::pair<ScheduleDraft, QString> cases[] = {
        {blank, u"Give the schedule a name."_s},
        {sameTimes, u"Start and end cannot be the same time."_s},
        {noDays, u"Pick at least one day."_s},
        {noDate, u"Pick a date."_s},
        {passed, u"That date and time have already passed."_s},
        {ahead, QString()},
        {noApps, u"Choose at least one app, or use your distraction list."_s},
        {phoneOnly, QString()},
        {springGap, QString()},
        {valid(), QString()},
    };
    // validate() returns no value for a draft that passes; mapping that to an empty string lets
    // good and bad drafts share one table.
    for (const auto &[draft, message] : cases)
        EXPECT_EQ(draft.validate(now).value_or(QString()), message) << message.toStdString();
}

TEST_F(ScheduleDraftTest, DurationLines)
{
    // An end earlier than the start belongs to the next day: 22:00 to 7:00 is 2 + 7 = 9 hours, and
    // 22:00 to 0:00 is 2. Equal times do not count as a full day but give the error text.
    const struct
    {
        QTime start, end;
        QString line;
    } cases[] = {
        {QTime(9, 0), QTime(10, 30), u"1h 30m locked"_s},
        {QTime(22, 0), QTime(7, 0), u"9h 0m locked \u2022 ends the next day"_s},
        {QTime(9, 0), QTime(9, 45), u"45m locked"_s},
        {QTime(22, 0), QTime(0, 0), u"2h 0m locked \u2022 ends the next day"_s},
        {QTime(9, 0), QTime(9, 0), u"Start and end cannot be the same time. Pick a different end time."_s},
    };
    for (const auto &c : cases) {
        ScheduleDraft draft = valid();
        draft.start = c.start;
        draft.end = c.end;
        EXPECT_EQ(draft.durationLine(), c.line);
    }
    ScheduleDraft once = valid();
    EXPECT_EQ(once.onceDateLabel(), u"Pick a date"_s);
    once.onceDate = QDate(2025, 3, 5);
    // The day comes before the month: 5 March 2025 is a Wednesday.
    EXPECT_EQ(once.onceDateLabel(), u"Wed, 5/3/2025"_s);
}

TEST_F(ScheduleDraftTest, RecordKeepsOnlyWhatTheRepeatUses)
{
    VorezSchedule base = window(u"id1"_s, QTime(9, 0), QTime(11, 0), ScheduleRepeat::custom);
    base.customDays = {true, false, true, false, false, false, false};
    base.onceDate = at(2025, 3, 5, 0, 0);
    base.lastFiredAt = 42;
    base.templateId = u"tpl"_s;
    base.useDistractionList = false;
    base.blockedPackages = {u"a.exe"_s};
    base.mode = VorezMode::normal;

    ScheduleDraft draft = ScheduleDraft::from(base);
    draft.name = u"  Deep  "_s;
    draft.repeat = ScheduleRepeat::weekdays;
    draft.useDistractionList = true;
    // The second argument decides isEnabled. The id, template, creation time and last run come
    // through from base unchanged.
    const VorezSchedule saved = draft.applyTo(base, false);
    EXPECT_EQ(saved.name, u"Deep"_s);
    EXPECT_EQ(saved.repeat, ScheduleRepeat::weekdays);
    // The custom days survive although weekdays does not use them, while the date is dropped, and
    // so is the app list once the distraction list is on.
    EXPECT_EQ(saved.customDays, base.customDays);
    EXPECT_FALSE(saved.onceDate.has_value());
    EXPECT_TRUE(saved.blockedPackages.isEmpty());
    EXPECT_FALSE(saved.isEnabled);
    EXPECT_EQ(saved.id, base.id);
    EXPECT_EQ(saved.templateId, base.templateId);
    EXPECT_EQ(saved.lastFiredAt, base.lastFiredAt);
    EXPECT_EQ(saved.createdAt, base.createdAt);
    EXPECT_EQ(saved.mode, VorezMode::normal);

    draft.repeat = ScheduleRepeat::once;
    draft.phoneOnly = true;
    // The date is back because the first applyTo() left it out of the saved record only; the draft
    // still holds the one read from base. With phoneOnly also set, the mode comes out as force
    // although base has normal.
    const VorezSchedule once = draft.applyTo(base, true);
    ASSERT_TRUE(once.onceDate.has_value());
    EXPECT_EQ(once.onceDate->date(), QDate(2025, 3, 5));
    EXPECT_EQ(once.mode, VorezMode::force);
}
