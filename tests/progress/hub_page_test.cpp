/*
 * Drives the page that holds the Games and Progress views inside a real window, against a scripted
 * back end and a clock the tests can set. A test stores any history first, then signs in, sets the
 * sub-tab and shows the page, since the controller reads storage as it starts. The sub-tab
 * notifier is shared: tests write it to switch views, and clicks in the page write it back.
 * Results recorded through the controller reach the charts, meters and tables by way of one cached
 * progress record.
 */
#include "await.h"
#include "desktop/progress/brain_score_card.h"
#include "desktop/progress/desktop_stellwick_hub_page.h"
#include "desktop/progress/domain_meter.h"
#include "desktop/progress/hub_switch.h"
#include "desktop/progress/progress_data.h"
#include "desktop/progress/sessions_table.h"
#include "desktop/progress/stat_tiles.h"
#include "desktop/progress/vorez_week_chart.h"
#include "desktop/progress/xp_button.h"
#include "navigation/navigator.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/main_shell.h"
#include "screens/rewards/rewards_screen.h"
#include "services/storage_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk_page_header.h"

#include <climits>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class HubPageTest : public ShellFixture
{
protected:
    DesktopStellwickHubPage *showPage()
    {
        // A second call in one test replaces the window, so pointers taken from the earlier page
        // must not be used after it.
        navigator = std::make_unique<Navigator>();
        page = new DesktopStellwickHubPage(controller(), subTab);
        navigator->setHome(page);
        navigator->resize(1200, 900);
        navigator->show();
        navigator->activateWindow();
        // Qt gives keyboard focus only within the active window, so the focus checks depend on
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
        return page;
    }

    // Stored before the state object starts, as a device that has been used for a while.
    static void storeHistory(const QList<SessionRecord> &sessions)
    {
        StorageService &storage = StorageService::instance();
        awaitOrFail(storage.init());
        ProgressStats stats;
        stats.sessionHistory = sessions;
        // Kept equal to the history's length, so the totals and the list tell the same story.
        stats.totalSessions = int(sessions.size());
        awaitOrFail(storage.saveStats(stats));
    }

    static SessionRecord session(const QDateTime &start, int minutes, const QString &topic)
    {
        SessionRecord record;
        // The id comes from the start time alone: two sessions with the same start would share it.
        record.id = u"sess_"_s + QString::number(start.toMSecsSinceEpoch());
        record.timestamp = start.toMSecsSinceEpoch();
        record.durationMinutes = minutes;
        record.topic = topic;
        record.platform = u"linux"_s;
        return record;
    }

    // Only the game and the score vary; the other figures are fixed, so a test's differences come
    // from the score.
    static CognitiveGameResult result(CognitiveGameType game, int score)
    {
        return CognitiveGameResult{.gameType = game,
            .gameName = displayName(game),
            .gameCode = code(game),
            .score = score,
            .accuracy = 0.9,
            .meanReactionTimeMs = 420,
            .difficultyLevel = 4,
            .xpEarned = 20};
    }

    // Page 0 is the switch on the Games view and page 1 the one on the Progress view; the index
    // picks the segment within it. The parameter hides the member of the same name, hence
    // this->page.
    QAbstractButton *segment(int page, int index) const { return this->page->hubSwitch(page)->segment(index); }

    ValueNotifier<int> subTab;
    DesktopStellwickHubPage *page = nullptr;
};

TEST_F(HubPageTest, TheSubTabPicksTheViewAndAnyOtherValueShowsGames)
{
    startSignedIn();
    subTab.setValue(7);
    showPage();
    EXPECT_EQ(page->tab(), 0);
    EXPECT_TRUE(page->hub()->isVisible());
    // Centred at its widest in the room the page leaves.
    EXPECT_EQ(page->hub()->width(), 720);
    const QRect hubRect(page->hub()->mapTo(page, QPoint(0, 0)), page->hub()->size());
    // Halving whole pixels rounds, so the two centres may differ slightly.
    EXPECT_NEAR(hubRect.center().x(), page->width() / 2, 2);
    // Each view has its own switch, and both must show the same choice, the hidden one too.
    for (int view = 0; view < 2; ++view) {
        EXPECT_TRUE(segment(view, 0)->isChecked()) << view;
        EXPECT_FALSE(segment(view, 1)->isChecked()) << view;
    }

    // No events are run before the checks: the views must change within setValue itself.
    subTab.setValue(1);
    EXPECT_FALSE(page->hub()->isVisible());
    EXPECT_TRUE(page->weekChart()->isVisible());
    EXPECT_TRUE(segment(1, 1)->isChecked());
    EXPECT_TRUE(segment(0, 1)->isChecked());
}

// The smallest window leaves the page 520 wide: the games column fits it without a sideways bar.
TEST_F(HubPageTest, TheGamesFitTheSmallestWindowWithoutASidewaysBar)
{
    startSignedIn();
    showPage();
    // Back to 520 after 1200, because content that has grown must also shrink again.
    for (const int width : {520, 1200, 520}) {
        navigator->resize(width, 516);
        // Layouts settle in the event loop after a resize; measured sooner, the widgets could
        // still have their old sizes.
        QCoreApplication::processEvents();
        for (const QScrollArea *scroll : page->hub()->findChildren<QScrollArea *>()) {
            if (!scroll->isVisible())
                continue;
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << width;
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << width;
            // A description wrapped onto its second line shows it whole.
            for (const QLabel *label : scroll->widget()->findChildren<QLabel *>()) {
                if (!label->isVisible() || !label->wordWrap())
                    continue;
                // The height needed is what the text takes when wrapped at the present width,
                // capped by the label's own maximum where it has one.
                EXPECT_GE(label->height(), std::min(label->heightForWidth(label->width()), label->maximumHeight()))
                    << width << " " << label->text().toStdString();
            }
        }
        for (const QWidget *header : page->findChildren<DeskPageHeader *>()) {
            if (!header->isVisible())
                continue;
            // A direct child's geometry is in the header's coordinates, so its bottom edge
            // compares with the header's height as it stands.
            for (const QWidget *action : header->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                EXPECT_LE(action->geometry().bottom(), header->height()) << width;
        }
    }
}

TEST_F(HubPageTest, AKeyboardChoiceCarriesTheFocusAcrossAndAClickMovesNone)
{
    startSignedIn();
    showPage();
    QTest::mouseClick(segment(0, 1), Qt::LeftButton);
    EXPECT_EQ(subTab.value(), 1);
    // Lets any focus change that was put off happen before the checks that there was none.
    QApplication::processEvents();
    EXPECT_FALSE(page->hubSwitch(0)->hasFocusedSegment());
    EXPECT_FALSE(page->hubSwitch(1)->hasFocusedSegment());

    // Space on the Progress view's switch picks Games and so hides the very segment that had the
    // focus. The focus must land on the matching segment of the other switch, or a keyboard user
    // would lose their place.
    segment(1, 0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(segment(1, 0), Qt::Key_Space);
    EXPECT_EQ(subTab.value(), 0);
    EXPECT_TRUE(page->hub()->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), segment(0, 0));
}

TEST_F(HubPageTest, TheXpButtonReadsRewardsUntilTheWalletIsKnownAndOpensTheRewards)
{
    // The wallet must still be unknown after sign-in, so its requests fail, with enough repeats
    // for more than one try.
    backend->script("GET", u"/api/xp/wallet"_s, {.status = 503, .times = 10});
    startSignedIn();
    ASSERT_FALSE(controller().xpWallet().has_value());
    // A failure left over in the script would also answer the refresh below.
    backend->clearScripts();
    showPage();
    EXPECT_EQ(page->xpButton(0)->text(), u"Rewards"_s);
    const std::optional<XpWallet> wallet = awaitOrFail(controller().refreshXpWallet());
    ASSERT_TRUE(wallet.has_value());
    EXPECT_EQ(page->xpButton(0)->text(), QString::number(wallet->balance) + u" XP"_s);
    EXPECT_EQ(page->xpButton(1)->text(), page->xpButton(0)->text());

    QTest::mouseClick(page->xpButton(0), Qt::LeftButton);
    // The home page and the one just opened on top of it.
    ASSERT_EQ(navigator->routes().size(), 2);
    EXPECT_NE(qobject_cast<RewardsScreen *>(navigator->topRoute()->content()), nullptr);
    drain();
}

TEST_F(HubPageTest, TheDataIsBuiltAgainOnlyForANewKey)
{
    startSignedIn();
    subTab.setValue(1);
    showPage();
    const std::shared_ptr<const ProgressData> first = page->progressData();
    // A signal with nothing changed behind it: the page must hand out the very same object, not an
    // equal copy.
    Q_EMIT controller().changed();
    EXPECT_EQ(page->progressData(), first);

    awaitOrFail(controller().recordCognitiveGameResult(result(CognitiveGameType::digitSpan, 600)));
    drain();
    // The test holds on to the old records while it compares, so a rebuilt one cannot turn up at
    // the same address and pass for the old.
    const std::shared_ptr<const ProgressData> afterResult = page->progressData();
    EXPECT_NE(afterResult, first);
    EXPECT_EQ(page->progressData(), afterResult);

    // Midnight: the same history, another week and another seven days.
    clock->set(QDateTime(defaultStart().date().addDays(1), QTime(0, 0, 1)));
    // Setting the clock tells the page nothing; this signal makes it look at its key again, where
    // the new day shows.
    Q_EMIT controller().changed();
    EXPECT_NE(page->progressData(), afterResult);

    // A device reset replaces the totals with empty ones: a new record even where the counts agree.
    const ProgressDataKey before = ProgressDataKey::of(controller());
    awaitOrFail(controller().onAccountDeleted());
    EXPECT_NE(ProgressDataKey::of(controller()).statsGeneration, before.statsGeneration);
}

TEST_F(HubPageTest, TwoGamesScoredAreTwoOfThreePlayed)
{
    startSignedIn();
    subTab.setValue(1);
    showPage();
    awaitOrFail(controller().recordCognitiveGameResult(result(CognitiveGameType::digitSpan, 600)));
    awaitOrFail(controller().recordCognitiveGameResult(result(CognitiveGameType::reactionTest, 700)));
    drain();
    EXPECT_EQ(page->progressData()->playedCount, 2);
    // The overall score stays absent until all three games have a result.
    EXPECT_EQ(page->progressData()->brainScore, std::nullopt);
    auto *played = page->findChild<QLabel *>(u"desktop_brain_played"_s);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->isVisible());
    EXPECT_EQ(played->text(), u"2 of 3 played"_s);
    // Meters 1 to 3 stand for digit span, reaction test and logic patterns, in that order; a dash
    // means not played.
    EXPECT_NE(page->brainCard()->meter(1)->scoreText(), u"—"_s);
    EXPECT_NE(page->brainCard()->meter(2)->scoreText(), u"—"_s);
    EXPECT_EQ(page->brainCard()->meter(3)->scoreText(), u"—"_s);
}

TEST_F(HubPageTest, AnEmptyWeekOffersAStartThatAsksTheShellForItsFirstPage)
{
    startSignedIn();
    subTab.setValue(1);
    showPage();
    EXPECT_EQ(page->weekChart()->accessibleName(), u"Vorez time, last 7 days: none yet."_s);
    auto *start = page->weekChart()->findChild<QAbstractButton *>(u"desktop_week_chart_start"_s);
    ASSERT_TRUE(start && start->isVisible());
    QTest::mouseClick(start, Qt::LeftButton);
    // The button opens nothing itself. It leaves a route name in the controller's deepLinkRoute.
    EXPECT_EQ(controller().deepLinkRoute().value(), u"view_session"_s);
}

TEST_F(HubPageTest, AnUnboundedDayFromTheBackEndKeepsThreeTicks)
{
    startSignedIn();
    subTab.setValue(1);
    showPage();
    // Seven days, oldest first, so the huge value is today's, at index 6.
    backend->script("GET", u"/api/progress/weekly"_s, {.body = Json{{"dailyMinutes", {0, 0, 0, 0, 0, 0, INT_MAX}}}});
    awaitOrFail(controller().refreshWeeklyProgress());
    drain();
    const WeekChartLayout &layout = page->weekChart()->chartLayout();
    EXPECT_EQ(layout.max, INT_MAX);
    // Ticks stand 720 minutes apart and stop at three; without that limit this maximum would ask
    // for nearly three million.
    EXPECT_EQ(layout.scale.ticks, (QList<int>{720, 1440, 2160}));
    EXPECT_EQ(layout.peak, 6);
}

TEST_F(HubPageTest, TheWeekAndTheLatestEightSessionsNewestFirst)
{
    const QDateTime now = defaultStart();
    QList<SessionRecord> sessions;
    // Stored out of order, as a merge with the server's history can leave them.
    for (int i = 0; i < 10; ++i)
        sessions.append(session(now.addSecs(-3600LL * 5 * ((i * 7) % 10 + 1)), 25, u"Topic %1"_s.arg(i)));
    storeHistory(sessions);
    startSignedIn();
    subTab.setValue(1);
    showPage();

    SessionsTable *table = page->sessionsTable();
    // Ten sessions are stored, so the two oldest must be left out.
    ASSERT_EQ(table->shownRows(), ProgressData::recentCount);
    for (int row = 1; row < table->shownRows(); ++row)
        EXPECT_GT(page->progressData()->recent[row - 1].timestamp, page->progressData()->recent[row].timestamp);
    // The newest began five hours ago, which puts the present at 9:00 AM.
    EXPECT_EQ(table->rowTexts(0).at(0), u"Today, 4:00 AM"_s);
    EXPECT_EQ(page->weekChart()->chartLayout().columns.last().value, 25);
    // Starts 10, 15, 20, 25 and 30 hours back run from 11 PM to 3 AM yesterday: five sessions of
    // 25 minutes. The one 35 hours back falls on the day before.
    EXPECT_EQ(page->weekChart()->chartLayout().columns.at(5).value, 5 * 25);
    // One, though yesterday alone had five: this tile does not show the chart's seven-day total.
    EXPECT_EQ(page->statTiles()->tiles().at(1)->accessibleName(), u"Sessions this week: 1"_s);
}

TEST_F(HubPageTest, TheShellsVorezPlaceHoldsThePageAndSharesItsSubTab)
{
    startSignedIn();
    MainShell *shell = showShell();
    // Set before the tab is chosen, so the page comes up on its Progress view.
    shell->vorezSubTab().setValue(1);
    shell->selectTab(MainShell::vorez);
    auto *hubPage = shell->page(MainShell::vorez)->findChild<DesktopStellwickHubPage *>();
    ASSERT_NE(hubPage, nullptr);
    EXPECT_TRUE(hubPage->weekChart()->isVisible());
    QTest::mouseClick(hubPage->hubSwitch(1)->segment(0), Qt::LeftButton);
    // The click inside the page reaches the shell's own notifier, so the two share one value in
    // both directions.
    EXPECT_EQ(shell->vorezSubTab().value(), 0);
    EXPECT_TRUE(hubPage->hub()->isVisible());
}

// Pictures of the Progress view for a person to look at, in both themes.
TEST_F(HubPageTest, ScreenshotsOfTheProgressView)
{
    const QDateTime now = defaultStart();
    // Nine days, two more than the chart holds, growing from 20 to 140 minutes. Days 0, 3 and 6
    // have no topic.
    QList<SessionRecord> sessions;
    for (int day = 0; day < 9; ++day)
        sessions.append(session(now.addDays(-day).addSecs(-3600), 20 + day * 15, day % 3 ? u"Writing"_s : QString()));
    // An unfinished session and one with no platform put those cases in the pictures too; both
    // must be set before the history is stored.
    sessions[1].completed = false;
    sessions[2].platform.reset();
    storeHistory(sessions);
    startSignedIn();
    subTab.setValue(1);
    showPage();
    for (const auto &[game, score] : {std::pair{CognitiveGameType::digitSpan, 640},
             {CognitiveGameType::reactionTest, 720}, {CognitiveGameType::logicPatterns, 510}})
        awaitOrFail(controller().recordCognitiveGameResult(result(game, score)));
    drain();
    // All three games now have a score, so the picture shows the full card.
    ASSERT_TRUE(page->progressData()->brainScore.has_value());
    saveScreenshot(*navigator, u"progress_view_full_dark"_s);
    // The theme alone changes under the page: its figures follow before the controller says anything.
    AppColors::setDark(false);
    // White is the dark theme's figure colour, so a visible figure that is still white has missed
    // the switch.
    for (const TabularLabel *figure : page->findChildren<TabularLabel *>()) {
        if (figure->isVisible()) {
            EXPECT_NE(figure->color(), QColor(Qt::white)) << figure->text().toStdString();
        }
    }
    saveScreenshot(*navigator, u"progress_view_full_switched_light"_s);
    // Brings the controller's setting in line with the theme set directly above. The argument is
    // the wanted state, not a flip.
    awaitOrFail(controller().toggleDarkMode(false));
    saveScreenshot(*navigator, u"progress_view_full_light"_s);
}

// A week's rise and fall beside the scores, green and red, read on the light page too.
TEST_F(HubPageTest, ScreenshotsOfTheWeeksTrends)
{
    startSignedIn();
    const std::pair<CognitiveGameType, std::pair<int, int>> played[]{{CognitiveGameType::digitSpan, {500, 800}},
        {CognitiveGameType::reactionTest, {800, 500}}, {CognitiveGameType::logicPatterns, {600, 600}}};
    for (const auto &[game, scores] : played)
        awaitOrFail(controller().recordCognitiveGameResult(result(game, scores.first)));
    // Eight days puts the first scores more than a week back, so the second set is measured
    // against them.
    clock->set(defaultStart().addDays(8));
    for (const auto &[game, scores] : played)
        awaitOrFail(controller().recordCognitiveGameResult(result(game, scores.second)));
    subTab.setValue(1);
    showPage();
    drain();
    QStringList trends;
    for (int i = 0; i < 4; ++i)
        trends.append(page->brainCard()->meter(i)->trendText());
    // Digit span goes from 500 to 800 and reaction test from 800 to 500. Logic patterns stays at
    // 600 and shows nothing, and meter 0 is blank as well: both sets of scores add up to 1900.
    EXPECT_EQ(trends, (QStringList{QString(), u"+300"_s, u"-300"_s, QString()}));
    saveScreenshot(*navigator, u"progress_view_trends"_s);
}

// The Games view opened in either theme, then switched to the other while open.
TEST_F(HubPageTest, ScreenshotsOfTheGamesView)
{
    startSignedIn();
    for (const bool dark : {true, false}) {
        awaitOrFail(controller().toggleDarkMode(dark));
        // A new page each time, built in the theme already set; the switch further down then tests
        // a page that is open.
        showPage();
        const QString first = dark ? u"_dark"_s : u"_light"_s;
        const QString second = dark ? u"_light"_s : u"_dark"_s;
        saveScreenshot(*navigator, u"games_view"_s + first);
        awaitOrFail(controller().toggleDarkMode(!dark));
        saveScreenshot(*navigator, u"games_view_switched"_s + second);
    }
}

// No history is stored and no game played, so both pictures show what a new user sees.
TEST_F(HubPageTest, ScreenshotsOfTheEmptyProgressView)
{
    startSignedIn();
    subTab.setValue(1);
    showPage();
    saveScreenshot(*navigator, u"progress_view_empty_dark"_s);
    awaitOrFail(controller().toggleDarkMode(false));
    saveScreenshot(*navigator, u"progress_view_empty_light"_s);
}

} // namespace
