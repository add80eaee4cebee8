/*
 * Checks the phone's block screen: how it opens when the platform reports a blocked app, what it
 * offers, and what each way out does. In most tests the event comes in through the platform
 * channel and the screen opens over the shell; a tap or the back key closes it, and the test then
 * looks at the actions logged to the backend, the selected tab and the cleared event. Request
 * lists are emptied after the session starts, so that the words compared belong to one
 * interception. The last test builds the layout by itself, without shell or session.
 */
#include "data/block_quotes.h"
#include "models/format_countdown.h"
#include "phone_running_fixture.h"
#include "screens/block/block_screen_desktop.h"
#include "screens/block/block_screen_phone.h"
#include "screens/block/blocked_interceptor_screen.h"
#include "screens/main_shell.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"

#include <QAbstractButton>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class PhoneBlockScreenTest : public PhoneRunningFixture
{
protected:
    void intercept(const QString &package, const QString &name)
    {
        // Raises the call as the platform would, so the whole way from the channel to the screen
        // is covered. The pause after it lets the page open before a test looks for it.
        phone->raise(u"onBlockedAppLaunched"_s, EncodableMap{{u"package"_s, package}, {u"name"_s, name}});
        waitForChange();
    }
    QString text(const QString &key) const
    {
        auto *label = find<QLabel>(key);
        // A missing label gives a marker with its key instead of a null access, so the failed
        // comparison says which label was not there.
        return label ? label->text() : u"<none: "_s + key + u'>';
    }
    void tap(const QString &key)
    {
        auto *button = find<QAbstractButton>(key);
        // This ends only the helper. The test goes on, and its later checks fail as well if the
        // button was missing.
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        waitForChange();
    }
    QStringList reportedActions() const
    {
        QStringList words;
        // The words keep the order of the requests. A request without the field adds an empty
        // word, so it still shows up in a comparison of the whole list.
        for (const BackendRequest &request : backend->requestsTo(u"/api/interceptions/log"_s))
            words.append(QString::fromStdString(request.json().value("actionTaken", "")));
        return words;
    }
    BlockedInterceptorScreen *blockScreen() const { return find<BlockedInterceptorScreen>(); }
};

TEST_F(PhoneBlockScreenTest, AnInterceptionOpensThePhoneLayoutAndThePassLetsTheAppThrough)
{
    MainShell *shell = showPhoneShell();
    startSession({phoneInstagram, phoneYouTube}, 60);
    // Ten of the sixty minutes pass here, which is where "50:00 remaining" on the badge comes
    // from. The tick makes the session take notice of the moved clock.
    clock->advance(10 * 60'000);
    controller().tickSessionForTests();
    waitForChange();
    backend->clearRequests();

    intercept(phoneInstagram, u"Instagram"_s);
    ASSERT_NE(blockScreen(), nullptr);
    EXPECT_NE(find<BlockScreenPhone>(), nullptr);
    EXPECT_EQ(find<BlockScreenDesktop>(), nullptr);
    EXPECT_EQ(text(u"block_app_name"_s), u"Instagram"_s);
    EXPECT_EQ(text(u"block_status_line"_s), u"You're in Vorez Mode"_s);
    EXPECT_EQ(text(u"block_badge"_s), u"50:00 remaining"_s);
    EXPECT_EQ(text(u"block_options_heading"_s), u"Instead of scrolling, try:"_s);
    // The quote depends on the time, so the expected one is worked out from the same test clock.
    EXPECT_EQ(text(u"block_quote"_s), BlockQuotes::at(BlockQuotes::indexAt(clock->nowMs())));
    for (const QString &key : {u"block_challenge_card"_s, u"block_option_note"_s, u"block_option_learn"_s,
             u"block_option_brain"_s, u"block_option_read"_s, u"block_option_break"_s})
        EXPECT_NE(find<QAbstractButton>(key), nullptr) << key.toStdString();
    saveScreenshot(*navigator, u"phone_block_screen_dark"_s);
    AppColors::setDark(false);
    settle();
    saveScreenshot(*navigator, u"phone_block_screen_light"_s);

    ASSERT_EQ(find<QAbstractButton>(u"block_emergency_pass"_s)->accessibleName(), u"Emergency 5-min Pass"_s);
    // Read before the tap, because the pass runs from the moment of tapping: 5 minutes are 300,000
    // milliseconds.
    const qint64 tappedAt = clock->nowMs();
    tap(u"block_emergency_pass"_s);
    const QList<MethodCall> grants = phone->callsOf(u"grantEmergencyPass"_s);
    ASSERT_EQ(grants.size(), 1);
    EXPECT_EQ(grants.first().arguments[u"packageName"].asString(), phoneInstagram);
    EXPECT_EQ(grants.first().arguments[u"until"].asInt(), tappedAt + 300'000);
    EXPECT_EQ(blockScreen(), nullptr);
    // The event must be gone along with the screen, or it would still stand for an interception
    // already dealt with.
    EXPECT_FALSE(controller().interceptedEvent().value().has_value());
    EXPECT_EQ(reportedActions(), (QStringList{u"interception_shown"_s, u"emergency_pass"_s}));
    EXPECT_EQ(shell->tab(), MainShell::home);
}

TEST_F(PhoneBlockScreenTest, BackClosesWithoutAReportAndTheShellClearsTheEvent)
{
    showPhoneShell();
    startSession({phoneInstagram}, 30);
    backend->clearRequests();
    intercept(phoneInstagram, u"Instagram"_s);
    ASSERT_NE(blockScreen(), nullptr);

    // Escape is the back action here, not "back to work".
    QTest::keyClick(find<BlockScreenPhone>(), Qt::Key_Escape);
    waitForChange();
    EXPECT_EQ(blockScreen(), nullptr);
    EXPECT_FALSE(controller().interceptedEvent().value().has_value());
    // Only the showing is logged. Going back is not one of the answers the screen offers, so no
    // second word follows.
    EXPECT_EQ(reportedActions(), QStringList{u"interception_shown"_s});
}

TEST_F(PhoneBlockScreenTest, EachWayOutReportsItsWordAndLeavesToItsPlace)
{
    MainShell *shell = showPhoneShell();
    // Writing it down opens the quick note, which waits for the notes store: nobody is signed in
    // here, so the test opens one itself.
    awaitOrFail(controller().notes().openAccount(u"u1"_s));
    startSession({phoneInstagram}, 60);
    struct WayOut
    {
        QString key;
        QString word;
        int tab;
    };
    // Each row names a button, the word it must log and the tab it must end on. The break row
    // expects the schedule tab because that is where every round starts.
    const QList<WayOut> ways{
        {u"block_option_note"_s, u"opened_note"_s, MainShell::home},
        {u"block_option_learn"_s, u"opened_micro_lesson"_s, MainShell::vorez},
        {u"block_option_brain"_s, u"opened_brain_game"_s, MainShell::vorez},
        {u"block_option_read"_s, u"opened_reading"_s, MainShell::vorez},
        {u"block_option_break"_s, u"returned_to_vorez"_s, MainShell::schedule},
    };
    for (const WayOut &way : ways) {
        // Starting from a tab that no other row expects shows that the tap itself changed it, and
        // not the round before.
        shell->selectTab(MainShell::schedule);
        // Interceptions of one app count at most once per three seconds.
        clock->advance(4000);
        // Five rounds move the clock by only 20 seconds in all, so the 60-minute session is still
        // running in the last one.
        controller().tickSessionForTests();
        backend->clearRequests();
        intercept(phoneInstagram, u"Instagram"_s);
        ASSERT_NE(blockScreen(), nullptr) << way.key.toStdString();
        tap(way.key);
        EXPECT_EQ(blockScreen(), nullptr) << way.key.toStdString();
        // The list is compared as a whole, so a word logged twice or a leftover from another way
        // out fails too.
        EXPECT_EQ(reportedActions(), (QStringList{u"interception_shown"_s, way.word})) << way.key.toStdString();
        // A note leads to the running session; a break during a session leaves the tab as it was.
        EXPECT_EQ(shell->tab(), way.tab) << way.key.toStdString();
    }
}

TEST_F(PhoneBlockScreenTest, AStrictSessionOffersNoPass)
{
    showPhoneShell();
    startSession({phoneInstagram}, 30, VorezMode::force);
    intercept(phoneInstagram, u"Instagram"_s);
    ASSERT_NE(blockScreen(), nullptr);
    EXPECT_EQ(find<QAbstractButton>(u"block_emergency_pass"_s), nullptr);
    // Strictness takes away the pass alone; the break option must still be there, so the user is
    // not left without a way out.
    EXPECT_NE(find<QAbstractButton>(u"block_option_break"_s), nullptr);
}

TEST_F(PhoneBlockScreenTest, ARuleAloneGivesTheGreyTileTheRuleCardAndNoPass)
{
    BlockingRule rule;
    rule.id = u"r1"_s;
    rule.appPackageName = phoneInstagram;
    rule.type = RuleType::usage;
    rule.dailyLimitMinutes = 90;
    // No session is given, so the rule is the sole reason for the block: 120 minutes used against
    // a daily limit of 90.
    BlockSituation situation = BlockSituation::of(std::nullopt, 0,
        {.isBlocked = true, .reason = RuleBlockReason::usageLimitReached, .rule = rule, .usedMinutes = 120},
        phoneInstagram);
    QWidget window;
    window.resize(400, 860);
    // The view gets its data directly and its actions go nowhere, since only the layout is looked
    // at. The window on the stack is its parent and deletes it at the end of the test.
    auto *view = new BlockScreenPhone(
        {u"Instagram"_s, phoneInstagram, std::move(situation), false, clock->nowMs()}, [](BlockAction) {}, &window);
    view->resize(window.size());
    window.show();
    EXPECT_EQ(view->findChild<QLabel *>(u"block_status_line"_s)->text(), u"Daily limit reached"_s);
    // The badge counts down a session's time, and without a session there is nothing to count, so
    // the label must not exist at all.
    EXPECT_EQ(view->findChild<QLabel *>(u"block_badge"_s), nullptr);
    EXPECT_EQ(view->findChild<QLabel *>(u"block_options_heading"_s)->text(), u"Use this time to:"_s);
    EXPECT_EQ(view->findChild<QWidget *>(u"block_emergency_pass"_s), nullptr);
    QStringList texts;
    for (const QLabel *label : view->findChildren<QLabel *>())
        texts.append(label->text());
    // The wording has to appear exactly twice, once in the status line and once in another label.
    // On failure the texts of all labels are printed to show what was there instead.
    EXPECT_TRUE(texts.contains(u"Daily limit reached"_s) && texts.count(u"Daily limit reached"_s) == 2)
        << texts.join(u" | "_s).toStdString();
}

} // namespace
