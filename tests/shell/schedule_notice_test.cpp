/*
 * Checks the notice shown when a schedule starts, first as a plain function of schedule, program
 * names and end time, then through the shell. There the test puts a ScheduleStart into the
 * controller's scheduleStarted value; the shell reacts to it, sends a notify call to the host if
 * the program is in the background, and clears the value in either case. The lifecycle state and
 * the clock format are shared by the whole process, so the fixture puts them back after each test.
 */
#include "app_lifecycle.h"
#include "local_time_zone.h"
#include "models/vorez_schedule.h"
#include "platform/clock_format.h"
#include "screens/main_shell.h"
#include "screens/schedule_started_notice.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

VorezSchedule namedSchedule(const QString &name, bool phoneOnly = false)
{
    VorezSchedule schedule;
    schedule.id = u"s1"_s;
    schedule.name = name;
    schedule.phoneOnly = phoneOnly;
    return schedule;
}

TEST(ScheduleStartedNotice, BodiesByCountAndTitlesByName)
{
    const QString until = u"5:00 PM"_s;
    // Up to three programs are all named. From four on, the first two are named and the rest
    // counted, so five programs give "Slack, Discord and 3 more".
    const struct
    {
        QStringList programs;
        const char16_t *body;
    } bodies[] = {
        {{}, u"Websites are blocked until 5:00 PM."},
        {{u"Slack"_s}, u"Slack is blocked until 5:00 PM."},
        {{u"Slack"_s, u"Discord"_s}, u"Slack and Discord are blocked until 5:00 PM."},
        {{u"Slack"_s, u"Discord"_s, u"Steam"_s}, u"Slack, Discord and Steam are blocked until 5:00 PM."},
        {{u"Slack"_s, u"Discord"_s, u"Steam"_s, u"Spotify"_s}, u"Slack, Discord and 2 more are blocked until 5:00 PM."},
        {{u"Slack"_s, u"Discord"_s, u"Steam"_s, u"Spotify"_s, u"Telegram"_s},
            u"Slack, Discord and 3 more are blocked until 5:00 PM."},
    };
    for (const auto &c : bodies) {
        EXPECT_EQ(scheduleStartedNotice(namedSchedule(u"Deep work"_s), c.programs, until),
            (ScheduleStartedNotice{u"Deep work started"_s, QString::fromUtf16(c.body)}))
            << c.programs.join(u',').toStdString();
    }
    // For a phone-only schedule the program list is ignored: Slack is passed in but does not
    // appear in the body.
    EXPECT_EQ(scheduleStartedNotice(namedSchedule(u"Phone"_s, true), {u"Slack"_s}, until).body,
        u"Everything but Stellwick is blocked until 5:00 PM."_s);

    const std::pair<const char16_t *, const char16_t *> titles[] = {
        {u"  Deep work \t", u"Deep work started"},
        {u"", u"Your schedule started"},
        {u"  \n ", u"Your schedule started"},
    };
    for (const auto &[name, title] : titles)
        EXPECT_EQ(
            scheduleStartedNotice(namedSchedule(QString::fromUtf16(name)), {}, until).title, QString::fromUtf16(title));
}

class ScheduleNoticeShellTest : public ShellFixture
{
protected:
    void TearDown() override
    {
        // Both are singletons that outlive the fixture. Left inactive or on the 24-hour clock,
        // they would change what later tests see.
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        ClockFormat::resetForTests();
        ShellFixture::TearDown();
    }
    void started(const QDateTime &end, const VorezSchedule &schedule)
    {
        // Setting the value is what triggers the shell, and the drain lets it finish, so callers
        // can read the result at once.
        controller().scheduleStarted().setValue(VorezController::ScheduleStart{end, schedule});
        drain();
    }
    static VorezSchedule blocking(const QString &name, const QStringList &packages)
    {
        VorezSchedule schedule = namedSchedule(name);
        schedule.useDistractionList = false;
        schedule.blockedPackages = packages;
        return schedule;
    }
};

TEST_F(ScheduleNoticeShellTest, InTheBackgroundTheNoticeNamesTheProgramsAndTheLocalEnd)
{
    const LocalTimeZone berlin("Europe/Berlin");
    startSignedIn();
    ShellFixture::showShell();
    drain();
    AppLifecycle::instance().setState(AppLifecycleState::inactive);
    // 15:00 UTC is 17:00 in Berlin, the day after the clocks went forward.
    const QDateTime end(QDate(2025, 3, 31), QTime(15, 0), Qt::UTC);
    // The name is trimmed for the title, and the package names turn into display names. The next
    // call has neither a schedule name nor a known package, so it gets the general title and the
    // raw package name.
    started(end, blocking(u" Deep work "_s, {u"slack"_s, u"discord"_s}));
    EXPECT_FALSE(controller().scheduleStarted().value());
    started(end, blocking(u""_s, {u"mystery-tool"_s}));
    ClockFormat::instance().setUses24Hour(true);
    // 23:30 UTC plus one hour is 00:30 on the next day, so this end crosses midnight as well as
    // using the 24-hour form.
    started(QDateTime(QDate(2025, 3, 29), QTime(23, 30), Qt::UTC), blocking(u"Night"_s, {}));

    const QList<MethodCall> notices = uiHost->callsOf(u"notify"_s);
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices[0].arguments[u"title"].asString(), u"Deep work started"_s);
    EXPECT_EQ(notices[0].arguments[u"body"].asString(), u"Slack and Discord are blocked until 5:00 PM."_s);
    EXPECT_EQ(notices[1].arguments[u"title"].asString(), u"Your schedule started"_s);
    EXPECT_EQ(notices[1].arguments[u"body"].asString(), u"mystery-tool is blocked until 5:00 PM."_s);
    // Before the change Berlin was an hour ahead of UTC.
    EXPECT_EQ(notices[2].arguments[u"body"].asString(), u"Websites are blocked until 00:30."_s);
}

TEST_F(ScheduleNoticeShellTest, WithTheProgramInFrontNothingShowsButTheValueIsCleared)
{
    startSignedIn();
    ShellFixture::showShell();
    drain();
    started(QDateTime(QDate(2025, 3, 3), QTime(17, 0)), blocking(u"Deep work"_s, {u"slack"_s}));
    EXPECT_FALSE(controller().scheduleStarted().value());
    EXPECT_TRUE(uiHost->callsOf(u"notify"_s).isEmpty());
}

} // namespace
