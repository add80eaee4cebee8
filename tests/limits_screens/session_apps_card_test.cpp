/*
 * Tests the card that lists the apps a session locks, in the phone form and with a scripted
 * blocking service. Each test opens the fixture with some apps, starts a session through the
 * controller, and reads the card's rows, counts and captions. A card can outlive a session or a
 * theme, so refresh() is called after the clock, the session or the theme has changed and before
 * the card is read again.
 */
#include "limits_fixture.h"
#include "screenshots.h"
#include "scripted_blocking_service.h"
#include "widgets/blocking/session_apps_card.h"
#include "widgets/desk/desk.h"
#include "widgets/share_bar.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class SessionAppsCardTest : public LimitsFixture
{
protected:
    void SetUp() override
    {
        LimitsFixture::SetUp();
        // The form is chosen ahead of the controller() call, whose result is not used here, and
        // the scripted service is put in place after both.
        usePhoneForm();
        controller();
        phone = std::make_unique<ScriptedBlockingService>();
        // Sessions begin at 4:00 PM, the start for the unlock times expected below: 30 minutes
        // later is 4:30 PM.
        clock->set(QDateTime(QDate(2025, 3, 3), QTime(16, 0)));
    }
    void TearDown() override
    {
        // The base class is torn down while the scripted service still exists, so whatever is shut
        // down there can still reach it.
        LimitsFixture::TearDown();
        phone.reset();
    }
    // Shows the card directly at a fixed size, without pushing a route. The callback handed over
    // counts how often the card asks to view the apps.
    SessionAppsCard *showCard()
    {
        auto *made = new SessionAppsCard(
            controller(), [this] { ++viewed; }, navigator->routes().first()->content());
        made->resize(420, 600);
        made->show();
        return made;
    }
    // Every app given here shares the session's end; a time of its own comes from
    // addAppsToSession() in the tests.
    static void start(const QStringList &packages, int minutes)
    {
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, packages, minutes, VorezMode::normal));
    }
    // Keeps the order in which the rows are shown.
    static QStringList names(const SessionAppsCard *card)
    {
        QStringList shown;
        for (const SessionAppRow *row : card->shownRows())
            shown.append(row->name());
        return shown;
    }

    std::unique_ptr<ScriptedBlockingService> phone;
    // Raised by the card's callback; the block-all test expects 2, one click in each of its
    // rounds.
    int viewed = 0;
};

TEST_F(SessionAppsCardTest, FourRowsThenMoreAndLess)
{
    open({limitsProgram(u"A"_s, u"a.app"_s), limitsProgram(u"B"_s, u"b.app"_s), limitsProgram(u"C"_s, u"c.app"_s),
        limitsProgram(u"D"_s, u"d.app"_s)});
    start({u"a.app"_s, u"b.app"_s, u"c.app"_s, u"d.app"_s}, 60);
    SessionAppsCard *card = showCard();
    // Four apps just fit, so the button for more stays hidden. With no app on its own time there
    // is no locked count and no timed row either.
    EXPECT_EQ(card->shownRows().size(), 4);
    EXPECT_TRUE(card->findChild<QWidget *>(u"session_apps_more"_s)->isHidden());
    EXPECT_TRUE(card->lockedCount().isEmpty());
    EXPECT_FALSE(card->shownRows().first()->timed());
    awaitOrFail(controller().emergencyExitSession());

    // One app more than the four rows shown: 5 - 4 gives "+1 more". The package e.app is left out
    // of the app list on purpose.
    start({u"a.app"_s, u"b.app"_s, u"c.app"_s, u"d.app"_s, u"e.app"_s}, 60);
    card->refresh();
    auto *more = card->findChild<QAbstractButton *>(u"session_apps_more"_s);
    EXPECT_EQ(card->shownRows().size(), 4);
    EXPECT_EQ(more->text(), u"+1 more"_s);
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(card->shownRows().size(), 5);
    EXPECT_EQ(more->text(), u"Show less"_s);
    EXPECT_TRUE(names(card).contains(u"e.app"_s)); // a package the app list lacks shows itself

    // The next session's card starts collapsed, whatever the last one was.
    awaitOrFail(controller().emergencyExitSession());
    // The packages are the same five as before, so the new start time and the length of 30 minutes
    // are what set this session apart from the expanded one.
    clock->advance(60'000);
    start({u"a.app"_s, u"b.app"_s, u"c.app"_s, u"d.app"_s, u"e.app"_s}, 30);
    card->refresh();
    EXPECT_EQ(card->shownRows().size(), 4);
    EXPECT_EQ(more->text(), u"+1 more"_s);
}

TEST_F(SessionAppsCardTest, AppsWithTheirOwnTimesCountDownAndSinkWhenUnlocked)
{
    open({limitsProgram(u"A"_s, u"a.app"_s), limitsProgram(u"B"_s, u"b.app"_s), limitsProgram(u"C"_s, u"c.app"_s)});
    start({u"a.app"_s, u"b.app"_s}, 60);
    // The session runs until 5:00 PM, but this app gets 30 minutes of its own and so unlocks at
    // 4:30 PM. It is listed ahead of the two that stay locked longer.
    ASSERT_TRUE(awaitOrFail(controller().addAppsToSession({u"c.app"_s}, 30)));
    SessionAppsCard *card = showCard();
    EXPECT_EQ(card->lockedCount(), u"3 of 3 locked"_s);
    SessionAppRow *c = card->shownRows().first();
    EXPECT_EQ(c->name(), u"C"_s);
    EXPECT_EQ(c->unlockLine(), u"Unlocks at 4:30 PM"_s);
    EXPECT_EQ(c->countdown(), u"30:00"_s);
    EXPECT_TRUE(c->barShown());

    // One minute past the app's end while the session still runs: the count drops to 2 of 3, and
    // the row loses its countdown and bar.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(16, 31)));
    card->refresh();
    EXPECT_EQ(card->lockedCount(), u"2 of 3 locked"_s);
    EXPECT_EQ(card->shownRows().last(), c); // the same row, moved to the end
    EXPECT_EQ(c->unlockLine(), u"Unlocked at 4:30 PM"_s);
    EXPECT_TRUE(c->countdown().isEmpty());
    EXPECT_FALSE(c->barShown());
}

TEST_F(SessionAppsCardTest, BarsTakeTheTrackOfTheThemeShown)
{
    open({limitsProgram(u"A"_s, u"a.app"_s), limitsProgram(u"B"_s, u"b.app"_s)});
    start({u"a.app"_s}, 60);
    ASSERT_TRUE(awaitOrFail(controller().addAppsToSession({u"b.app"_s}, 30)));
    // At 4:15 PM the 30-minute app is halfway and the 60-minute one a quarter through. Counted as
    // time gone or time left, neither share passes three quarters, so the right end of both bars
    // is bare track.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(16, 15)));
    SessionAppsCard *card = showCard(); // made in the dark theme
    // Light comes first, so the very first refresh already has to replace the colours the card was
    // made with.
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        card->refresh();
        for (SessionAppRow *row : card->shownRows()) {
            auto *bar = row->findChild<ShareBar *>();
            ASSERT_TRUE(bar && bar->isVisible()) << row->name().toStdString();
            const QImage picture = bar->grab().toImage();
            // The bar's right end is past its share: the bare track.
            EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() / 2), Desk::sunkenFill())
                << row->name().toStdString() << (dark ? " dark" : " light");
        }
        saveScreenshot(*card, dark ? u"session_apps_card_dark"_s : u"session_apps_card_light"_s);
    }
}

TEST_F(SessionAppsCardTest, BlockAllSaysWhatStaysUsable)
{
    open({limitsProgram(u"A"_s, u"a.app"_s)});
    // The round without an own app has to come first, because the app allowed in the second round
    // would change its caption too.
    for (const bool own : {false, true}) {
        if (own) {
            ASSERT_TRUE(awaitOrFail(controller().addPhoneOnlyAllowed({u"a.app"_s})));
        }
        awaitOrFail(controller().startPhoneOnlyMode(30));
        SessionAppsCard *card = showCard();
        auto *row = card->findChild<QWidget *>(u"phone_only_session_row"_s);
        EXPECT_FALSE(row->isHidden());
        EXPECT_EQ(row->findChildren<QLabel *>().last()->text(),
            own ? u"All apps blocked except Phone, Camera, payment apps and yours"_s
                : u"All apps blocked except Phone, Camera and payment apps"_s);
        // Everything is blocked, so there are no rows for single apps and no offer to block
        // another.
        EXPECT_TRUE(card->shownRows().isEmpty());
        EXPECT_TRUE(card->findChild<QWidget *>(u"block_another_app"_s)->isHidden());
        QTest::mouseClick(card->findChild<QAbstractButton *>(u"phone_only_session_view"_s), Qt::LeftButton);
        // Removed by hand, so that a card from the first round is not left beside the next one.
        delete card;
        awaitOrFail(controller().emergencyExitSession());
    }
    EXPECT_EQ(viewed, 2);
}

} // namespace
