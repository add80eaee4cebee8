// The whole road of a vorez session, end to end, on a private X display: the real program and the
// test back end, registration and onboarding through the screens, a look at the Schedule page's
// limit screens, the test's own program and one website picked on the Home page, the session
// started, the program stopped and the website refused through the address in the GNOME proxy
// setting. Screenshots of each step are saved in out/screenshots/ for a person to look at. Last,
// the session page's mini timer as the window manager sees it.
#include "await.h"
#include "journey_test.h"
#include "x11_pointer.h"
#include "x11_windows.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

const JourneyTest::Account account{
    QStringLiteral("Journey Tester"), QStringLiteral("journey@example.com"), QStringLiteral("Journey-Pass-42")};
const QString site = QStringLiteral("blocked-journey.example");

class VorezJourney : public JourneyTest
{
protected:
    VorezJourney()
        : JourneyTest(QStringLiteral("journey"))
    { }

    // The windows' state when an expectation about them fails.
    std::string windows()
    {
        return "windows: " + x11WindowTitles(world.display()).join(QStringLiteral(", ")).toStdString() + "; active: "
            + x11ActiveWindowTitle(world.display()).toStdString() + '\n' + world.programLog().right(4000).toStdString();
    }

    void openLimitScreens();
    void pickProgramAndSite();
    void startSessionWithOwnProgramInFront();
    void expectOwnProgramStopped();
    void expectSiteRefusedThroughProxySetting();
    void useMiniTimer();
};

// The Schedule page's limits rows lead to their screens, and each screen's back arrow leads back.
void VorezJourney::openLimitScreens()
{
    ASSERT_TRUE(ui().click(QStringLiteral("sidebar_item_schedule")).ok) << screen();
    const struct
    {
        QString row;
        QString shown;
        QString shot;
    } rows[] = {
        {QStringLiteral("schedule_limits_pause"), QStringLiteral("A moment before you scroll"),
            QStringLiteral("06a-pause-before-opening")},
        {QStringLiteral("schedule_limits_daily"), QStringLiteral("Limit my computer time"),
            QStringLiteral("06b-daily-limit")},
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(ui().click(row.row).ok) << screen();
        ASSERT_TRUE(shows(row.shown)) << screen();
        world.screenshot(row.shot);
        ASSERT_TRUE(ui().click(QStringLiteral("limit_page_back")).ok) << screen();
        ASSERT_TRUE(ui().waitUntilGone(row.shown)) << screen();
    }
    ASSERT_TRUE(ui().click(QStringLiteral("sidebar_item_home")).ok) << screen();
}

// The own program is in no category the grid suggests, so it is picked through the picker.
void VorezJourney::pickProgramAndSite()
{
    ASSERT_TRUE(ui().click(QStringLiteral("Add a program")).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("Search programs"))) << screen();
    ui().type(QStringLiteral("Search programs"), JourneyWorld::programName);
    ASSERT_TRUE(ui().check(JourneyWorld::programName).ok) << "the installed list did not replace the default one\n"
                                                          << screen();
    world.screenshot(QStringLiteral("07-program-picker"));
    ui().click(QStringLiteral("Done"));
    EXPECT_TRUE(shows(JourneyWorld::programName + QStringLiteral(", will be blocked"))) << screen();

    // The list starts with a few popular sites: the journey blocks exactly one.
    QStringList listed;
    const QRegularExpression remove(QStringLiteral("\"(Stop blocking [^\"]+)\""));
    for (auto it = remove.globalMatch(ui().listing()); it.hasNext();)
        listed.append(it.next().captured(1));
    listed.removeDuplicates();
    for (const QString &button : listed) {
        ui().click(button);
        ASSERT_TRUE(ui().waitUntilGone(button)) << screen();
    }

    ASSERT_TRUE(ui().click(QStringLiteral("Add site")).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("Block a website"))) << screen();
    ui().type(QStringLiteral("@focus"), site);
    ui().click(QStringLiteral("Add"));
    ASSERT_TRUE(shows(site)) << screen();
    world.screenshot(QStringLiteral("08-picked"));
}

// The own program is brought to the front before the session starts, so the first decision of
// the session meets it there; the start is pressed through the driver, which needs no focus.
void VorezJourney::startSessionWithOwnProgramInFront()
{
    const QString start = QStringLiteral("Block 1 program and 1 site for 25 min");
    ASSERT_TRUE(ui().click(start).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("Start session"))) << screen();
    world.screenshot(QStringLiteral("09-start-dialog"));

    ASSERT_TRUE(world.startOwnProgram());
    const QString own = JourneyWorld::programName;
    ASSERT_TRUE(waitUntil([&] { return x11WindowState(world.display(), own) == u"normal"; })) << windows();
    ASSERT_TRUE(world.activateOwnProgram());
    ASSERT_TRUE(waitUntil([&] { return x11ActiveWindowTitle(world.display()) == own; })) << windows();
    world.screenshot(QStringLiteral("10-own-program-in-front"));
    ASSERT_TRUE(ui().click(QStringLiteral("Start session")).ok) << screen();
}

// Minimised by the decision on the window in front, or ended by the process scan: either way it
// is out of the user's way, and the program's own window takes the front.
void VorezJourney::expectOwnProgramStopped()
{
    const QString own = JourneyWorld::programName;
    QProcess &process = world.ownProgram();
    EXPECT_TRUE(waitUntil([&] {
        return process.state() == QProcess::NotRunning || x11WindowState(world.display(), own) == u"iconic";
    })) << "the own program is still in use\n"
        << windows();
    const bool ended = process.state() == QProcess::NotRunning;
    RecordProperty("own_program", ended ? "ended by the process scan" : "minimised");
    std::printf("the own program was %s\n", ended ? "ended by the process scan" : "minimised");
    EXPECT_TRUE(waitUntil([&] { return x11ActiveWindowTitle(world.display()) == u"Stellwick"; })) << windows();
    EXPECT_TRUE(ui().waitUntilGone(QStringLiteral("Start a vorez session")))
        << "the Home page stayed in place of the running session\n"
        << screen();
    world.screenshot(QStringLiteral("11-own-program-stopped"));
    EXPECT_TRUE(shows(own + QStringLiteral(" is blocked"))) << "no block screen\n" << screen();
    world.screenshot(QStringLiteral("12-block-screen"));
    // Minimised or not, on Linux the process scan ends a program the session blocks.
    EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }))
        << "the process scan did not end the own program\n"
        << windows();
}

void VorezJourney::expectSiteRefusedThroughProxySetting()
{
    ASSERT_TRUE(waitUntil([&] { return world.proxySetting(QStringLiteral("mode")) == u"'auto'"; }))
        << "the GNOME proxy setting was not taken over\n"
        << windows();
    QString pac = world.proxySetting(QStringLiteral("autoconfig-url"));
    pac = pac.mid(1, pac.size() - 2);
    ASSERT_TRUE(pac.startsWith(u"http://127.0.0.1:4762") && pac.contains(u"/stellwick.pac")) << pac.toStdString();

    const JourneyWorld::Fetch script = world.curl({QStringLiteral("--noproxy"), QStringLiteral("*"), pac});
    ASSERT_EQ(script.exitCode, 0) << script.errors.toStdString();
    EXPECT_TRUE(script.output.contains(site.toUtf8())) << script.output.toStdString();
    const QRegularExpressionMatch proxy
        = QRegularExpression(QStringLiteral("PROXY (127\\.0\\.0\\.1:\\d+)")).match(QString::fromUtf8(script.output));
    ASSERT_TRUE(proxy.hasMatch()) << script.output.toStdString();
    const QString through = QStringLiteral("http://") + proxy.captured(1);

    const struct
    {
        QString address;
        bool refused;
    } cases[] = {
        {QStringLiteral("http://") + site + QStringLiteral("/page"), true},
        {QStringLiteral("https://www.") + site + u'/', true},
        {QStringLiteral("http://127.0.0.1:%1/health").arg(world.backendPort()), false},
    };
    for (const auto &request : cases) {
        const JourneyWorld::Fetch fetch
            = world.curl({QStringLiteral("--include"), QStringLiteral("--proxy"), through, request.address});
        const std::string what = request.address.toStdString() + ": " + fetch.output.left(400).toStdString() + ' '
            + fetch.errors.toStdString();
        const bool refused = fetch.output.startsWith("HTTP/1.1 403") || fetch.errors.contains("403");
        EXPECT_EQ(refused, request.refused) << what;
        if (!request.refused) {
            EXPECT_TRUE(fetch.output.startsWith("HTTP/1.1 200")) << what;
        } else if (request.address.startsWith(u"http:")) {
            EXPECT_TRUE(fetch.output.contains((site + QStringLiteral(" is blocked")).toUtf8())) << what;
        }
    }
}

// The window in the work area's bottom-right corner, 16 in; the pill after the wait (fired through
// the driver instead of waited out); the full timer as soon as the pointer is on it; and the whole
// window back on a double-click, with the thought typed before still in its field.
void VorezJourney::useMiniTimer()
{
    const QString title = QStringLiteral("Stellwick");
    const QString field = QStringLiteral("session_park_field");
    const QString thought = QStringLiteral("call the bank");
    ASSERT_TRUE(ui().click(QStringLiteral("block_back_to_work")).ok) << screen();
    ASSERT_TRUE(ui().waitUntilGone(QStringLiteral("block_back_to_work"))) << screen();
    ASSERT_TRUE(ui().type(field, thought).ok) << screen();
    ASSERT_TRUE(waitUntil([&] { return ui().text(field) == thought; })) << screen();
    // Away from the corner, so the timer's wait starts with the pointer outside it.
    x11MovePointer(world.display(), {10, 10});

    const QRect area = x11WorkArea(world.display());
    QRect seen;
    const auto settlesInCorner = [&](QSize size) {
        const QRect corner(
            QPoint(area.x() + area.width() - 16 - size.width(), area.y() + area.height() - 16 - size.height()), size);
        return waitUntil([&] { return (seen = x11WindowRect(world.display(), title)) == corner; });
    };
    const auto where = [&] {
        return QStringLiteral("window at %1,%2 %3x%4 in the work area %5,%6 %7x%8")
            .arg(seen.x())
            .arg(seen.y())
            .arg(seen.width())
            .arg(seen.height())
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height())
            .toStdString();
    };

    ASSERT_TRUE(ui().click(QStringLiteral("Mini timer")).ok) << screen();
    ASSERT_TRUE(settlesInCorner({380, 88})) << where() << '\n' << windows();
    world.screenshot(QStringLiteral("13-mini-timer"));

    ASSERT_TRUE(ui().send({QStringLiteral("fire"), QStringLiteral("mini_timer_collapse")}).ok) << screen();
    ASSERT_TRUE(settlesInCorner({124, 44})) << where();
    world.screenshot(QStringLiteral("14-mini-timer-pill"));

    x11MovePointer(world.display(), seen.center());
    ASSERT_TRUE(settlesInCorner({380, 88})) << where();

    x11DoubleClick(world.display(), seen.center());
    EXPECT_TRUE(waitUntil([&] {
        seen = x11WindowRect(world.display(), title);
        return seen.width() > 380 && seen.height() > 88;
    })) << where();
    ASSERT_TRUE(shows(field)) << screen();
    EXPECT_EQ(ui().text(field), thought);
    world.screenshot(QStringLiteral("15-back-from-mini-timer"));
}

TEST_F(VorezJourney, FromRegistrationToABlockedProgramAndSite)
{
    ASSERT_EQ(world.startBackend(), QString());
    ASSERT_EQ(world.startProgram(), QString());
    registerAndVerify(account);
    if (HasFatalFailure())
        return;
    onboard(account.name);
    if (HasFatalFailure())
        return;
    openLimitScreens();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(shows(QStringLiteral("Start a vorez session"))) << screen();
    world.screenshot(QStringLiteral("06-home"));
    pickProgramAndSite();
    if (HasFatalFailure())
        return;
    startSessionWithOwnProgramInFront();
    if (HasFatalFailure())
        return;
    expectOwnProgramStopped();
    expectSiteRefusedThroughProxySetting();
    useMiniTimer();

    const std::optional<int> exit = world.stopProgram();
    ASSERT_TRUE(exit.has_value()) << "the program did not end on the quit signal";
    EXPECT_EQ(*exit, 0) << windows();
}

} // namespace
