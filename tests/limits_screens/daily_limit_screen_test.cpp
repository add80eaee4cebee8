/*
 * Drives the daily limit screen with mouse clicks and checks what reaches the saved budget, the
 * blocking engine and the visible labels. A test usually stores usage and history first, then
 * opens the window, saves a budget through the controller and pushes the screen. Clicks go through
 * the screen to the controller, while foreground events from the fake host go to the engine, which
 * reads the same budget. After a change the tests drain pending work before reading labels,
 * because saving and loading are asynchronous.
 */
#include "app_lifecycle.h"
#include "desktop/elided_line.h"
#include "fake_desktop_host.h"
#include "limits_fixture.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/desktop/desktop_prompt.h"
#include "screens/limits/daily_limit_screen.h"
#include "screens/limits/limit_parts.h"
#include "scripted_blocking_service.h"
#include "storage/settings_store.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/blocking/app_picker_sheet.h"
#include "widgets/desk/desk_button.h"
#include "widgets/toggle_switch.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class DailyLimitScreenTest : public LimitsFixture
{
protected:
    // Today's counted use and earlier days, stored before the engine reads them.
    static void seed(const QString &usage, const QString &history = u"{}"_s)
    {
        // Use is stored in milliseconds per program under the day 2025-03-03, so 1200000 stands
        // for 20 minutes. History holds minutes per date.
        awaitOrFail(SettingsStore::instance().setString(
            u"desktop_usage_v2"_s, u"{\"day\":\"2025-03-03\",\"ms\":"_s + usage + u'}'));
        awaitOrFail(SettingsStore::instance().setString(u"desktop_screen_time_v1"_s, history));
    }
    // Saves a whole new budget, so arguments left out reset the allowed list and strict mode to
    // their defaults. It goes past the screen, which lets a test change the budget while the
    // screen is open.
    static void setBudget(bool enabled, int limit, QStringList allowed = {}, bool strict = false)
    {
        DailyBudget budget;
        budget.enabled = enabled;
        budget.limitMinutes = limit;
        budget.allowedPackages = std::move(allowed);
        budget.strict = strict;
        awaitOrFail(controller().saveDailyBudget(budget));
    }
    // Needs open() to have run, since that creates the navigator. The wait lets the screen finish
    // loading before a test reads it.
    DailyLimitScreen *show()
    {
        auto *screen = new DailyLimitScreen(controller());
        navigator->pushRoute(RouteKind::page, screen);
        waitForChange();
        return screen;
    }
    QString text(const QString &key) const
    {
        auto *label = find<QLabel>(key);
        return label ? label->text() : u"<none>"_s;
    }
    // Asks about visibility relative to the test window, so a hidden parent card counts too. A
    // widget that does not exist also gives false.
    bool shown(const QString &key) const
    {
        auto *widget = find<QWidget>(key);
        return widget && widget->isVisibleTo(window.get());
    }
    // A failed ASSERT leaves this helper alone, and the calling test goes on with its next line.
    void click(const QString &key)
    {
        auto *button = find<QAbstractButton>(key);
        ASSERT_TRUE(button) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        waitForChange();
    }
    static DesktopBlockingChannel &engine() { return DesktopBlockingChannel::instance(); }
};

const QList<AppInfo> programs{limitsProgram(u"Slack"_s, u"slack.exe"_s), limitsProgram(u"Code"_s, u"code.exe"_s),
    limitsProgram(u"steam"_s, u"steam.exe"_s)};

TEST_F(DailyLimitScreenTest, UsedUpBudgetBlocksCountedProgramsOnly)
{
    seed(u"{\"slack.exe\":1200000}"_s);
    open(programs);
    show();
    click(u"daily_limit_switch"_s);
    click(u"daily_limit_preset_60"_s);
    // The steps are 15 minutes: 60 goes to 45, 30 and then 15, the lowest limit, where the button
    // is disabled.
    for (int i = 0; i < 3; ++i)
        click(u"daily_limit_less"_s);
    EXPECT_EQ(controller().dailyBudget().limitMinutes, 15);
    EXPECT_TRUE(controller().dailyBudget().enabled);
    EXPECT_FALSE(find<QAbstractButton>(u"daily_limit_less"_s)->isEnabled());
    EXPECT_EQ(text(u"daily_limit_today_title"_s), u"Used up for today"_s);
    EXPECT_EQ(text(u"daily_limit_today_body"_s), u"20 min used of 15 min."_s);
    auto *bar = find<ShareBar>(u"daily_limit_today_bar"_s);
    // 20 of 15 minutes would be more than full, so the bar stops at 1.0.
    EXPECT_DOUBLE_EQ(bar->fill(), 1.0);
    EXPECT_EQ(bar->color(), QColor::fromRgba(Accent::red));

    // A program that never counts goes free; the others meet the budget prompt.
    setBudget(true, 15, {u"code.exe"_s});
    drain();
    host->sendForeground(windowOf(u"code.exe"_s, 8));
    EXPECT_FALSE(engine().prompt());
    EXPECT_TRUE(host->callsOf(u"blockWindow"_s).isEmpty());
    host->sendForeground(windowOf(u"slack.exe"_s, 7));
    ASSERT_TRUE(engine().prompt());
    // The key joins the kind of prompt and the program, which tells a budget prompt from other
    // kinds for the same program.
    EXPECT_EQ(promptKey(*engine().prompt()), u"budget:slack.exe"_s);
    // One call in total: slack.exe was blocked and the earlier code.exe window added none.
    EXPECT_EQ(host->callsOf(u"blockWindow"_s).size(), 1);

    // Strict gives no extra time.
    click(u"daily_limit_strict"_s);
    EXPECT_TRUE(controller().dailyBudget().strict);
    // The window is reported again so that the engine judges it under the strict budget. Asking
    // for extra time then leaves the added minutes at 0.
    host->sendForeground(windowOf(u"slack.exe"_s, 7));
    awaitOrFail(engine().budgetAddTime());
    EXPECT_EQ(engine().budget().extraMinutes(), 0);
}

TEST_F(DailyLimitScreenTest, StepsStopAtTheRangeAndTheOffStateHidesTheCards)
{
    open(programs);
    // One 15 minute step below the top: 945 + 15 = 960 minutes, which is 16 h.
    setBudget(true, 945);
    show();
    click(u"daily_limit_more"_s);
    EXPECT_EQ(controller().dailyBudget().limitMinutes, 960);
    EXPECT_FALSE(find<QAbstractButton>(u"daily_limit_more"_s)->isEnabled());
    EXPECT_EQ(text(u"daily_limit_switch_subtitle"_s), u"16 h a day for all programs together"_s);
    click(u"daily_limit_switch"_s);
    EXPECT_FALSE(controller().dailyBudget().enabled);
    EXPECT_FALSE(shown(u"daily_limit_value"_s));
    EXPECT_EQ(text(u"daily_limit_switch_subtitle"_s), u"Set one daily limit for all your programs"_s);
    EXPECT_EQ(text(u"daily_limit_today_title"_s), u"0 min so far today"_s);
    EXPECT_FALSE(shown(u"daily_limit_today_bar"_s));
    // Switching back on shows 16 h again, so the off state keeps the limit and only hides it.
    click(u"daily_limit_switch"_s);
    EXPECT_EQ(text(u"daily_limit_value"_s), u"16 h"_s);
}

TEST_F(DailyLimitScreenTest, CardTitlesAreSmallSpacedCapitalsLikeTheExplanation)
{
    open(programs);
    setBudget(true, 120);
    show();
    QMap<QString, QLabel *> headings;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (QStringList{u"DAILY LIMIT"_s, u"NEVER COUNTED"_s, u"HOW IT WORKS"_s}.contains(label->text()))
            headings.insert(label->text(), label);
    }
    // Must stop the test here on a missing heading, because value() would give a null pointer that
    // the lines below dereference.
    ASSERT_EQ(headings.size(), 3);
    const QLabel *model = headings.value(u"HOW IT WORKS"_s);
    for (const QString &title : {u"DAILY LIMIT"_s, u"NEVER COUNTED"_s}) {
        const QLabel *heading = headings.value(title);
        EXPECT_EQ(heading->font(), model->font()) << title.toStdString();
        // QLabel draws its text in the WindowText role, so this compares the colour that is seen.
        EXPECT_EQ(heading->palette().color(QPalette::WindowText), model->palette().color(QPalette::WindowText))
            << title.toStdString();
        EXPECT_GT(heading->font().letterSpacing(), 0) << title.toStdString();
    }
}

TEST_F(DailyLimitScreenTest, WeekCardAndSuggestionFollowTheLastDays)
{
    // Only two of the last seven days have a record. 200 minutes is over the limit of 180 and 100
    // is under it, which gives "1 of the last 2 days"; days without a record are left out of the
    // count.
    seed(u"{}"_s, uR"({"2025-02-28":200,"2025-03-01":100})"_s);
    open(programs);
    setBudget(true, 180);
    show();
    EXPECT_TRUE(shown(u"daily_limit_week"_s));
    EXPECT_EQ(text(u"daily_limit_week_title"_s), u"LAST 7 DAYS"_s);
    EXPECT_EQ(text(u"daily_limit_week_summary"_s), u"Under 3 h on 1 of the last 2 days"_s);
    const QList<DailyLimitTexts::Bar> bars = find<WeekChart>(u"daily_limit_week_chart"_s)->bars();
    ASSERT_EQ(bars.size(), 7);
    // The seven bars end with yesterday, 2025-03-02, at index 6. That puts 2025-02-28 at index 4,
    // amber for being over the limit, and 2025-03-01 at index 5, half as high as the 200 minute
    // day.
    EXPECT_EQ(bars.at(4).color, Accent::amber);
    EXPECT_DOUBLE_EQ(bars.at(5).height, 0.5);
    // The average covers the recorded days alone: (200 + 100) / 2 = 150 minutes.
    EXPECT_EQ(text(u"daily_limit_suggestion_text"_s),
        u"Last week you averaged 2 h 30 min a day. Start a little under that, then lower it week by week."_s);
    auto *use = find<DeskButton>(u"daily_limit_use_suggestion"_s);
    EXPECT_EQ(use->text(), u"Use 2 h"_s);
    click(u"daily_limit_use_suggestion"_s);
    EXPECT_EQ(controller().dailyBudget().limitMinutes, 120);
    // Once the limit equals the suggestion there is nothing left to apply, so the button goes
    // while the text stays.
    EXPECT_FALSE(shown(u"daily_limit_use_suggestion"_s));
    EXPECT_TRUE(shown(u"daily_limit_suggestion_text"_s));
}

TEST_F(DailyLimitScreenTest, NoCountedDayHidesTheWeekAndTheSuggestion)
{
    // A stored day with 0 minutes is treated like a day without a record.
    seed(u"{}"_s, uR"({"2025-02-28":0})"_s);
    open(programs);
    setBudget(true, 180);
    show();
    EXPECT_FALSE(shown(u"daily_limit_week"_s));
    EXPECT_FALSE(shown(u"daily_limit_suggestion"_s));
}

TEST_F(DailyLimitScreenTest, StatusReloadsEachMinuteAndOnResume)
{
    // Two triggers that must each reload the status: a minute passing on the test clock, and the
    // app resuming. Pausing first makes the resume a change of state.
    const QList<std::pair<const char *, std::function<void()>>> reloads{
        {"minute", [this] { clock->advance(60'000); }},
        {"resume",
            [] {
                AppLifecycle::instance().setState(AppLifecycleState::paused);
                AppLifecycle::instance().setState(AppLifecycleState::resumed);
            }},
    };
    for (const auto &[name, reload] : reloads) {
        SCOPED_TRACE(name);
        seed(u"{\"slack.exe\":1200000}"_s);
        open(programs);
        setBudget(true, 15);
        show();
        EXPECT_EQ(text(u"daily_limit_today_title"_s), u"Used up for today"_s);
        // Extra time taken at the prompt changes nothing the screen follows until it reloads.
        host->sendForeground(windowOf(u"slack.exe"_s, 7));
        awaitOrFail(engine().budgetAddTime());
        waitForChange();
        EXPECT_EQ(text(u"daily_limit_today_title"_s), u"Used up for today"_s);
        reload();
        waitForChange();
        // The extra time gives ten minutes from now, so it covers what was over too.
        EXPECT_EQ(text(u"daily_limit_today_title"_s), u"10 min left today"_s);
        // 15 + 15 added - 20 used = 10 minutes left. The 5 minutes over the limit come out of the
        // added time.
        EXPECT_EQ(text(u"daily_limit_today_body"_s), u"20 min used of 15 min, plus 15 min added."_s);
        window.reset();
        // Each trigger needs a fresh engine and store, so the fixture is rebuilt by hand. Ending
        // on SetUp() leaves a valid fixture for the TearDown() that the test framework runs
        // itself.
        TearDown();
        SetUp();
    }
}

TEST_F(DailyLimitScreenTest, NeverCountedRowsAndAPickWhileTheBudgetChanged)
{
    open(programs);
    // mystery.exe is not among the known programs, so its row falls back to a general icon and
    // shows the package name.
    setBudget(true, 180, {u"mystery.exe"_s, u"slack.exe"_s});
    show();
    auto *mystery = find<QWidget>(u"daily_limit_allowed_mystery.exe"_s);
    ASSERT_TRUE(mystery);
    EXPECT_EQ(mystery->findChild<AppIcon *>()->description().emoji, u"📱"_s);
    EXPECT_EQ(mystery->findChild<ElidedLine *>()->text(), u"mystery.exe"_s);
    auto *countAgain = find<QAbstractButton>(u"daily_limit_count_again_slack.exe"_s);
    EXPECT_EQ(countAgain->toolTip(), u"Count Slack again"_s);
    click(u"daily_limit_count_again_slack.exe"_s);
    EXPECT_EQ(controller().dailyBudget().allowedPackages, QStringList{u"mystery.exe"_s});
    EXPECT_EQ(find<QWidget>(u"daily_limit_allowed_mystery.exe"_s), mystery); // the row stays

    click(u"daily_limit_add_allowed"_s);
    auto *picker = find<AppPickerSheet>(u"app_picker_sheet"_s);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->shownApps().size(), 3);
    // Slack is first in the stored list, so Code in first place shows that the picker sorts by
    // name.
    EXPECT_EQ(picker->shownApps().first().name, u"Code"_s);
    // Changes the limit while the picker is open. The pick has to be added to the budget as it is
    // now; a copy taken when the picker opened would bring back 180 minutes.
    setBudget(true, 240, {u"mystery.exe"_s});
    QTest::mouseClick(find<QAbstractButton>(u"app_picker_row_steam.exe"_s), Qt::LeftButton);
    waitForChange();
    EXPECT_EQ(controller().dailyBudget().limitMinutes, 240);
    EXPECT_EQ(controller().dailyBudget().allowedPackages, (QStringList{u"mystery.exe"_s, u"steam.exe"_s}));
}

TEST_F(DailyLimitScreenTest, PhoneFormNamesThePhoneAndItsPaymentApps)
{
    usePhoneForm();
    controller();
    ScriptedBlockingService phone;
    phone.answer(u"getEssentialApps"_s,
        EncodableMap{{u"payments"_s,
            EncodableList{EncodableMap{{u"packageName"_s, u"a.pay"_s}, {u"name"_s, u"A"_s}},
                EncodableMap{{u"packageName"_s, u"b.pay"_s}, {u"name"_s, u"B"_s}},
                EncodableMap{{u"packageName"_s, u"c.pay"_s}, {u"name"_s, u"C"_s}}}}});
    open({});
    controller().didChangeAppLifecycleState(AppLifecycleState::resumed);
    setBudget(true, 180);
    show();
    EXPECT_EQ(window->findChild<LimitPage *>()->title(), u"Daily phone limit"_s);
    // The service answers with three payment apps, but the sentence names the first two.
    EXPECT_EQ(text(u"daily_limit_never_counted_text"_s),
        u"Calls, camera and payment apps like A and B always work and never count."_s);
    EXPECT_EQ(find<DeskButton>(u"daily_limit_add_allowed"_s)->text(), u"Add an app that never counts"_s);
}

} // namespace
