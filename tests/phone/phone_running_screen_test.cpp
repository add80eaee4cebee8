/*
 * Puts the real shell through running sessions at phone size and checks what the Home tab shows:
 * the countdown ring and its label, the unlock dots and pill, the exit banner or the lock notice,
 * and the way out through a puzzle. A shell test first shows the shell, then starts a session on
 * the state object and waits, so that the screen has taken the change before it is read. Time
 * moves by hand, by advancing the manual clock and ticking the session. The last test calls the
 * ring's rules directly and needs no shell.
 */
#include "games/views/micro_challenge/micro_challenge_run.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "micro_challenge_solving.h"
#include "phone_running_fixture.h"
#include "ring_surroundings.h"
#include "screens/allowed_apps/allowed_apps_screen.h"
#include "screens/home/home_screen.h"
#include "screens/main_shell.h"
#include "screens/notes/capture_thought_card.h"
#include "screens/session/active_vorez_screen.h"
#include "screens/session/next_unlock_pill.h"
#include "screens/session/phone_session_ring.h"
#include "screens/session/running_session_rules.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"

#include <cmath>
#include <numbers>
#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 phoneMinuteMs = 60'000;

// The helpers look widgets up again on each call, so they answer for the screen as it is now.
// Tests that keep an earlier pointer do so to prove that nothing was rebuilt.
class PhoneRunningScreenTest : public PhoneRunningFixture
{
protected:
    ActiveVorezScreen *screen() const { return find<ActiveVorezScreen>(); }
    // Asks for the current page of the Home stack, because a running screen that merely exists in
    // the stack would not prove that the user sees it. A missing stack counts as not shown.
    bool runningShown() const
    {
        auto *home = find<QStackedWidget>(u"shell_page_home"_s);
        return home && qobject_cast<ActiveVorezScreen *>(home->currentWidget());
    }
    // The clock has to move before the tick, since the tick brings the session up to the time it
    // finds. The wait then lets the widgets take the new state before a test reads them.
    void pass(qint64 ms)
    {
        clock->advance(ms);
        controller().tickSessionForTests();
        waitForChange();
    }
    // Visibility is measured up to the running screen, so hidden parents below it count but the
    // window's own state does not. False covers both a hidden widget and one that was never made.
    bool shown(const QString &key) const
    {
        QWidget *widget = find(key);
        return widget && widget->isVisibleTo(screen());
    }
};

TEST_F(PhoneRunningScreenTest, TheHomeTabShowsTheRingWhileASessionRuns)
{
    MainShell *shell = showPhoneShell();
    EXPECT_FALSE(runningShown());
    startSession({phoneInstagram, phoneYouTube}, 60);
    waitForChange();
    ASSERT_TRUE(runningShown());
    ActiveVorezScreen *running = screen();
    // No time has passed on the manual clock, so the full hour is still there and the arc is
    // whole.
    EXPECT_EQ(running->countdown(), u"1:00:00"_s);
    EXPECT_EQ(running->countdownSize(), 42);
    EXPECT_EQ(running->ringLabel(), u"remaining"_s);
    EXPECT_DOUBLE_EQ(running->arcShare(), 1.0);
    EXPECT_FALSE(shown(u"next_unlock_pill"_s));
    // Both apps unlock with the session, so neither has a time of its own to mark.
    EXPECT_TRUE(running->findChildren<QWidget *>(QRegularExpression(u"^unlock_dot_"_s)).isEmpty());
    EXPECT_TRUE(shown(u"active_vorez_exit_banner"_s));
    EXPECT_FALSE(shown(u"strict_lock_notice"_s));
    ASSERT_EQ(running->findChildren<CaptureThoughtCard *>().size(), 1);
    const CaptureThoughtCard *capture = running->findChild<CaptureThoughtCard *>();

    // Each second refreshes in place: the larger digits from 59:59, and no new widgets.
    const qsizetype widgets = running->findChildren<QWidget *>().size();
    pass(1000);
    EXPECT_EQ(running->countdown(), u"59:59"_s);
    EXPECT_EQ(running->countdownSize(), 48);
    // The count alone would miss a rebuild that made as many new widgets as it removed, so the
    // card and the screen are compared by pointer as well.
    EXPECT_EQ(running->findChildren<QWidget *>().size(), widgets);
    EXPECT_EQ(running->findChild<CaptureThoughtCard *>(), capture) << "the same session keeps its card";
    EXPECT_EQ(screen(), running);
    saveScreenshot(*navigator, u"phone_running_screen_dark"_s);
    AppColors::setDark(false);
    settle();
    saveScreenshot(*navigator, u"phone_running_screen_light"_s);

    find<QAbstractButton>(u"start_brain_drills"_s)->click();
    settle();
    EXPECT_EQ(shell->tab(), MainShell::vorez);
    EXPECT_EQ(shell->vorezSubTab().value(), 0);
}

// Around the ring, inside its square, the screen's own background shows, in both themes and after
// the ring has repainted only around its arc's end.
TEST_F(PhoneRunningScreenTest, TheRingLiesOnTheScreensBackground)
{
    showPhoneShell();
    startSession({phoneInstagram}, 120);
    waitForChange();
    ASSERT_NE(screen(), nullptr);
    auto *ring = screen()->findChild<PhoneSessionRing *>(u"active_vorez_ring"_s);
    ASSERT_NE(ring, nullptr);
    // Distance from the ring's centre to the outer edge of its arc: half the side, less the inset,
    // plus half the stroke, because the stroke lies half outside its centre line.
    const double reach = RunningSessionRules::ringSide / 2.0 - ring->painter().inset + ring->painter().strokeWidth / 2;
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        settle();
        // A list of exactly one colour means that nothing but the page background was found there.
        EXPECT_EQ(coloursAroundRing(*screen(), *ring, reach), QList<QRgb>{Desk::pageBackground().rgba()}) << dark;
        // Five seconds move the arc's end a little, so the second check sees the ring after a
        // small repaint instead of a full one after the theme change.
        pass(5000);
        EXPECT_EQ(coloursAroundRing(*screen(), *ring, reach), QList<QRgb>{Desk::pageBackground().rgba()}) << dark;
    }
}

TEST_F(PhoneRunningScreenTest, AppsWithTheirOwnTimesGetDotsAndTheNextUnlock)
{
    showPhoneShell();
    startSession({phoneInstagram}, 60);
    // The manual clock stands still between these calls, so all times count from 16:00: YouTube
    // unlocks at 16:20, TikTok at 16:30 and Instagram with the session at 17:00. The pill
    // therefore has to name YouTube.
    ASSERT_TRUE(awaitOrFail(controller().addAppsToSession({phoneYouTube}, 20)));
    ASSERT_TRUE(awaitOrFail(controller().addAppsToSession({phoneTikTok}, 30)));
    waitForChange();
    ActiveVorezScreen *running = screen();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->ringLabel(), u"until all apps unlock"_s);
    auto *pill = find<NextUnlockPill>(u"next_unlock_pill"_s);
    EXPECT_TRUE(pill->isVisibleTo(running));
    EXPECT_EQ(pill->text(), u"Next unlock: YouTube 20:00"_s);
    QWidget *early = find(u"unlock_dot_"_s + phoneYouTube);
    ASSERT_NE(early, nullptr);
    EXPECT_NE(find(u"unlock_dot_"_s + phoneTikTok), nullptr);
    EXPECT_EQ(find(u"unlock_dot_"_s + phoneInstagram), nullptr) << "an app that unlocks with the session has none";
    // 40 of 60 minutes before the end: two thirds of the way round, clockwise from the top.
    EXPECT_EQ(early->pos(),
        QPoint(qRound(110 + 106 * std::sin(4 * std::numbers::pi / 3) - 7),
            qRound(110 - 106 * std::cos(4 * std::numbers::pi / 3) - 7)));

    saveScreenshot(*navigator, u"phone_running_per_app_dark"_s);
    AppColors::setDark(false);
    settle();
    saveScreenshot(*navigator, u"phone_running_per_app_light"_s);
    AppColors::setDark(true);
    settle();
    pass(1000);
    EXPECT_EQ(pill->text(), u"Next unlock: YouTube 19:59"_s) << "the pill follows each second";
    EXPECT_EQ(find<NextUnlockPill>(u"next_unlock_pill"_s), pill);

    // With the second already passed this is 31:01 into the session, beyond both the 20 and the 30
    // minute unlock. Instagram is the one app still locked.
    pass(31 * phoneMinuteMs);
    EXPECT_EQ(running->ringLabel(), u"until Instagram unlocks"_s);
    EXPECT_FALSE(pill->isVisibleTo(running)) << "one locked app has no next unlock";
    // A dot marks a place on the session's whole span, so it stays after its app has unlocked.
    EXPECT_TRUE(find(u"unlock_dot_"_s + phoneYouTube)->isVisibleTo(running));
}

TEST_F(PhoneRunningScreenTest, ABlockAllSessionShowsNoPerAppViewAndLinksItsAllowedApps)
{
    showPhoneShell();
    awaitOrFail(controller().startPhoneOnlyMode(45));
    waitForChange();
    ASSERT_TRUE(runningShown());
    EXPECT_EQ(screen()->ringLabel(), u"remaining"_s);
    EXPECT_FALSE(shown(u"next_unlock_pill"_s));
    // The link is pressed on the running screen, and the page it opens lies above the shell, which
    // is why the top route is read next.
    find<QAbstractButton>(u"phone_only_session_view"_s)->click();
    settle();
    EXPECT_NE(qobject_cast<AllowedAppsScreen *>(topContent()), nullptr);
}

TEST_F(PhoneRunningScreenTest, AStrictSessionShowsTheLockNoticeInsteadOfTheExit)
{
    showPhoneShell();
    startSession({phoneInstagram}, 90, VorezMode::force);
    waitForChange();
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(shown(u"active_vorez_exit_banner"_s));
    EXPECT_TRUE(shown(u"strict_lock_notice"_s));
    // The expected time is formatted from the session's own end, so the test follows the start
    // time and length set above.
    EXPECT_EQ(find<QLabel>(u"strict_lock_text"_s)->text(),
        u"Strict mode \u2013 locked until "_s + deskClock(controller().activeSession()->expiresAt));
}

TEST_F(PhoneRunningScreenTest, TheExitTakesTheDialogAndASolvedPuzzle)
{
    MainShell *shell = showPhoneShell();
    startSession({phoneInstagram}, 30);
    waitForChange();
    ASSERT_TRUE(runningShown());
    // Expects the banner to be on screen, so it works only while a session that can be left is
    // running.
    const auto openDialog = [this] {
        find<QAbstractButton>(u"active_vorez_exit_banner"_s)->click();
        settle();
        EXPECT_EQ(topContent()->objectName(), u"emergency_exit_dialog"_s);
    };
    // Goes through the dialog each time, since the puzzle is reached from there. The result is
    // null when another page came up, which the callers assert on before using it.
    const auto openPuzzle = [&]() -> MicroChallengeScreen * {
        openDialog();
        find<QAbstractButton>(u"emergency_exit_solve"_s)->click();
        settle();
        return qobject_cast<MicroChallengeScreen *>(topContent());
    };
    // The label is copied before the click, because closing the page may delete the button while
    // the wait runs deferred deletions. The puzzle pointer must not be used after this call
    // either.
    const auto leavePuzzle = [this](MicroChallengeScreen *puzzle) {
        auto *close = puzzle->findChild<QAbstractButton *>(u"micro_result_close"_s);
        const QString label = close->text();
        close->click();
        waitForChange();
        return label;
    };

    openDialog();
    find<QAbstractButton>(u"emergency_exit_stay"_s)->click();
    settle();
    // One route left means that the dialog is gone and only the shell remains.
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_TRUE(controller().isSessionActive());

    // Two right answers are not enough here: the exit asks for three.
    MicroChallengeScreen *failed = openPuzzle();
    ASSERT_NE(failed, nullptr);
    solveMicroChallenge(failed->run(), 2);
    EXPECT_EQ(leavePuzzle(failed), u"Back to Vorez"_s);
    EXPECT_TRUE(controller().isSessionActive()) << "an unsolved puzzle ends nothing";

    MicroChallengeScreen *solved = openPuzzle();
    ASSERT_NE(solved, nullptr);
    solveMicroChallenge(solved->run(), 3);
    EXPECT_EQ(leavePuzzle(solved), u"End Session (-50 XP)"_s);
    EXPECT_FALSE(controller().activeSession().has_value());
    // Asserted, not just expected, because first() on an empty list is undefined.
    ASSERT_FALSE(controller().stats().sessionHistory.isEmpty());
    EXPECT_FALSE(controller().stats().sessionHistory.first().completed);
    EXPECT_FALSE(phone->callsOf(u"clearBlockedSession"_s).isEmpty()) << "the apps are let go";
    const QList<BackendRequest> completions = backend->requestsTo(u"/api/sessions/complete"_s);
    ASSERT_EQ(completions.size(), 1);
    // The fallbacks are the opposite of what is expected here and in the next check, so a field
    // left out of the request fails the test too.
    EXPECT_FALSE(completions.first().json().value("isCompleted", true));
    EXPECT_TRUE(completions.first().json().value("emergencyExit", false)) << "reported as cut short";
    EXPECT_FALSE(runningShown());
    EXPECT_EQ(shell->tab(), MainShell::home);
    const QList<BackendRequest> logs = backend->requestsTo(u"/api/brain/log"_s);
    // One run gave two right answers and the other three; the failed one is logged although it
    // ended nothing.
    ASSERT_EQ(logs.size(), 2) << "both runs are recorded";
    for (const BackendRequest &log : logs)
        EXPECT_EQ(log.json()["metrics"].value("source", ""), "session_exit");
}

// Works on plain values with the session starting at 0, so the expiry times below are also offsets
// into its span.
TEST(RunningSessionRules, RingLabelAndDots)
{
    VorezSession session;
    session.startedAt = 0;
    session.expiresAt = 60 * phoneMinuteMs;
    EXPECT_EQ(RunningSessionRules::countdownSize(u"59:59"_s), 48);
    EXPECT_EQ(RunningSessionRules::countdownSize(u"1:00:00"_s), 42);
    EXPECT_TRUE(RunningSessionRules::unlockDots({}, {}).isEmpty()) << "an empty span has no dots";
    const SessionApp quarter{u"q"_s, std::nullopt, 0, 45 * phoneMinuteMs};
    const SessionApp whole{u"w"_s, std::nullopt, 0, 60 * phoneMinuteMs};
    // The first app ends 45 minutes into the 60 and gets a dot. The second ends with the session
    // and gets none, which leaves one.
    const QList<RunningSessionRules::UnlockDot> dots = RunningSessionRules::unlockDots(session, {quarter, whole});
    ASSERT_EQ(dots.size(), 1);
    // A quarter of the span before the end: at 3 o'clock.
    EXPECT_NEAR(dots[0].topLeft.x(), 110 + 106 - 7, 1e-9);
    EXPECT_NEAR(dots[0].topLeft.y(), 110 - 7, 1e-9);
    // Without a session the text keeps its opening words and simply has no time after them.
    EXPECT_EQ(RunningSessionRules::strictLockText(nullptr), u"Strict mode \u2013 locked until "_s);
    EXPECT_EQ(RunningSessionRules::ringLabel({quarter, whole}, false), u"remaining"_s);
}

} // namespace
