/*
 * Drives the sheet that adds programs to a running session, from picking programs through choosing
 * a length to the confirmed block. SetUp starts a 60-minute session at 10:05 with Steam blocked,
 * and the expected times follow from that clock. Opening the sheet keeps its closing task in the
 * fixture; a test clicks through both steps, awaits that task and then reads the session, the
 * message or the fake host. Widgets are found by their keys, so a renamed key breaks the tests
 * that use it.
 */
#include "fake_desktop_host.h"
#include "limits_fixture.h"
#include "models/session_app.h"
#include "models/session_clock_text.h"
#include "platform/clock_format.h"
#include "screenshots.h"
#include "widgets/blocking/block_more_apps_sheet.h"
#include "widgets/blocking/session_apps_card.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/start_vorez/commitment_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class BlockMoreAppsSheetTest : public LimitsFixture
{
protected:
    void SetUp() override
    {
        LimitsFixture::SetUp();
        // The clock is set before the session starts, because the session's end is counted from
        // it: 10:05 plus 60 minutes is 11:05.
        clock->set(QDateTime(QDate(2025, 3, 3), QTime(10, 5)));
        // The lower-case discord makes the order by name telling: it must come before Notion,
        // which a plain comparison by character code would put first.
        open({limitsProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s), limitsProgram(u"Slack"_s, u"slack.exe"_s),
            limitsProgram(u"discord"_s, u"discord.exe"_s), limitsProgram(u"Notion"_s, u"notion.exe"_s)});
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"steam.exe"_s}, 60, VorezMode::normal));
        drain();
    }
    BlockMoreAppsSheet *openSheet()
    {
        // The task ends when the sheet closes. A later call replaces it, so an earlier sheet must
        // be closed and awaited first.
        closing.emplace(BlockMoreAppsSheet::show(navigator->routes().first()->content(), controller()));
        settle();
        return find<BlockMoreAppsSheet>(u"block_more_sheet"_s);
    }
    void click(const QString &key)
    {
        auto *button = find<QAbstractButton>(key);
        // A failed assertion leaves only this helper, not the test that called it, so the key is
        // printed to show which click went missing.
        ASSERT_TRUE(button) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString buttonLabel(const QString &key) const { return find<DeskPrimaryButton>(key)->text(); }
    qint64 unlockOf(const QString &package) const
    {
        // Each program in a session has its own unlock time, which may come before the session's
        // end. The result is in milliseconds, or -1 when the program is not part of the session.
        for (const SessionApp &app : SessionApp::of(*controller().activeSession(), controller().apps())) {
            if (app.packageName == package)
                return app.unlocksAt;
        }
        return -1;
    }
    static qint64 at(QTime time) { return QDateTime(QDate(2025, 3, 3), time).toMSecsSinceEpoch(); }

    std::optional<QCoro::Task<void>> closing;
};

TEST_F(BlockMoreAppsSheetTest, OffersUnlockedProgramsByNameAndSearchesNamesOnly)
{
    BlockMoreAppsSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    // Steam is missing because the session already blocks it. The rest is sorted by name without
    // regard to case, not in the order in which SetUp lists them.
    EXPECT_EQ(sheet->shownPackages(), (QStringList{u"discord.exe"_s, u"notion.exe"_s, u"slack.exe"_s}));
    auto *search = find<QLineEdit>(u"block_more_search"_s);
    search->setText(u"   "_s);
    EXPECT_EQ(sheet->shownPackages().size(), 3);
    search->setText(u" SL "_s);
    EXPECT_EQ(sheet->shownPackages(), QStringList{u"slack.exe"_s});
    search->setText(u"exe"_s);
    // Each program id ends in exe but no name contains it, so an empty result shows that only
    // names are searched.
    EXPECT_TRUE(sheet->noAppsShown());
    search->clear();
    EXPECT_FALSE(sheet->noAppsShown());
}

TEST_F(BlockMoreAppsSheetTest, StepsKeepPicksAndLengthAndNameWhatIsBlocked)
{
    BlockMoreAppsSheet *sheet = openSheet();
    EXPECT_EQ(buttonLabel(u"block_more_next"_s), u"Pick an app"_s);
    EXPECT_FALSE(find<DeskPrimaryButton>(u"block_more_next"_s)->isEnabled());
    click(u"block_more_app_slack.exe"_s);
    EXPECT_EQ(buttonLabel(u"block_more_next"_s), u"Next \u00b7 choose time"_s);
    click(u"block_more_next"_s);
    ASSERT_TRUE(sheet->onTimeStep());
    EXPECT_EQ(sheet->summary(), u"Pick how long"_s);
    EXPECT_FALSE(find<DeskPrimaryButton>(u"block_more_confirm"_s)->isEnabled());
    // The session has its full 60 minutes left, as the clock still stands at 10:05.
    EXPECT_EQ(sheet->untilEndDetail(), u"1h \u00b7 ends at 11:05 AM"_s);
    click(u"block_more_minutes_30"_s);
    EXPECT_EQ(sheet->summary(), u"Slack stays blocked until 10:35 AM"_s);
    EXPECT_EQ(buttonLabel(u"block_more_confirm"_s), u"Block Slack"_s);

    click(u"block_more_back"_s);
    click(u"block_more_app_discord.exe"_s);
    click(u"block_more_app_notion.exe"_s);
    // The selection keeps the order of picking, with Slack first, while the list on screen is
    // sorted by name.
    EXPECT_EQ(sheet->selected(), (QStringList{u"slack.exe"_s, u"discord.exe"_s, u"notion.exe"_s}));
    click(u"block_more_next"_s);
    // Going back to add programs must not lose the length chosen before.
    EXPECT_TRUE(find<DeskChoice>(u"block_more_minutes_30"_s)->isSelected());
    EXPECT_EQ(sheet->summary(), u"3 apps stays blocked until 10:35 AM"_s);
    EXPECT_EQ(buttonLabel(u"block_more_confirm"_s), u"Block 3 apps"_s);

    click(u"block_more_custom"_s);
    // Custom brings its own length of 90 minutes in place of the preset 30.
    EXPECT_EQ(sheet->chosenMinutes(), 90);
    EXPECT_EQ(find<QLabel>(u"block_more_custom_text"_s)->text(), u"1h 30m"_s);
    click(u"block_more_until_end"_s);
    // Until the end is turned into minutes from now: 11:05 less 10:05 is 60. The lengths exclude
    // each other, so custom is no longer selected.
    EXPECT_EQ(sheet->chosenMinutes(), 60);
    EXPECT_FALSE(find<DeskChoice>(u"block_more_custom"_s)->isSelected());

    // Once the session is over the choice goes; the length it stood for is 0 and adds nothing.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(11, 6)));
    click(u"block_more_until_end"_s);
    EXPECT_TRUE(sheet->untilEndDetail().isEmpty());
    EXPECT_EQ(sheet->chosenMinutes(), 0);
}

TEST_F(BlockMoreAppsSheetTest, AProgramWhoseTimeRanOutIsOfferedAgain)
{
    // Added at 10:05 for 30 minutes, so Slack is blocked until 10:35 and the sheet leaves it out
    // until then.
    ASSERT_TRUE(awaitOrFail(controller().addAppsToSession({u"slack.exe"_s}, 30)));
    EXPECT_FALSE(openSheet()->shownPackages().contains(u"slack.exe"_s));
    navigator->maybePop();
    // The first sheet must be fully closed before the next one opens, since opening replaces the
    // stored task.
    awaitOrFail(std::move(*closing));
    // One minute past Slack's unlock at 10:35, with the session itself still running until 11:05.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(10, 36)));
    EXPECT_TRUE(openSheet()->shownPackages().contains(u"slack.exe"_s));
}

TEST_F(BlockMoreAppsSheetTest, AddedProgramIsBlockedWithItsOwnTime)
{
    openSheet();
    click(u"block_more_app_slack.exe"_s);
    click(u"block_more_next"_s);
    click(u"block_more_minutes_30"_s);
    click(u"block_more_confirm"_s);
    // The programs are added before the sheet's task ends, so the message and the session are read
    // only after this wait.
    awaitOrFail(std::move(*closing));
    drain();
    EXPECT_EQ(navigator->currentSnackBarText(), u"Slack blocked until 10:35 AM"_s);
    EXPECT_EQ(find<BlockMoreAppsSheet>(u"block_more_sheet"_s), nullptr);
    // The session still ends at 11:05; Slack unlocks at its own time.
    EXPECT_EQ(controller().activeSession()->expiresAt, at(QTime(11, 5)));
    EXPECT_EQ(unlockOf(u"slack.exe"_s), at(QTime(10, 35)));
    // Counts earlier calls first, so the check below sees only the block caused by bringing Slack
    // to the front.
    const qsizetype before = host->callsOf(u"blockWindow"_s).size();
    host->sendForeground(windowOf(u"slack.exe"_s, 21));
    EXPECT_EQ(host->callsOf(u"blockWindow"_s).size(), before + 1);
}

TEST_F(BlockMoreAppsSheetTest, EveryClockTimeOfTheSessionViewsIsOnTheTwelveHourClock)
{
    // Even where the system asks for 24-hour times; the commitment dialog writes them so too.
    ClockFormat::instance().setUses24Hour(true);
    // The session from SetUp is ended first, so that a new one can start at 13:05, where 12-hour
    // and 24-hour texts differ.
    awaitOrFail(controller().emergencyExitSession());
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(13, 5)));
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"steam.exe"_s}, 60, VorezMode::normal));
    BlockMoreAppsSheet *sheet = openSheet();
    click(u"block_more_app_slack.exe"_s);
    click(u"block_more_next"_s);
    // 13:05 plus 60 minutes is 14:05, which must read 2:05 PM despite the system setting.
    EXPECT_EQ(sheet->untilEndDetail(), u"1h \u00b7 ends at 2:05 PM"_s);
    click(u"block_more_minutes_30"_s);
    EXPECT_EQ(sheet->summary(), u"Slack stays blocked until 1:35 PM"_s);
    click(u"block_more_confirm"_s);
    awaitOrFail(std::move(*closing));
    drain();
    EXPECT_EQ(navigator->currentSnackBarText(), u"Slack blocked until 1:35 PM"_s);

    SessionAppsCard card(controller(), {});
    ASSERT_FALSE(card.shownRows().isEmpty());
    // Slack unlocks at 13:35, half an hour before Steam, and its time is the one the first row
    // shows.
    EXPECT_EQ(card.shownRows().first()->unlockLine(), u"Unlocks at 1:35 PM"_s);
    EXPECT_EQ(CommitmentDialog::unlocksAt(30), u"1:35 PM"_s);

    // The cases cover both hours written as 12: 0:05 is 12:05 AM and noon is 12:00 PM.
    // Single-digit hours get no leading zero.
    const std::pair<QTime, QString> cases[] = {{QTime(0, 5), u"12:05 AM"_s}, {QTime(9, 0), u"9:00 AM"_s},
        {QTime(12, 0), u"12:00 PM"_s}, {QTime(23, 59), u"11:59 PM"_s}};
    for (const auto &[time, text] : cases)
        EXPECT_EQ(sessionClockText(QDateTime(QDate(2025, 3, 3), time).toMSecsSinceEpoch()), text) << text.toStdString();
}

TEST_F(BlockMoreAppsSheetTest, UntilAllUnlockIsAWideChoiceHoldingItsLength)
{
    openSheet();
    click(u"block_more_app_slack.exe"_s);
    click(u"block_more_next"_s);
    settle();
    auto *untilEnd = find<DeskChoice>(u"block_more_until_end"_s);
    auto *preset = find<DeskChoice>(u"block_more_minutes_30"_s);
    EXPECT_EQ(untilEnd->text(), u"Until all apps unlock"_s);
    EXPECT_EQ(untilEnd->detail(), u"1h \u00b7 ends at 11:05 AM"_s);
    // The choice fills the whole row of its parent, unlike a preset, because it carries a second
    // line with its length and end.
    EXPECT_EQ(untilEnd->width(), untilEnd->parentWidget()->width());
    EXPECT_GE(untilEnd->height(), untilEnd->sizeHint().height());
    EXPECT_GT(untilEnd->height(), preset->height()) << "both lines inside the choice";
    window->resize(760, 560);
    // The navigator is given the new window size directly, so the sheet is laid out for it before
    // the screenshots are taken.
    navigator->resize(window->size());
    click(u"block_more_until_end"_s);
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        settle();
        saveScreenshot(*window, dark ? u"block_more_time_step_dark"_s : u"block_more_time_step_light"_s);
    }
}

TEST_F(BlockMoreAppsSheetTest, LongerTimeMovesTheEndButNotTheOthersUnlocks)
{
    openSheet();
    click(u"block_more_app_notion.exe"_s);
    click(u"block_more_next"_s);
    click(u"block_more_minutes_120"_s);
    click(u"block_more_confirm"_s);
    awaitOrFail(std::move(*closing));
    drain();
    // 120 minutes from 10:05 reach 12:05, past the session's end at 11:05, so the end moves with
    // the added program.
    EXPECT_EQ(controller().activeSession()->expiresAt, at(QTime(12, 5)));
    // Steam keeps the time it was started with; a longer session must not lengthen blocks that
    // were already running.
    EXPECT_EQ(unlockOf(u"steam.exe"_s), at(QTime(11, 5)));
    EXPECT_EQ(unlockOf(u"notion.exe"_s), at(QTime(12, 5)));
}

TEST_F(BlockMoreAppsSheetTest, SessionGoneMeanwhileClosesWithoutTheMessage)
{
    BlockMoreAppsSheet *sheet = openSheet();
    click(u"block_more_app_slack.exe"_s);
    click(u"block_more_next"_s);
    click(u"block_more_minutes_30"_s);
    // Ends the session while the sheet still holds a pick and a length, so confirming has nothing
    // left to add to.
    awaitOrFail(controller().emergencyExitSession());
    drain();
    // The sheet follows nothing; the confirmation finds the session gone.
    awaitOrFail(sheet->confirm());
    awaitOrFail(std::move(*closing));
    EXPECT_EQ(find<BlockMoreAppsSheet>(u"block_more_sheet"_s), nullptr);
    // Nothing was blocked, so no message may claim it; the sheet closes all the same.
    EXPECT_TRUE(navigator->currentSnackBarText().isEmpty());
}

} // namespace
