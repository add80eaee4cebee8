/*
 * Walks the phone's screens as a user would, by pressing buttons from the shell's tabs, and checks
 * that each way in also leads back. The ways are a table, and one loop plays them all, comparing
 * the number of routes and the top widget before and after. Other tests look at the rows of the
 * Schedule tab and take pictures of the home and that tab in both themes. Each way needs the bare
 * shell at its start, which backToShell restores.
 */
#include "await.h"
#include "models/cognitive_game_result.h"
#include "models/skill_map_scores.h"
#include "models/vorez_schedule.h"
#include "navigation/route.h"
#include "phone_setup_fixture.h"
#include "screens/main_shell.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"
#include "widgets/blocking/next_vorez_card.h"
#include "widgets/brain/skill_map.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// From a tab, the buttons pressed in turn; the last one opens the screen, whose back button
// returns to where that press was made.
struct PhoneWay
{
    const char *tab;
    // Needs at least one entry, since the loop takes the last one without asking whether there is
    // any.
    std::vector<const char *> presses;
    // Compared with the object name of the widget that is on top after the last press.
    const char *screen;
    const char *back;
};

// The last way is the only one with two presses: its back button must return to the streak screen,
// not to the shell.
const PhoneWay phoneWays[] = {
    {"phone_nav_schedule", {"schedule_tab_apps"}, "select_apps_screen", "setup_back"},
    {"phone_nav_schedule", {"schedule_tab_pause"}, "open_pause_screen", "limit_page_back"},
    {"phone_nav_schedule", {"schedule_tab_limit"}, "daily_limit_screen", "limit_page_back"},
    {"phone_nav_schedule", {"schedule_tab_schedules"}, "schedules_screen", "schedules_back"},
    {"phone_nav_schedule", {"schedule_tab_rules"}, "rules_screen", "limit_page_back"},
    {"phone_nav_home", {"home_streak_chip"}, "streak_screen", "streak_back"},
    {"phone_nav_home", {"home_streak_chip", "streak_start"}, "select_apps_screen", "setup_back"},
};

class PhoneReachTest : public PhoneSetupFixture
{
protected:
    void click(const QString &key)
    {
        auto *button = find<QAbstractButton>(key);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line,
        // and the key in the message tells which press went wrong.
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isVisible()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    static QScrollArea *scrollAreaOf(QWidget *widget)
    {
        QWidget *parent = widget->parentWidget();
        // Climbs through the parents to the nearest scroll area and gives null if there is none;
        // the screenshot test uses the result unchecked.
        while (parent && !qobject_cast<QScrollArea *>(parent))
            parent = parent->parentWidget();
        return qobject_cast<QScrollArea *>(parent);
    }
    // Ends every route above the shell, so the next way starts from the shell.
    void backToShell()
    {
        navigator->popToFirst();
        settle();
    }
};

TEST_F(PhoneReachTest, EveryWayOpensItsScreenAndBackReturnsToWhereItWas)
{
    MainShell *shell = showPhoneShell();
    for (const PhoneWay &way : phoneWays) {
        SCOPED_TRACE(way.screen);
        click(QString::fromLatin1(way.tab));
        // Presses all but the last button; with a single press the loop does nothing. Written as i
        // + 1 < size, it also avoids taking one from an unsigned zero.
        for (std::size_t i = 0; i + 1 < way.presses.size(); ++i)
            click(QString::fromLatin1(way.presses[i]));
        // Taken just before the last press. For the two-press way the streak screen is open by
        // now, so the count goes from 2 to 3 and back to 2.
        const qsizetype routesBefore = navigator->routes().size();
        QWidget *before = topContent();
        click(QString::fromLatin1(way.presses.back()));

        ASSERT_EQ(navigator->routes().size(), routesBefore + 1);
        QWidget *screen = topContent();
        EXPECT_EQ(screen->objectName(), QString::fromLatin1(way.screen));
        // Searched inside the new screen, because several screens use the same name for their back
        // button.
        auto *back = screen->findChild<QAbstractButton *>(QString::fromLatin1(way.back));
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
        EXPECT_EQ(navigator->routes().size(), routesBefore);
        // The same widget as before, not merely the same kind: going back must uncover the old
        // page and not build another.
        EXPECT_EQ(topContent(), before);
        backToShell();
    }
    EXPECT_EQ(navigator->routes().size(), 1);

    // The next-session card leads to the Schedule tab.
    click(u"phone_nav_home"_s);
    // The card sits on the Home tab, so the change of tab below proves something only if the test
    // starts there.
    ASSERT_EQ(shell->tab(), MainShell::home);
    click(u"next_vorez_card"_s);
    EXPECT_EQ(shell->tab(), MainShell::schedule);
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(PhoneReachTest, TheScheduleTabHasBothGroupsAndAChevronOnlyWhereARowLeads)
{
    showPhoneShell();
    click(u"phone_nav_schedule"_s);
    auto *protection = find(u"schedule_tab_protection"_s);
    ASSERT_NE(protection, nullptr);
    EXPECT_TRUE(protection->isVisible());
    const struct
    {
        const char *row;
        const char *chevron;
        bool shown;
    } rows[] = {
        {"schedule_tab_apps", "schedule_tab_apps_chevron", true},
        {"schedule_tab_pause", "settings_tile_chevron", true},
        {"schedule_tab_limit", "settings_tile_chevron", true},
        {"schedule_tab_schedules", "settings_tile_chevron", true},
        {"schedule_tab_rules", "settings_tile_chevron", true},
        {"protection_phone_notice", "settings_tile_chevron", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        auto *tile = find(QString::fromLatin1(row.row));
        ASSERT_NE(tile, nullptr);
        // Several rows share one chevron name, so it is looked for inside the row's own tile.
        auto *chevron = tile->findChild<QWidget *>(QString::fromLatin1(row.chevron));
        // The notice row must have a chevron too, only hidden; a missing one would be a failure
        // and not a pass.
        ASSERT_NE(chevron, nullptr);
        EXPECT_EQ(chevron->isVisible(), row.shown);
    }
}

// The Schedule tab with both groups and the home with the next session and the skill map, in
// both themes, for a person to look at.
TEST_F(PhoneReachTest, Screenshots)
{
    showPhoneShell();
    // A new user: the skill map's empty web and the invitation to set a schedule.
    auto *invitation = find<NextVorezCard>(u"next_vorez_card"_s);
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->title(), u"Set a vorez alarm"_s);
    // The card lies far down the page and has to be scrolled into view before the picture.
    scrollAreaOf(invitation)->ensureWidgetVisible(invitation);
    settle();
    saveScreenshot(*navigator, u"phone_home_end_new_user_dark"_s);
    // Back to the top, so the next home picture does not start where this one ended.
    scrollAreaOf(invitation)->verticalScrollBar()->setValue(0);

    VorezSchedule evening;
    evening.id = u"sched_evening"_s;
    evening.name = u"Evening reading"_s;
    evening.start = QTime(17, 30);
    evening.end = QTime(18, 15);
    // Repeating daily, the schedule has a next start on whatever day the test clock stands, which
    // the card's title needs.
    evening.repeat = ScheduleRepeat::daily;
    awaitOrFail(controller().scheduleService().add(evening));
    for (CognitiveGameType game :
        {CognitiveGameType::stroop, CognitiveGameType::digitSpan, CognitiveGameType::reactionTest}) {
        // Three different games, one result each, make the played count of 3 checked on the skill
        // map.
        awaitOrFail(controller().recordCognitiveGameResult(
            {.gameType = game, .score = 700, .accuracy = 0.9, .difficultyLevel = 4, .xpEarned = 10}));
    }
    awaitOrFail(controller().saveGatedApp({.packageName = u"com.instagram.android"_s, .appName = u"Instagram"_s}));
    settle();

    for (const bool dark : {true, false}) {
        awaitOrFail(controller().toggleDarkMode(dark));
        settle();
        const QString theme = dark ? u"dark"_s : u"light"_s;
        click(u"phone_nav_home"_s);
        // Looked up again in each pass, so the test does not depend on the card surviving a change
        // of theme.
        auto *next = find<NextVorezCard>(u"next_vorez_card"_s);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->title(), u"Next: Evening reading"_s);
        auto *map = find<SkillMap>(u"home_skill_map"_s);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->size(), QSize(88, 88));
        EXPECT_EQ(SkillMapScores::playedCount(map->scores()), 3);
        saveScreenshot(*navigator, u"phone_home_"_s + theme);
        // Scrolled down to the brain card and the next session.
        scrollAreaOf(next)->ensureWidgetVisible(next);
        settle();
        saveScreenshot(*navigator, u"phone_home_end_"_s + theme);
        scrollAreaOf(next)->verticalScrollBar()->setValue(0);
        click(u"phone_nav_schedule"_s);
        saveScreenshot(*navigator, u"phone_schedule_tab_"_s + theme);
    }
}

} // namespace
