/*
 * Exercises the rules page and its add sheet: what the page shows for stored rules, which input
 * the sheet lets through, and whether a saved rule really blocks a window. Rules come in through
 * clicks on the sheet or straight through controller(), and are checked against the labels,
 * blockingRules() and the blockWindow calls that host records. The clock stands at Monday 9:30, so
 * a window from 9:00 to 10:00 counts as open. Pending work is flushed with drain(), settle() or
 * waitForChange() before the next look. The theme tests flip a static setting in AppColors and
 * build the page anew for each theme.
 */
#include "fake_desktop_host.h"
#include "limits_fixture.h"
#include "screens/limits/add_rule_sheet.h"
#include "screens/limits/limit_parts.h"
#include "screens/limits/rules_screen.h"
#include "screenshots.h"
#include "text_contrast.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/glyph_button.h"
#include "widgets/icon_square.h"
#include "widgets/pickers/time_field.h"
#include "widgets/pickers/time_picker_dialog.h"
#include "widgets/toggle_switch.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Slack is the program the rules are made for; Steam gives the edit test another one to move a
// rule to.
const QList<AppInfo> rulePrograms{
    limitsProgram(u"Slack"_s, u"slack.exe"_s, u"Messaging"_s), limitsProgram(u"Steam"_s, u"steam.exe"_s, u"Games"_s)};

// Builds a rule for Slack. The active days are left at their default, and the ACTIVE NOW checks
// below count on that default including Monday. Usage rules pass {} for both times.
BlockingRule ruleOf(const QString &id, RuleType type, std::optional<QTime> start, std::optional<QTime> end,
    std::optional<int> limit = std::nullopt, bool enabled = true)
{
    BlockingRule rule;
    rule.id = id;
    rule.appPackageName = u"slack.exe"_s;
    rule.appName = u"Slack"_s;
    rule.type = type;
    rule.startTime = start;
    rule.endTime = end;
    rule.dailyLimitMinutes = limit;
    rule.isEnabled = enabled;
    return rule;
}

class RulesScreenTest : public LimitsFixture
{
protected:
    // The base class sets up first, so the time set here is the one the test body sees.
    void SetUp() override
    {
        LimitsFixture::SetUp();
        clock->set(QDateTime(QDate(2025, 3, 3), QTime(9, 30)));
    }
    // Each call pushes another page, so the loops below pair it with popToFirst() to keep an old
    // page from answering the lookups by name.
    RulesScreen *show()
    {
        auto *screen = new RulesScreen(controller());
        navigator->pushRoute(RouteKind::page, screen);
        settle();
        return screen;
    }
    // Object names repeat from card to card, so a test with more than one card passes the card as
    // within; otherwise the whole window is searched.
    void click(const QString &key, QWidget *within = nullptr)
    {
        auto *button = (within ? within : window.get())->findChild<QAbstractButton *>(key);
        ASSERT_TRUE(button) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        waitForChange();
    }
    QString text(const QString &key, QWidget *within = nullptr) const
    {
        auto *label = (within ? within : window.get())->findChild<QLabel *>(key);
        return label ? label->text() : u"<none>"_s;
    }
    // False covers both a widget that does not exist and one that is hidden, itself or through a
    // parent below the window. The window itself need not be on screen for this to be true.
    bool shown(const QString &key) const
    {
        auto *widget = find<QWidget>(key);
        return widget && widget->isVisibleTo(window.get());
    }
    // Types a time into the time picker the button opened, and takes it.
    void pickTime(const QString &button, const QString &hour, const QString &minute, Qt::Key meridiem)
    {
        click(button);
        auto *dialog = find<TimePickerDialog>(u"time_picker_dialog"_s);
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->hourField(), hour);
        QTest::keyClicks(dialog->minuteField(), minute);
        // The letter key chooses the half of the day, A for AM, and Return in the same field then
        // accepts the whole time.
        QTest::keyClick(dialog->meridiemField(), meridiem);
        QTest::keyClick(dialog->meridiemField(), Qt::Key_Return);
        waitForChange();
    }
    // Needs the sheet to be open, as the button is used without a null check.
    bool saveEnabled() const { return find<DeskPrimaryButton>(u"rule_save"_s)->isEnabled(); }
    // A running total since host began recording, so a step that must not block is checked by the
    // count staying the same.
    qsizetype blocks() const { return host->callsOf(u"blockWindow"_s).size(); }
};

TEST_F(RulesScreenTest, RuleFromTheSheetShowsAtOnceAndBlocksInItsWindow)
{
    open(rulePrograms);
    show();
    // The empty page offers its own add button, and the floating one takes over once a rule
    // exists.
    EXPECT_TRUE(shown(u"rules_empty"_s));
    EXPECT_FALSE(shown(u"rules_add_fab"_s));

    click(u"rules_add_first"_s);
    ASSERT_TRUE(find<AddRuleSheet>(u"add_rule_sheet"_s));
    EXPECT_EQ(text(u"add_rule_title"_s), u"Add Block Rule"_s);
    // The sheet starts at 10:00 PM to 7:00 AM. That window runs past midnight, which is why the
    // notice is up before anything has been touched.
    EXPECT_EQ(find<DeskButton>(u"rule_start_time"_s)->text(), u"10:00 PM"_s);
    EXPECT_EQ(find<DeskButton>(u"rule_end_time"_s)->text(), u"7:00 AM"_s);
    EXPECT_TRUE(shown(u"rule_midnight_notice"_s));
    EXPECT_FALSE(saveEnabled()) << "no app yet";

    click(u"rule_select_app"_s);
    auto *search = find<QLineEdit>(u"rule_app_search"_s);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->placeholderText(), u"Search apps\u2026"_s);
    click(u"rule_app_slack.exe"_s);
    EXPECT_EQ(text(u"rule_app_name"_s), u"Slack"_s);
    EXPECT_TRUE(saveEnabled());

    pickTime(u"rule_start_time"_s, u"9"_s, u"00"_s, Qt::Key_A);
    EXPECT_EQ(find<DeskButton>(u"rule_start_time"_s)->text(), u"9:00 AM"_s);
    // With the end equal to the start, 9:00 to 9:00, the window is empty and saving is barred.
    // Moving the end to 10:00 clears that notice, and the midnight one stays away because the end
    // now follows the start on the same day.
    pickTime(u"rule_end_time"_s, u"9"_s, u"00"_s, Qt::Key_A);
    EXPECT_TRUE(shown(u"rule_empty_window_notice"_s));
    EXPECT_FALSE(saveEnabled());
    pickTime(u"rule_end_time"_s, u"10"_s, u"00"_s, Qt::Key_A);
    EXPECT_FALSE(shown(u"rule_empty_window_notice"_s));
    EXPECT_FALSE(shown(u"rule_midnight_notice"_s));
    // Every day starts switched on, so seven clicks leave none and block saving. The click on day
    // 0 afterwards turns Monday back on.
    for (int day = 0; day < 7; ++day)
        click(u"rule_day_"_s + QString::number(day));
    EXPECT_FALSE(saveEnabled()) << "no day";
    click(u"rule_day_0"_s);
    EXPECT_TRUE(saveEnabled());

    click(u"rule_save"_s);
    drain();
    settle();
    EXPECT_EQ(find<AddRuleSheet>(u"add_rule_sheet"_s), nullptr);
    ASSERT_EQ(controller().blockingRules().size(), 1);
    EXPECT_TRUE(find<QWidget>(u"rule_group_slack.exe"_s)) << "shown as soon as the sheet closed";
    EXPECT_FALSE(shown(u"rules_empty"_s));
    EXPECT_TRUE(shown(u"rules_add_fab"_s));
    EXPECT_TRUE(text(u"rule_schedule_row"_s).endsWith(u" \u2022 ACTIVE NOW"_s));

    // 2025-03-03 is a Monday, the one day left on.
    host->sendForeground(windowOf(u"slack.exe"_s, 5));
    drain();
    // Monday 9:30 lies in the saved window, so bringing Slack to the front causes one block.
    EXPECT_EQ(blocks(), 1);
    click(u"rule_toggle"_s);
    drain();
    EXPECT_FALSE(controller().blockingRules().first().isEnabled);
    // The same window comes forward again with the rule switched off; the total must stay at 1.
    host->sendForeground(windowOf(u"slack.exe"_s, 5));
    drain();
    EXPECT_EQ(blocks(), 1);
}

TEST_F(RulesScreenTest, UsageRuleReachedAndAnOpenWindowSwitchedOff)
{
    // The reset date is stored along with the usage so that the 75 minutes count as today's.
    open(rulePrograms, [](StorageService &storage) {
        awaitOrFail(storage.saveUsageData({{u"slack.exe"_s, 75}}));
        awaitOrFail(storage.saveLastUsageResetDate(Clock::now()));
    });
    // 75 used minutes against a limit of 60 put this rule past its limit: the page shows 1h 15m
    // used of 1h.
    awaitOrFail(controller().addBlockingRule(ruleOf(u"usage"_s, RuleType::usage, {}, {}, 60)));
    // Its window is open at 9:30 but the rule is switched off, which separates an open window from
    // a rule that blocks.
    awaitOrFail(controller().addBlockingRule(
        ruleOf(u"window"_s, RuleType::schedule, QTime(9, 0), QTime(10, 0), std::nullopt, false)));
    drain();
    show();
    auto *usage = find<QWidget>(u"rule_card_usage"_s);
    // This local hides the fixture's window for the rest of the test; text() and shown() still
    // search the fixture's one.
    auto *window = find<QWidget>(u"rule_card_window"_s);
    ASSERT_TRUE(usage && window);
    EXPECT_EQ(text(u"rule_group_used"_s), u"Used today: 1h 15m"_s);
    EXPECT_TRUE(shown(u"rule_group_blocked"_s));
    EXPECT_EQ(text(u"rule_type_chip"_s, usage), u"Daily Usage"_s);
    EXPECT_EQ(text(u"rule_limit_row"_s, usage), u"Limit: 1h \u2022 REACHED"_s);
    EXPECT_EQ(text(u"rule_used_text"_s, usage), u"Used  1h 15m"_s);
    EXPECT_EQ(text(u"rule_remaining_text"_s, usage), u"Daily limit reached"_s);
    EXPECT_EQ(text(u"rule_blocking_note"_s, usage), u"This rule is currently blocking the app"_s);
    // The row tells just whether the window is open now, so it reads ACTIVE NOW for the disabled
    // rule as well. The blocking note, which follows the switch, is missing from that card.
    EXPECT_TRUE(text(u"rule_schedule_row"_s, window).endsWith(u" \u2022 ACTIVE NOW"_s));
    EXPECT_EQ(window->findChild<QLabel *>(u"rule_blocking_note"_s), nullptr);
}

// The green of an open window and the amber of the midnight notice are text on the page or on
// their own tint: in the light theme they take the darker shade of their hue that reads there.
TEST_F(RulesScreenTest, AccentTextsReadInBothThemes)
{
    open(rulePrograms);
    awaitOrFail(controller().addBlockingRule(ruleOf(u"window"_s, RuleType::schedule, QTime(9, 0), QTime(10, 0))));
    drain();
    for (const bool dark : {false, true}) {
        const QString theme = dark ? u"dark"_s : u"light"_s;
        AppColors::setDark(dark);
        show();
        ASSERT_TRUE(text(u"rule_schedule_row"_s).endsWith(u" \u2022 ACTIVE NOW"_s));
        saveScreenshot(*window, u"rules_active_now_"_s + theme);
        // The colour is read from the label's palette, so a text coloured in some other way would
        // not be seen by this check.
        const QColor green = find<QLabel>(u"rule_schedule_row"_s)->palette().color(QPalette::WindowText);
        EXPECT_EQ(green, AppColors::ink(Accent::green)) << theme.toStdString();
        // Contrast is measured against a fixed page colour for each theme, and has to reach at
        // least 4.5 to 1.
        EXPECT_GE(contrastRatio(green.rgba(), dark ? 0xFF080D1A : 0xFFFFFFFF), 4.5) << theme.toStdString();
        // A new sheet opens with its overnight default, so the midnight notice is there without
        // entering a time.
        click(u"rules_add_fab"_s);
        ASSERT_TRUE(shown(u"rule_midnight_notice"_s));
        saveScreenshot(*window, u"rules_add_sheet_midnight_"_s + theme);
        auto *notice = find<QWidget>(u"rule_midnight_notice"_s)->findChild<QLabel *>();
        EXPECT_EQ(notice->palette().color(QPalette::WindowText), AppColors::ink(Accent::amber)) << theme.toStdString();
        // Drops the sheet and the page together, so the next round builds both under the other
        // theme.
        navigator->popToFirst();
        settle();
    }
    // The loop ends in the dark theme. The light one has to be set again here, because the shade
    // differs from the plain hue there.
    AppColors::setDark(false);
    EXPECT_NE(AppColors::ink(Accent::green), QColor::fromRgba(Accent::green)) << "darkened in the light theme";
    EXPECT_NE(AppColors::ink(Accent::amber), QColor::fromRgba(Accent::amber));
}

// With no rule, at the smallest window: the clock on its tint with the heading, line and button,
// all centred on the page; the add action and the sheet's header on the blue gradient.
TEST_F(RulesScreenTest, EmptyStateAndTheAddSheetAtTheSmallestWindow)
{
    open(rulePrograms);
    // Both the window and the navigator are sized before the page is made, so its layout is worked
    // out at 760 by 560.
    window->resize(760, 560);
    navigator->resize(window->size());
    for (const bool dark : {false, true}) {
        const QString theme = dark ? u"dark"_s : u"light"_s;
        AppColors::setDark(dark);
        RulesScreen *screen = show();
        saveScreenshot(*window, u"rules_empty_"_s + theme);
        // Here clock is the icon on the page and hides the fixture's clock of the same name.
        auto *clock = find<IconSquare>(u"rules_empty_icon"_s);
        ASSERT_TRUE(clock);
        EXPECT_EQ(clock->look().fill, IconSquareLook::Fill::tint);
        // The block's parts share the page's middle, and the block sits in the middle of the
        // room under the title bar.
        const auto middleOf = [&](const QWidget *part) { return part->mapTo(screen, part->rect().center()); };
        for (const QString &key : {u"rules_empty_icon"_s, u"rules_add_first"_s})
            EXPECT_NEAR(middleOf(find<QWidget>(key)).x(), screen->width() / 2, 2) << key.toStdString();
        const int top = clock->mapTo(screen, QPoint(0, 0)).y();
        const QWidget *first = find<QWidget>(u"rules_add_first"_s);
        const int bottom = first->mapTo(screen, QPoint(0, first->height())).y();
        const QWidget *room = screen->findChild<QScrollArea *>()->viewport();
        const int roomTop = room->mapTo(screen, QPoint(0, 0)).y();
        const int roomBottom = roomTop + room->height();
        // Compares the space above the block with the space below it. With a room from 60 to 560
        // and a block from 200 to 430, the gaps are 140 and 130; they differ by 10, which is
        // within the 24 allowed.
        EXPECT_NEAR(top - roomTop, roomBottom - bottom, 24) << theme.toStdString();

        auto *add = find<GlyphButton>(u"rules_add"_s);
        // The square has to be there before its fill is read in the next line.
        ASSERT_TRUE(add && add->square());
        EXPECT_EQ(add->square()->fill, IconSquareLook::Fill::blueGradient);
        click(u"rules_add"_s);
        auto *header = find<IconSquare>(u"add_rule_header_icon"_s);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->look().fill, IconSquareLook::Fill::blueGradient);
        saveScreenshot(*window, u"rules_add_sheet_"_s + theme);
        navigator->popToFirst();
        settle();
    }
}

// A theme changed under the open page (the settings pushed over it) leaves its background in the
// new theme, so its title reads there.
TEST_F(RulesScreenTest, ThePageFollowsAThemeChangedUnderIt)
{
    open(rulePrograms);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        RulesScreen *screen = show();
        // Flipped after the page was built, so the page has to take up the new colours itself;
        // settle() gives it the chance before they are read.
        AppColors::setDark(!dark);
        settle();
        auto *page = screen->findChild<LimitPage *>();
        ASSERT_NE(page, nullptr);
        // The expected colour is asked for after the flip and so belongs to the new theme, while
        // the value printed on failure is the theme the page was built in.
        EXPECT_EQ(page->palette().color(QPalette::Window), Desk::pageBackground()) << dark;
        expectReadableTexts(*window, dark ? u"rules_switched_to_light"_s : u"rules_switched_to_dark"_s);
        navigator->popToFirst();
        settle();
    }
}

TEST_F(RulesScreenTest, DeleteAsksAndOnlyDeleteRemoves)
{
    open(rulePrograms);
    // A rule of both kinds, so that the question has to name the schedule and the usage part.
    awaitOrFail(controller().addBlockingRule(ruleOf(u"both"_s, RuleType::both, QTime(9, 0), QTime(10, 0), 30)));
    drain();
    show();
    click(u"rule_delete"_s);
    EXPECT_EQ(text(u"rule_delete_text"_s), u"Remove this schedule + usage rule for Slack?"_s);
    navigator->maybePop(); // a tap outside
    waitForChange();
    // Closing the question without an answer must leave the rule in place, and the delete button
    // must be able to ask again.
    EXPECT_EQ(controller().blockingRules().size(), 1);
    click(u"rule_delete"_s);
    click(u"rule_delete_confirm"_s);
    drain();
    settle();
    EXPECT_TRUE(controller().blockingRules().isEmpty());
    EXPECT_TRUE(shown(u"rules_empty"_s));
}

TEST_F(RulesScreenTest, EditingKeepsTheIdTheKindAndTheLimitAndSwitchesTheRuleOn)
{
    open(rulePrograms);
    // Switched off and with a limit of 45 minutes, values the clicks below do not touch, so the
    // result shows what saving does with them.
    awaitOrFail(controller().addBlockingRule(
        ruleOf(u"kept"_s, RuleType::both, QTime(9, 0), QTime(10, 0), 45, /*enabled=*/false)));
    drain();
    show();
    click(u"rule_edit"_s);
    EXPECT_EQ(text(u"add_rule_title"_s), u"Edit Rule"_s);
    EXPECT_EQ(text(u"rule_app_name"_s), u"Slack"_s);
    click(u"rule_app_tile"_s);
    click(u"rule_app_steam.exe"_s);
    click(u"rule_save"_s);
    drain();
    // One rule in the list means that the edit replaced the old record and did not add a second.
    // The program is the one thing changed by hand; the id, the kind and the 45 minutes come from
    // the old record, and saving switches the rule on.
    const QList<BlockingRule> rules = controller().blockingRules();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.first().id, u"kept"_s);
    EXPECT_EQ(rules.first().appPackageName, u"steam.exe"_s);
    EXPECT_EQ(rules.first().type, RuleType::both);
    EXPECT_EQ(rules.first().dailyLimitMinutes, 45);
    EXPECT_TRUE(rules.first().isEnabled);
    settle();
    // Groups go by program, so the moved rule needs a group for Steam and the emptied Slack group
    // has to go.
    EXPECT_TRUE(find<QWidget>(u"rule_group_steam.exe"_s));
    EXPECT_EQ(find<QWidget>(u"rule_group_slack.exe"_s), nullptr);
}

} // namespace
