/*
 * Drives the pause page with real clicks and checks the outcome in three places: the text on a
 * program's tile, the record the controller holds, and the prompt raised when a program comes to
 * the front. The text helpers are tested first, with no window. The window tests open the fixture
 * with two programs, save gated apps before show() where the page should start with tiles, and
 * then find widgets by object name.
 */
#include "fake_desktop_host.h"
#include "limits_fixture.h"
#include "navigation/popup_menu.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/desktop/desktop_prompt.h"
#include "screens/limits/open_pause_screen.h"
#include "storage/settings_store.h"
#include "widgets/app_icon.h"
#include "widgets/blocking/app_picker_sheet.h"
#include "widgets/desk/desk_button.h"

#include <algorithm>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both limits are optional and opens comes first, so a program with just a time limit needs an
// explicit nullopt before the minutes, as in (nullopt, 90).
GatedApp gatedOf(const QString &package, const QString &name, std::optional<int> opens = std::nullopt,
    std::optional<int> minutes = std::nullopt)
{
    return {.packageName = package, .appName = name, .dailyOpenLimit = opens, .dailyMinutesLimit = minutes};
}

TEST(OpenPauseTexts, StatusLinesLabelsAndCaptions)
{
    // 75 of 90 minutes still shows the running line, with 90 written as 1 h 30 min. At 90 of 90
    // the limit counts as reached and the counts give way to the used-up text.
    EXPECT_EQ(OpenPauseScreen::statusLine(gatedOf(u"a"_s, u"A"_s, std::nullopt, 90), 2, 0, 75),
        u"Today: 75 of 1 h 30 min \u00b7 opened 2 \u00b7 skipped 0"_s);
    EXPECT_EQ(OpenPauseScreen::statusLine(gatedOf(u"a"_s, u"A"_s, std::nullopt, 90), 2, 0, 90),
        u"Time used up today \u00b7 opens again tomorrow"_s);
    // Without a usage figure the time part is dropped, even though a time limit is set.
    EXPECT_EQ(OpenPauseScreen::statusLine(gatedOf(u"a"_s, u"A"_s, std::nullopt, 90), 1, 3, std::nullopt),
        u"Today: opened 1 \u00b7 skipped 3"_s);
    // An open limit alone does not bring the 40 used minutes into the line.
    EXPECT_EQ(OpenPauseScreen::statusLine(gatedOf(u"a"_s, u"A"_s, 5), 1, 3, 40), u"Today: opened 1 \u00b7 skipped 3"_s);
    EXPECT_EQ(OpenPauseScreen::openLimitLabel(std::nullopt), u"Opens: no limit"_s);
    EXPECT_EQ(OpenPauseScreen::openLimitLabel(7), u"Opens: 7/day"_s);
    EXPECT_EQ(OpenPauseScreen::timeLimitLabel(std::nullopt), u"Time: no limit"_s);
    EXPECT_EQ(OpenPauseScreen::timeLimitLabel(90), u"Time: 1 h 30 min/day"_s);
    // Zero takes the plural form like 2 does; 1 alone is singular.
    const QList<std::tuple<int, QString, QString>> counts{{0, u"opens skipped today"_s, u"times opened"_s},
        {1, u"open skipped today"_s, u"time opened"_s}, {2, u"opens skipped today"_s, u"times opened"_s}};
    for (const auto &[count, skips, opens] : counts) {
        EXPECT_EQ(OpenPauseScreen::skipsCaption(count), skips);
        EXPECT_EQ(OpenPauseScreen::opensCaption(count), opens);
    }
}

class OpenPauseScreenTest : public LimitsFixture
{
protected:
    // The usage text is spliced in as a JSON object, not as a quoted string, so it must be valid
    // JSON itself: {"slack.exe":600000} stores 600000 / 60000 = 10 minutes.
    static void seedUsage(const QString &usage)
    {
        awaitOrFail(SettingsStore::instance().setString(
            u"desktop_usage_v2"_s, u"{\"day\":\"2025-03-03\",\"ms\":"_s + usage + u'}'));
    }
    OpenPauseScreen *show()
    {
        auto *screen = new OpenPauseScreen(controller());
        navigator->pushRoute(RouteKind::page, screen);
        waitForChange();
        return screen;
    }
    // Passing a tile as within limits the search to that program's own buttons. A missing button
    // is a fatal failure that leaves this helper, while the calling test runs on.
    void click(const QString &key, QWidget *within = nullptr)
    {
        auto *button = (within ? within : window.get())->findChild<QAbstractButton *>(key);
        ASSERT_TRUE(button) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        waitForChange();
    }
    GatedAppTile *tile(const QString &package) const { return find<GatedAppTile>(u"open_pause_tile_"_s + package); }
    // Plays the program coming to the front, lets the pending work finish, then reads the prompt
    // the shared channel holds at that point. Nullopt means that no prompt is up.
    std::optional<QString> promptFor(const QString &exe, qint64 hwnd)
    {
        host->sendForeground(windowOf(exe, hwnd));
        drain();
        const auto &prompt = DesktopBlockingChannel::instance().prompt();
        return prompt ? std::optional(promptKey(*prompt)) : std::nullopt;
    }
};

const QList<AppInfo> pausePrograms{limitsProgram(u"Slack"_s, u"slack.exe"_s), limitsProgram(u"code"_s, u"code.exe"_s)};

TEST_F(OpenPauseScreenTest, ProgramAddedThroughThePickerIsPausedThenFreedByTheCross)
{
    open(pausePrograms);
    show();
    // The summary for today stays hidden while nothing is gated and appears with the first tile.
    EXPECT_TRUE(find<QWidget>(u"open_pause_today"_s)->isHidden());
    EXPECT_EQ(find<DeskButton>(u"open_pause_add"_s)->text(), u"Add a program"_s);

    click(u"open_pause_add"_s);
    auto *picker = find<AppPickerSheet>(u"app_picker_sheet"_s);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->shownApps().size(), 2);
    // Rows are sorted without regard to case: a plain character comparison would put the capital S
    // of Slack before the small c of code.
    EXPECT_EQ(picker->shownApps().first().name, u"code"_s);
    click(u"app_picker_row_slack.exe"_s);
    ASSERT_TRUE(tile(u"slack.exe"_s));
    EXPECT_EQ(tile(u"slack.exe"_s)->status(), u"Today: opened 0 \u00b7 skipped 0"_s);
    EXPECT_FALSE(find<QWidget>(u"open_pause_today"_s)->isHidden());

    // A program gated without limits still gets a prompt.
    EXPECT_EQ(promptFor(u"slack.exe"_s, 4), u"gate:slack.exe:P|1|null|false"_s);

    click(u"open_pause_remove"_s, tile(u"slack.exe"_s));
    EXPECT_FALSE(controller().isGated(u"slack.exe"_s));
    EXPECT_EQ(tile(u"slack.exe"_s), nullptr);
    // The window is the same as before, so this also shows that the earlier prompt is gone, since
    // promptFor reads whatever prompt is up.
    EXPECT_FALSE(promptFor(u"slack.exe"_s, 4));
}

TEST_F(OpenPauseScreenTest, TimeLimitUsedUpClosesTheProgramAndClearingItKeepsTheOpenLimit)
{
    // Exactly 10 minutes, so that the 10-minute item picked below is used up the moment it is
    // saved.
    seedUsage(u"{\"slack.exe\":600000}"_s);
    open(pausePrograms);
    awaitOrFail(controller().saveGatedApp(gatedOf(u"slack.exe"_s, u"Slack"_s, 7)));
    show();
    // This pointer is used across the limit changes below, which works because the tile is updated
    // in place and not rebuilt; the last check holds the page to that.
    GatedAppTile *slack = tile(u"slack.exe"_s);
    ASSERT_TRUE(slack);
    EXPECT_EQ(slack->findChild<DeskButton *>(u"open_pause_open_limit"_s)->text(), u"Opens: 7/day"_s);

    click(u"open_pause_open_limit"_s, slack);
    auto *menu = find<PopupMenu>(u"popup_menu"_s);
    ASSERT_TRUE(menu);
    // 7 is no menu value: no row is marked (and so none is bold).
    const QList<QAbstractButton *> rows = menu->findChildren<QAbstractButton *>();
    EXPECT_EQ(rows.size(), 6);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](QAbstractButton *row) { return row->isChecked(); }));
    // Closes the menu without a choice, so the open limit of 7 has to survive until it is checked
    // below.
    navigator->maybePop();
    waitForChange();

    click(u"open_pause_time_limit"_s, slack);
    click(u"open_pause_time_item_10"_s);
    // Picking a time writes the minutes and carries the open limit over: 10 minutes now stand
    // beside 7 opens.
    EXPECT_EQ(controller().gatedApps().first().dailyMinutesLimit, 10);
    EXPECT_EQ(controller().gatedApps().first().dailyOpenLimit, 7);
    EXPECT_EQ(slack->status(), u"Time used up today \u00b7 opens again tomorrow"_s);
    EXPECT_TRUE(slack->statusWarns());
    EXPECT_EQ(promptFor(u"slack.exe"_s, 4), u"gate:slack.exe:T|10"_s);

    click(u"open_pause_time_limit"_s, slack);
    click(u"open_pause_time_item_none"_s);
    EXPECT_FALSE(controller().gatedApps().first().dailyMinutesLimit);
    EXPECT_EQ(controller().gatedApps().first().dailyOpenLimit, 7);
    // Clearing the limit brings the counts back although the 10 used minutes remain; just the
    // start of the line is compared, which leaves the number of opens free.
    EXPECT_TRUE(slack->status().startsWith(u"Today: opened "_s));
    EXPECT_FALSE(slack->statusWarns());
    EXPECT_EQ(tile(u"slack.exe"_s), slack); // the tile stays
}

TEST_F(OpenPauseScreenTest, GatedProgramsAreNeverOffered)
{
    open(pausePrograms);
    awaitOrFail(controller().saveGatedApp(gatedOf(u"slack.exe"_s, u"Slack"_s)));
    awaitOrFail(controller().saveGatedApp(gatedOf(u"code.exe"_s, u"code"_s)));
    // This one is not among the installed programs, so its tile has no listed icon to take and
    // shows the 📱 fallback.
    awaitOrFail(controller().saveGatedApp(gatedOf(u"gone.exe"_s, u"Gone"_s)));
    show();
    EXPECT_EQ(tile(u"gone.exe"_s)->findChild<AppIcon *>()->description().emoji, u"📱"_s);
    click(u"open_pause_add"_s);
    auto *picker = find<AppPickerSheet>(u"app_picker_sheet"_s);
    ASSERT_TRUE(picker);
    // Both installed programs are gated already, which leaves the picker nothing to list.
    EXPECT_TRUE(picker->noAppsShown());
}

} // namespace
