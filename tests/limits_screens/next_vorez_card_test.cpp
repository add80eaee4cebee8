/*
 * Checks what the next session card says and that a click on it runs its callback. Schedules are
 * added through the controller's service, and the card turns them into a title and subtitle
 * measured against the test clock. The clock is set before the state opens, and the card is
 * created after that, because its parent is the navigator's first page.
 */
#include "limits_fixture.h"
#include "local_time_zone.h"
#include "services/vorez_schedule_service.h"
#include "widgets/blocking/next_vorez_card.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NextVorezCardTest : public LimitsFixture
{
protected:
    // The id doubles as the name, so a title shows which schedule was chosen.
    static VorezSchedule schedule(const QString &id, QTime start, QTime end, bool enabled = true)
    {
        VorezSchedule made;
        made.id = id;
        made.name = id;
        made.start = start;
        made.end = end;
        made.repeat = ScheduleRepeat::daily;
        made.isEnabled = enabled;
        return made;
    }
    static void add(const VorezSchedule &made) { awaitOrFail(controller().scheduleService().add(made)); }
    NextVorezCard *card()
    {
        auto *made = new NextVorezCard(controller(),
            {.card = [] { return QColor(Qt::black); },
                .border = [] { return QColor(Qt::gray); },
                .title = [] { return QColor(Qt::white); },
                .muted = [] { return QColor(Qt::gray); }},
            [this] { ++taps; });
        made->setParent(navigator->routes().first()->content());
        made->show();
        return made;
    }
    int taps = 0;
};

TEST_F(NextVorezCardTest, InvitesWithoutAnEnabledSchedule)
{
    open({});
    NextVorezCard *shown = card();
    EXPECT_EQ(shown->title(), u"Set a vorez alarm"_s);
    EXPECT_EQ(shown->subtitle(), u"Sessions that start by themselves, every day or on a date you pick."_s);

    add(schedule(u"Morning"_s, QTime(9, 0), QTime(10, 0), false));
    // The card was built before this schedule was added, so it is told to read the list again.
    shown->refresh();
    EXPECT_EQ(shown->title(), u"Set a vorez alarm"_s);
    EXPECT_EQ(shown->subtitle(), u"All schedules are off. Tap to turn one on."_s);

    QTest::mouseClick(shown, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(NextVorezCardTest, NamesTheNextRunWithItsDayTimeAndLength)
{
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(8, 15)));
    open({});
    add(schedule(u"Deep work"_s, QTime(9, 0), QTime(10, 0)));
    NextVorezCard *shown = card();
    EXPECT_EQ(shown->title(), u"Next: Deep work"_s);
    // From 8:15 to 9:00 is 45 minutes, and the run itself lasts from 9:00 to 10:00.
    EXPECT_EQ(shown->subtitle(), u"Today 9:00 AM \u2022 in 45m \u2022 60 min"_s);
}

TEST_F(NextVorezCardTest, CountsCalendarDaysAcrossTheSpringChange)
{
    // In Berlin 2025-03-30 has 23 hours; a run on the Monday after is still "Tomorrow".
    const LocalTimeZone berlin("Europe/Berlin");
    // At 10:00 the clocks have already gone forward, so the run is a plain 23 hours away. The two
    // midnights are also just 23 hours apart, and dividing that by 24 would give 0 days and the
    // wrong day name.
    clock->set(QDateTime(QDate(2025, 3, 30), QTime(10, 0)));
    open({});
    add(schedule(u"Monday"_s, QTime(9, 0), QTime(9, 30)));
    NextVorezCard *shown = card();
    EXPECT_EQ(shown->subtitle(), u"Tomorrow 9:00 AM \u2022 in 23h \u2022 30 min"_s);
}

} // namespace
