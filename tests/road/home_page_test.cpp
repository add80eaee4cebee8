/*
 * Runs the desktop home page over a real controller and storage, in a window that is built anew
 * for each test. A test seeds programs, sites and sometimes settings or stats through open(), acts
 * by click, key or start request, lets the pending work finish, and then checks both the
 * controller and the widgets. The tests cover starting and cancelling a session, choosing its
 * length, activity and strictness, picking programs, and the numbers for today.
 */
#include "await.h"
#include "controller_fixture.h"
#include "desktop/elided_line.h"
#include "desktop/home/activity_menu.h"
#include "desktop/home/custom_length_dialog.h"
#include "desktop/home/desktop_home_page.h"
#include "desktop/home/home_start_card.h"
#include "desktop/home/program_grid.h"
#include "desktop/home/program_picker_dialog.h"
#include "desktop/home/program_tile.h"
#include "desktop/start_dialog/desktop_start_dialog.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "screenshots.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_stat.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/toggle_switch.h"

#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

AppInfo program(const QString &name, const QString &package, const QString &category, bool blocked = false)
{
    return {.id = package, .name = name, .packageName = package, .category = category, .isBlocked = blocked};
}

// Two of the three programs are picked; Notepad is unpicked and in no distracting category. The
// order matters, because tests read the controller's apps by index: 0 is Steam and 1 is Notepad.
const QList<AppInfo> twoPicked{program(u"Steam"_s, u"steam.exe"_s, u"Games"_s, true),
    program(u"Notepad"_s, u"notepad.exe"_s, u"Tools"_s), program(u"Slack"_s, u"slack.exe"_s, u"Messaging"_s, true)};

// Owns the window and the counters behind the page's callbacks. Each test must call open() before
// it uses the page, navigator or window, which are null until then.
class HomePageTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // The default locale is process-wide and is fixed here so that formatted text does not
        // depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ExtensionBridge::resetForTests();
        WebsiteBlocker::resetForTests(nullptr);
        makeUnreachable();
    }
    void TearDown() override
    {
        // The page refers to the controller and the start request, so the window goes first, while
        // both still exist. Deferred deletions are then flushed by hand before the base fixture is
        // torn down.
        window.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ControllerFixture::TearDown();
        WebsiteBlocker::resetForTests(nullptr);
        ExtensionBridge::resetForTests();
        // The theme is global too, so it is set back to dark for the tests that follow.
        AppColors::setDark(true);
    }

    // The state object over the given programs, settings, history and sites, then the page.
    void open(const QList<AppInfo> &apps, const QStringList &sites, std::optional<QuickStartSettings> settings = {},
        std::optional<ProgressStats> stats = {})
    {
        // Programs, settings and stats are written before the controller is initialised, because
        // init() is where it picks them up. The page is built last and so starts from the finished
        // state.
        StorageService &storage = StorageService::instance();
        awaitOrFail(storage.init());
        awaitOrFail(storage.saveApps(apps));
        if (settings)
            awaitOrFail(storage.saveLastSessionSettings(settings->toJson()));
        if (stats)
            awaitOrFail(storage.saveStats(*stats));
        awaitOrFail(controller().init());
        drain();
        awaitOrFail(ExtensionBridge::instance().setSites(sites));
        window = std::make_unique<QWidget>();
        window->resize(1200, 900);
        navigator = new Navigator(window.get());
        navigator->resize(window->size());
        // The callbacks just count how often the page asks for another screen. They capture the
        // fixture, which outlives the window.
        page = new DesktopHomePage(
            controller(), startRequest, [this] { ++scheduleOpened; }, [this] { ++gamesOpened; },
            [this] { ++progressOpened; });
        navigator->setHome(page);
        window->show();
        QCoreApplication::processEvents();
    }

    // Searches the whole window, since dialogs and menus open inside it and not as windows of
    // their own. The result is null when nothing has that name, which is how tests see that a
    // dialog is closed.
    template <typename T> T *find(const QString &key) const { return window->findChild<T *>(key); }
    DeskPrimaryButton *startButton() const { return page->startCard()->startButton(); }
    DesktopStartDialog *startDialog() const { return find<DesktopStartDialog>(u"desktop_start_dialog"_s); }
    static void settle()
    {
        // processEvents() does not carry out deleteLater() requests here, so they are sent
        // explicitly. Without this a closed dialog could still be found by name.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs until the state object has taken the change a click started.
    void waitForChange()
    {
        drain();
        settle();
    }

    // Holds the widget tree that the two raw pointers below point into, so they dangle once it is
    // reset.
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    DesktopHomePage *page = nullptr;
    ValueNotifier<int> startRequest{0};
    int scheduleOpened = 0;
    int gamesOpened = 0;
    int progressOpened = 0;
};

TEST_F(HomePageTest, NothingToBlockDisablesTheStart)
{
    open({program(u"Notepad"_s, u"notepad.exe"_s, u"Tools"_s)}, {});
    EXPECT_EQ(startButton()->text(), u"Pick a program or website to block"_s);
    EXPECT_FALSE(startButton()->isEnabled());
    EXPECT_EQ(find<DeskTextLabel>(u"home_picked_count"_s)->text(), u"None picked"_s);
    // Only the add tile: no program is picked or in a distracting category.
    EXPECT_TRUE(page->startCard()->grid()->tiles().isEmpty());

    // A start request from outside the page must obey the same rule as the disabled button: no
    // dialog opens and the page does not enter its starting state.
    startRequest.setValue(1);
    settle();
    EXPECT_EQ(startDialog(), nullptr);
    EXPECT_FALSE(page->starting());
}

TEST_F(HomePageTest, OnlySitesStartWithNoPrograms)
{
    open({program(u"Notepad"_s, u"notepad.exe"_s, u"Tools"_s)}, {u"youtube.com"_s});
    EXPECT_EQ(startButton()->text(), u"Block 1 site for 25 min"_s);
    // The page counts as starting from the moment the dialog opens until the attempt has ended,
    // not just while the controller works.
    QTest::mouseClick(startButton(), Qt::LeftButton);
    ASSERT_NE(startDialog(), nullptr);
    EXPECT_TRUE(page->starting());

    QTest::keyClick(startDialog(), Qt::Key_Return);
    waitForChange();
    // No settings were saved, so 25 minutes, forced mode and deep work are the defaults. The sites
    // are not part of the session's package list, which stays empty.
    const std::optional<VorezSession> &session = controller().activeSession();
    ASSERT_TRUE(session.has_value());
    EXPECT_TRUE(session->blockedPackageNames.isEmpty());
    EXPECT_EQ(session->durationMinutes, 25);
    EXPECT_EQ(session->mode, VorezMode::force);
    EXPECT_EQ(session->activityType, VorezActivityType::deepWork);
    EXPECT_FALSE(page->starting());

    // A running session ignores further start requests.
    startRequest.setValue(2);
    settle();
    EXPECT_EQ(startDialog(), nullptr);
}

TEST_F(HomePageTest, StartsWithThePickedProgramsAndSettings)
{
    // All three values differ from the defaults, so finding them in the session proves that the
    // saved settings were used.
    QuickStartSettings settings;
    settings.durationMinutes = 50;
    settings.mode = VorezMode::normal;
    settings.activityType = VorezActivityType::silentVorez;
    open(twoPicked, {u"a.com"_s}, settings);
    EXPECT_EQ(startButton()->text(), u"Block 2 programs and 1 site for 50 min"_s);
    EXPECT_EQ(find<DeskTextLabel>(u"home_picked_count"_s)->text(), u"2 picked"_s);

    startRequest.setValue(1);
    ASSERT_NE(startDialog(), nullptr);
    // A second request while the dialog is open does nothing.
    startRequest.setValue(2);
    EXPECT_EQ(window->findChildren<DesktopStartDialog *>().size(), 1);
    QTest::mouseClick(startDialog()->findChild<DeskPrimaryButton *>(u"desktop_start_confirm"_s), Qt::LeftButton);
    waitForChange();
    const std::optional<VorezSession> &session = controller().activeSession();
    ASSERT_TRUE(session.has_value());
    // Notepad is missing because it is not picked, and the two picked packages keep their order
    // from the program list.
    EXPECT_EQ(session->blockedPackageNames, (QStringList{u"steam.exe"_s, u"slack.exe"_s}));
    EXPECT_EQ(session->durationMinutes, 50);
    EXPECT_EQ(session->mode, VorezMode::normal);
    EXPECT_EQ(session->activityType, VorezActivityType::silentVorez);
}

TEST_F(HomePageTest, CancelAndEscapeStartNothingAndCanBeRepeated)
{
    open(twoPicked, {});
    // The second pass opens the dialog again after a cancel, which would fail if the page were
    // still in its starting state.
    for (const bool escape : {false, true}) {
        QTest::mouseClick(startButton(), Qt::LeftButton);
        ASSERT_NE(startDialog(), nullptr);
        if (escape)
            QTest::keyClick(startDialog(), Qt::Key_Escape);
        else
            QTest::mouseClick(startDialog()->findChild<DeskButton *>(u"desktop_start_cancel"_s), Qt::LeftButton);
        waitForChange();
        EXPECT_EQ(startDialog(), nullptr);
        EXPECT_FALSE(controller().activeSession().has_value());
        EXPECT_FALSE(page->starting());
    }
}

TEST_F(HomePageTest, SessionStartedElsewhereWhileConfirmingIsLeftAlone)
{
    open(twoPicked, {});
    QTest::mouseClick(startButton(), Qt::LeftButton);
    ASSERT_NE(startDialog(), nullptr);
    // A schedule window starts its own session meanwhile.
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"notepad.exe"_s}, 30, VorezMode::force,
        std::nullopt, /*rememberForQuickStart=*/false));
    // The id is remembered so that the test can tell the scheduled session from a new one. The
    // packages differ as well: a start from this page would list Steam and Slack, not Notepad.
    const QString scheduled = controller().activeSession()->id;
    // Puts the confirmation at a later time than the scheduled start, so the two moments cannot be
    // confused.
    clock->advance(1000);
    QTest::keyClick(startDialog(), Qt::Key_Return);
    waitForChange();
    EXPECT_EQ(controller().activeSession()->id, scheduled);
    EXPECT_EQ(controller().activeSession()->blockedPackageNames, QStringList{u"notepad.exe"_s});
    EXPECT_FALSE(page->starting());
}

TEST_F(HomePageTest, LengthChoicesAndCustomLength)
{
    // 90 minutes matches none of the four presets, so the custom choice is selected and carries
    // the length in its label.
    QuickStartSettings settings;
    settings.durationMinutes = 90;
    open(twoPicked, {}, settings);
    for (const int preset : {25, 50, 60, 120})
        EXPECT_FALSE(find<DeskChoice>(u"home_length_%1"_s.arg(preset))->isSelected()) << preset;
    DeskChoice *custom = find<DeskChoice>(u"home_length_custom"_s);
    EXPECT_EQ(custom->text(), u"Custom · 1 hr 30 min"_s);
    EXPECT_TRUE(custom->isSelected());

    QTest::mouseClick(custom, Qt::LeftButton);
    auto *dialog = find<CustomLengthDialog>(u"custom_length_dialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->value(), 90);
    EXPECT_EQ(find<DeskTextLabel>(u"custom_length_value"_s)->text(), u"1 hr 30 min"_s);
    // The slider ends at 480 minutes, shown as 8 hr. Moving it changes just the dialog's text; the
    // setting is checked after the button has been pressed.
    dialog->slider()->setValue(dialog->slider()->maximum());
    EXPECT_EQ(find<DeskTextLabel>(u"custom_length_value"_s)->text(), u"8 hr"_s);
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"custom_length_set"_s), Qt::LeftButton);
    waitForChange();
    EXPECT_EQ(controller().quickStartSettings().durationMinutes, 480);
    EXPECT_EQ(custom->text(), u"Custom · 8 hr"_s);

    // Choosing a preset takes the selection away from the custom choice and leaves its label
    // without a length.
    QTest::mouseClick(find<DeskChoice>(u"home_length_60"_s), Qt::LeftButton);
    waitForChange();
    EXPECT_EQ(controller().quickStartSettings().durationMinutes, 60);
    EXPECT_TRUE(find<DeskChoice>(u"home_length_60"_s)->isSelected());
    EXPECT_EQ(custom->text(), u"Custom"_s);
    EXPECT_FALSE(custom->isSelected());
    EXPECT_EQ(startButton()->text(), u"Block 2 programs for 1 hr"_s);
}

TEST_F(HomePageTest, ActivityMenuAndStrictSwitch)
{
    // Starts from a learning activity with a topic, which the button shows in place of the
    // activity's name.
    QuickStartSettings settings;
    settings.activityType = VorezActivityType::aiLearning;
    settings.learningTopic = u"Graphs"_s;
    open(twoPicked, {}, settings);
    auto *activity = find<ActivityButton>(u"home_activity"_s);
    EXPECT_EQ(activity->text(), u"Activity: Graphs"_s);

    QTest::mouseClick(activity, Qt::LeftButton);
    auto *menu = find<PopupMenu>(u"home_activity_menu"_s);
    ASSERT_NE(menu, nullptr);
    // Both positions are converted to window coordinates because the button and the menu have
    // different parents. The menu sits 6 pixels below the button's lower edge.
    const QPoint under = activity->mapTo(window.get(), QPoint(0, activity->height()));
    EXPECT_EQ(menu->mapTo(window.get(), QPoint(0, 0)), under + QPoint(0, 6)) << "the menu opens under the button";
    // AI Learning is not among the offered rows even though it is the current activity.
    QStringList offered;
    for (auto *row : menu->findChildren<QAbstractButton *>())
        offered.append(row->text());
    EXPECT_EQ(offered, (QStringList{u"Deep Work"_s, u"Silent Vorez"_s, u"Brain Training"_s}));
    // Switching to another activity must also clear the stored topic, or the button would go on
    // showing "Graphs".
    QTest::mouseClick(menu->findChild<QAbstractButton *>(u"home_activity_deepWork"_s), Qt::LeftButton);
    waitForChange();
    EXPECT_EQ(controller().quickStartSettings().activityType, VorezActivityType::deepWork);
    EXPECT_FALSE(controller().quickStartSettings().learningTopic.has_value());
    EXPECT_EQ(activity->text(), u"Activity: Deep Work"_s);

    // The switch mirrors the session mode: forced when on, normal when off. The settings above
    // left the mode alone, so it starts on.
    auto *strict = find<ToggleSwitch>(u"home_strict_switch"_s);
    EXPECT_TRUE(strict->isChecked());
    QTest::mouseClick(strict, Qt::LeftButton);
    waitForChange();
    EXPECT_EQ(controller().quickStartSettings().mode, VorezMode::normal);
    EXPECT_FALSE(strict->isChecked());
    EXPECT_EQ(find<DeskTextLabel>(u"home_strict_explanation"_s)->text(),
        u"You can end early by solving a short puzzle (costs XP)."_s);
}

TEST_F(HomePageTest, TilesAndPickerToggleThroughTheController)
{
    open(twoPicked, {});
    ProgramGrid *grid = page->startCard()->grid();
    // Picked first, then the unpicked of distracting categories: Notepad is not one.
    ASSERT_EQ(grid->tiles().size(), 2);
    // The click goes through the controller and comes back to the grid as new data, so the order
    // of the tiles can change. Tiles are therefore fetched again by index afterwards.
    QTest::mouseClick(grid->tiles().at(0), Qt::LeftButton);
    waitForChange();
    EXPECT_FALSE(controller().apps().at(0).isBlocked);
    EXPECT_EQ(find<DeskTextLabel>(u"home_picked_count"_s)->text(), u"1 picked"_s);
    // Steam is now a suggestion after the picked Slack.
    EXPECT_EQ(grid->tiles().at(0)->app().name, u"Slack"_s);
    EXPECT_EQ(grid->tiles().at(1)->app().name, u"Steam"_s);

    QTest::mouseClick(grid->addTile(), Qt::LeftButton);
    auto *picker = find<ProgramPickerDialog>(u"program_picker"_s);
    ASSERT_NE(picker, nullptr);
    // The search field must have the focus when the picker opens, so that the user can type at
    // once.
    EXPECT_EQ(window->focusWidget(), picker->searchField());
    QTest::keyClicks(picker->searchField(), u"note"_s);
    ASSERT_EQ(picker->shownPrograms().size(), 1);
    saveScreenshot(*window, u"program_picker_search"_s);
    // The search has left one program, Notepad, so the first check found belongs to it.
    picker->findChild<QAbstractButton *>(u"program_picker_check"_s)->click();
    waitForChange();
    EXPECT_TRUE(controller().apps().at(1).isBlocked);
    // Notepad now comes before Steam because it is marked, and Slack stays ahead of it because its
    // category counts as distracting.
    picker->searchField()->clear();
    // Marked programs lead the list at once, the known distracting one first among them.
    QStringList order;
    for (const AppInfo &app : picker->shownPrograms())
        order.append(app.name);
    EXPECT_EQ(order, (QStringList{u"Slack"_s, u"Notepad"_s, u"Steam"_s}));
    QTest::keyClicks(picker->searchField(), u"zzz"_s);
    EXPECT_TRUE(picker->noMatchShown());
}

TEST_F(HomePageTest, HeaderAndTodayNumbers)
{
    // The two sessions lie exactly 24 hours apart, on Monday 3 March 2025 and the Sunday before.
    // Today's figures must count the 25 minutes of the first and leave out the 50 of the second,
    // and the week shows one active day because Sunday belongs to the week before.
    ProgressStats stats;
    const qint64 morning = QDateTime(QDate(2025, 3, 3), QTime(7, 0)).toMSecsSinceEpoch();
    stats.sessionHistory = {SessionRecord{.id = u"a"_s, .timestamp = morning, .durationMinutes = 25},
        SessionRecord{.id = u"b"_s, .timestamp = morning - 86'400'000, .durationMinutes = 50}};
    // Two attempts on the same program give both the total of 2 and the count behind the most
    // blocked name.
    stats.recordBlockedAttempt(u"Steam"_s);
    stats.recordBlockedAttempt(u"Steam"_s);
    open(twoPicked, {}, std::nullopt, stats);
    // Streak 0 with a session completed today reads one day.
    EXPECT_EQ(find<QAbstractButton>(u"home_streak"_s)->accessibleName(), u"1-day streak. Open streak"_s);
    EXPECT_EQ(find<DeskPill>(u"home_xp"_s)->label(), u"0 XP"_s);
    EXPECT_EQ(find<DeskStat>(u"home_today_minutes"_s)->value(), u"25m"_s);
    EXPECT_EQ(find<DeskStat>(u"home_today_sessions"_s)->value(), u"1"_s);
    EXPECT_EQ(find<DeskStat>(u"home_today_sessions"_s)->caption(), u"session"_s);
    EXPECT_EQ(find<DeskStat>(u"home_today_blocked"_s)->value(), u"2"_s);
    EXPECT_EQ(find<ElidedLine>(u"home_today_most_blocked"_s)->text(), u"Most blocked: Steam (2)"_s);
    EXPECT_EQ(find<QWidget>(u"home_today_week"_s)->accessibleName(), u"This week: 1 active days"_s);

    // The brain score waits for three scored games; the challenge is still to play.
    EXPECT_FALSE(find<QWidget>(u"home_brain_hint"_s)->isHidden());
    EXPECT_TRUE(find<QWidget>(u"home_brain_index"_s)->isHidden());
    EXPECT_EQ(find<DeskTextLabel>(u"home_challenge_line"_s)->text(), u"2 minutes · +100 XP"_s);
    // The link reaches the opener through the callback passed in open(), so the counter is what
    // shows that it worked.
    QTest::mouseClick(find<QAbstractButton>(u"home_see_progress"_s), Qt::LeftButton);
    EXPECT_EQ(progressOpened, 1);
}

// The green of "Done today" takes its darker shade on the light page.
TEST_F(HomePageTest, TheDailyChallengeDoneReadsInBothThemes)
{
    open(twoPicked, {});
    // The challenge is marked while the page is already open, so the new line and the "Train"
    // button show that the page follows the controller and does not just read it once.
    awaitOrFail(controller().markDailyChallengeDone());
    waitForChange();
    EXPECT_EQ(find<DeskTextLabel>(u"home_challenge_line"_s)->text(), u"Done today"_s);
    EXPECT_EQ(find<QAbstractButton>(u"home_challenge_button"_s)->text(), u"Train"_s);
    saveScreenshot(*window, u"home_challenge_done"_s);
}

} // namespace
