/*
 * Runs the phone schedule screens in a shown window and checks what the user would see after a
 * click, a key or a long press. SetUp() starts the controller, a test stores its data before or
 * after showScreen() opens the screen, and widgets are then found by object name. The expectations
 * read texts, sizes, the top route and the stored records. settle() stands between an action and
 * the check that follows, and waitUntil() is used where a change reaches the widget later.
 */
#include "await.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "schedule_page_fixture.h"
#include "screens/schedule/app_icon_stack.h"
#include "screens/schedule/phone_schedule_card.h"
#include "screens/schedule/schedule_tab_screen.h"
#include "screens/schedule/schedules_screen.h"
#include "screens/schedule/template_picker_sheet.h"
#include "screenshots.h"
#include "services/blocking_rules_service.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/icon_view.h"
#include "widgets/schedule_editor/schedule_editor_sheet.h"
#include "widgets/settings_list/settings_tile.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

class PhoneScheduleScreensTest : public SchedulePageFixture
{
protected:
    // The phone form is chosen before init(), so the controller starts with it in place. Because
    // the controller is running when this returns, tests can store schedules and templates before
    // a screen exists.
    void SetUp() override
    {
        SchedulePageFixture::SetUp();
        usePhoneForm();
        awaitOrFail(controller().init());
        drain();
    }
    // Makes a new navigator with the given screen as its home and returns the screen for lookups.
    // Screen must be constructible from the controller. A second call in one test destroys the
    // first navigator, so pointers into that one must not be used afterwards.
    template <typename Screen> Screen *showScreen()
    {
        navigator = std::make_unique<Navigator>();
        auto *screen = new Screen(controller());
        navigator->setHome(screen);
        navigator->resize(420, 860);
        navigator->show();
        // EXPECT, not ASSERT: GoogleTest's fatal macros return without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
        settle();
        return screen;
    }
    // Searches again on each call, so null means that no editor is open at that moment.
    ScheduleEditorSheet *editor() const { return navigator->findChild<ScheduleEditorSheet *>(); }
};

TEST_F(PhoneScheduleScreensTest, EmptyListAndTheTemplatePicker)
{
    auto *screen = showScreen<SchedulesScreen>();
    EXPECT_TRUE(screen->findChild<QWidget *>(u"schedules_empty"_s)->isVisibleTo(screen));
    EXPECT_FALSE(screen->findChild<QWidget *>(u"schedules_new"_s)->isVisibleTo(screen));

    // A template opens the editor on a new schedule made from it.
    screen->findChild<QAbstractButton *>(u"schedules_add"_s)->click();
    settle();
    navigator->findChild<QAbstractButton *>(u"template_tpl_study_block"_s)->click();
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->draft().name, u"Study Block"_s);
    EXPECT_EQ(editor()->findChild<QLabel *>(u"schedule_editor_title"_s)->text(), u"New schedule"_s);
    editor()->findChild<QAbstractButton *>(u"schedule_editor_close"_s)->click();
    settle();
    ASSERT_EQ(editor(), nullptr);
    // The template only filled the draft, so closing without saving must leave the stored list
    // empty.
    EXPECT_TRUE(controller().scheduleService().schedules().isEmpty());

    // Closing the picker without a choice opens nothing.
    screen->findChild<QAbstractButton *>(u"schedules_add"_s)->click();
    settle();
    ASSERT_NE(navigator->findChild<TemplatePickerSheet *>(), nullptr);
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(editor(), nullptr);

    screen->findChild<QAbstractButton *>(u"schedules_choose_template"_s)->click();
    settle();
    navigator->findChild<QAbstractButton *>(u"template_custom"_s)->click();
    settle();
    ASSERT_NE(editor(), nullptr);
    // The custom tile gives a 9:00 to 11:00 window and leaves the name to the user.
    EXPECT_TRUE(editor()->draft().name.isEmpty());
    EXPECT_EQ(editor()->draft().start, QTime(9, 0));
    EXPECT_EQ(editor()->draft().end, QTime(11, 0));
}

TEST_F(PhoneScheduleScreensTest, LongPressRemovesAUserTemplateAndOpensNothing)
{
    awaitOrFail(controller().scheduleService().saveAsTemplate(morningDeepWork()));
    auto *screen = showScreen<SchedulesScreen>();
    // Relies on the template saved above being last in the list; the description checked below,
    // starting with Yours, confirms that it is the user's own.
    const QString id = controller().scheduleService().allTemplates().last().id;
    screen->findChild<QAbstractButton *>(u"schedules_add"_s)->click();
    settle();
    auto *tile = navigator->findChild<QAbstractButton *>(u"template_"_s + id);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->accessibleDescription(), u"Yours \u2022 9:00 AM \u2013 11:00 AM \u2022 Weekdays"_s);
    QTest::mousePress(tile, Qt::LeftButton);
    // The hold is timed by the fixture's clock, so moving it on by longPressMs completes the long
    // press while the mouse button is still down.
    clock->advance(TemplatePickerSheet::longPressMs);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<TemplatePickerSheet *>(topRoute()) == nullptr; }));
    // The release comes after the picker has gone and must not count as a tap, which would open
    // the editor on the removed template.
    QTest::mouseRelease(tile, Qt::LeftButton);
    drain();
    settle();
    EXPECT_EQ(editor(), nullptr);
    for (const ScheduleTemplate &shape : controller().scheduleService().allTemplates())
        EXPECT_NE(shape.id, id);
}

TEST_F(PhoneScheduleScreensTest, CardsShowStatusAndOfferTheMenu)
{
    VorezSchedule onlyPhone = morningDeepWork();
    onlyPhone.phoneOnly = true;
    add(onlyPhone);
    auto *screen = showScreen<SchedulesScreen>();
    ASSERT_EQ(screen->cards().size(), 1);
    PhoneScheduleCard *card = screen->cards().first();
    // The schedule starts at 9:00, so 45 minutes puts the fixture's clock at 8:15.
    EXPECT_EQ(card->statusText(), u"Next Today \u2022 in 45m"_s);
    EXPECT_NE(card->findChild<QLabel *>(u"schedule_phone_only_badge_sched_morning"_s), nullptr);
    EXPECT_TRUE(screen->findChild<QWidget *>(u"schedules_new"_s)->isVisibleTo(screen));
    // The card follows the theme changed under it, and the fixture's dark one comes back last.
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        settle();
        saveScreenshot(*navigator, u"schedules_switched_"_s + (dark ? u"dark"_s : u"light"_s));
        // An enabled schedule's switch runs on the card's indigo, left of its thumb.
        const QImage track = card->toggle()->grab().toImage();
        // Sampled 8 pixels from the left at half height, both in the image's own pixels. rgb()
        // compares the plain colour value, not how QColor stores it.
        EXPECT_EQ(track.pixelColor(8, track.height() / 2).rgb(), QColor::fromRgba(0xFF6366F1).rgb());
    }

    card->menuButton()->click();
    settle();
    auto *menu = qobject_cast<PopupMenu *>(topRoute());
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAbstractButton *>(u"schedule_action_0"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return card->statusText().endsWith(u" \u2022 one skipped"_s); }));
    card->menuButton()->click();
    settle();
    // The menu was opened anew, so it is looked up again. With a run already skipped, action 0 is
    // no longer offered and action 1 is.
    menu = qobject_cast<PopupMenu *>(topRoute());
    EXPECT_EQ(menu->findChild<QAbstractButton *>(u"schedule_action_0"_s), nullptr);
    EXPECT_NE(menu->findChild<QAbstractButton *>(u"schedule_action_1"_s), nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    settle();

    // Switching off outranks the skip: the text becomes plain Off, without the skipped ending.
    card->toggle()->click();
    ASSERT_TRUE(waitUntil([&] { return card->statusText() == u"Off"_s; }));
}

// The floating "New" keeps clear of the window's edge, the empty state's sentence takes the
// screen's face, and the template tiles stay as low as a phone's on a wider sheet.
TEST_F(PhoneScheduleScreensTest, NewButtonEmptyTextAndTilesFitTheWindow)
{
    auto *screen = showScreen<SchedulesScreen>();
    auto *text = screen->findChild<QLabel *>(u"schedules_empty_text"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font().family(), Fonts::text(14).family());
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        settle();
        saveScreenshot(*navigator, u"schedules_empty_"_s + (dark ? u"dark"_s : u"light"_s));
    }

    for (const QSize size : {QSize(360, 740), QSize(760, 560)}) {
        const std::string name = std::to_string(size.width());
        navigator->resize(size);
        // The window has its new size before the picker opens, so the sheet is laid out for that
        // size from the start.
        settle();
        screen->findChild<QAbstractButton *>(u"schedules_add"_s)->click();
        settle();
        auto *sheet = navigator->findChild<TemplatePickerSheet *>();
        ASSERT_NE(sheet, nullptr) << name;
        // Only the tiles scroll, under the heading: one scroll bar, not the sheet's own beside it.
        EXPECT_FALSE(navigator->findChild<QScrollArea *>(u"sheet_scroll"_s)->verticalScrollBar()->isVisible()) << name;
        for (auto *tile : sheet->findChildren<QAbstractButton *>()) {
            // Tiles are told from other buttons by their object name. The height limit is worked
            // out for a width of 176: 176 / 1.35 is 130.4, rounded to 130, plus 1 of tolerance
            // gives 131, unless heightForWidth(176) asks for more.
            if (!tile->objectName().startsWith(u"template_"_s))
                continue;
            // 1.35 times as wide as high on a phone; no higher than that on a wider sheet.
            EXPECT_LE(tile->height(), std::max(tile->heightForWidth(176), int(std::lround(176 / 1.35))) + 1)
                << name << " " << tile->objectName().toStdString();
        }
        if (size.width() == 760) {
            for (const bool dark : {false, true}) {
                AppColors::setDark(dark);
                settle();
                saveScreenshot(*navigator, u"schedules_templates_wide_"_s + (dark ? u"dark"_s : u"light"_s));
            }
        }
        // Closes this pass's sheet, so that the next lookup cannot find one laid out for the
        // previous size.
        QTest::keyClick(topRoute(), Qt::Key_Escape);
        settle();
    }

    // The screen is already open, so the schedule has to reach it live and bring up the New
    // button, which an empty list hides.
    add(morningDeepWork());
    settle();
    auto *newButton = screen->findChild<QWidget *>(u"schedules_new"_s);
    for (const QSize size : {QSize(360, 740), QSize(760, 560)}) {
        navigator->resize(size);
        settle();
        ASSERT_TRUE(newButton->isVisibleTo(navigator.get()));
        // The button's box in window coordinates. QRect::right() is left + width - 1, so in the
        // window 360 wide the button's last column may be 344 at most. The width check below keeps
        // it from being squeezed under its size hint.
        const QRect box(newButton->mapTo(navigator.get(), QPoint()), newButton->size());
        EXPECT_LE(box.right(), size.width() - 16) << size.width();
        EXPECT_GE(box.width(), newButton->sizeHint().width()) << size.width();
        for (const bool dark : {false, true}) {
            AppColors::setDark(dark);
            settle();
            saveScreenshot(
                *navigator, u"schedules_new_"_s + QString::number(size.width()) + (dark ? u"_dark"_s : u"_light"_s));
        }
    }
}

TEST_F(PhoneScheduleScreensTest, TabRowsFollowTheirSources)
{
    auto *tab = showScreen<ScheduleTabScreen>();
    // Captions are searched by a shared object name, so this takes the first visible one. If none
    // is visible it returns an empty string, which is how a hidden note is checked.
    const auto listNote = [&] {
        for (QLabel *caption : tab->findChildren<QLabel *>(u"settings_group_caption"_s)) {
            if (caption->isVisibleTo(tab))
                return caption->text();
        }
        return QString();
    };
    EXPECT_EQ(listNote(), QString());
    EXPECT_EQ(tab->appsRow()->subtitle(), u"Nothing selected yet. Pick the apps that pull you away."_s);
    EXPECT_FALSE(tab->iconStack()->isVisibleTo(tab));
    EXPECT_TRUE(tab->appsChevron()->isVisibleTo(tab));
    EXPECT_EQ(tab->schedulesRow()->subtitle(), u"Sessions that start by themselves"_s);
    EXPECT_EQ(tab->rulesRow()->subtitle(), u"Time windows and daily limits per app"_s);

    const QList<AppInfo> apps = controller().apps();
    ASSERT_GE(apps.size(), 5);
    for (int i = 0; i < 5; ++i)
        awaitOrFail(controller().toggleAppBlocked(apps.at(i).packageName));
    settle();
    EXPECT_EQ(tab->appsRow()->subtitle(), u"Locked whenever a session or schedule runs"_s);
    EXPECT_EQ(listNote(), u"5 apps on your list"_s);
    EXPECT_EQ(tab->iconStack()->width(), 54);
    // Five apps are blocked but the stack holds three; the caption carries the full count.
    EXPECT_EQ(tab->iconStack()->packages().size(), 3);
    EXPECT_TRUE(tab->iconStack()->isVisibleTo(tab));
    EXPECT_TRUE(tab->appsChevron()->isVisibleTo(tab));

    VorezSchedule a = morningDeepWork();
    VorezSchedule b = morningDeepWork();
    b.id = u"sched_b"_s;
    a.isEnabled = b.isEnabled = false;
    add(a);
    add(b);
    ASSERT_TRUE(waitUntil([&] { return tab->schedulesRow()->badge() == u"0 on"_s; }));
    EXPECT_EQ(tab->schedulesRow()->subtitle(), u"All 2 off \u2022 tap to turn one on"_s);

    DailyBudget budget;
    budget.enabled = true;
    budget.limitMinutes = 90;
    awaitOrFail(controller().saveDailyBudget(budget));
    settle();
    auto *limit = tab->findChild<SettingsTile *>(u"schedule_tab_limit"_s);
    EXPECT_EQ(limit->subtitle(), u"1 h 30 min a day for all apps together"_s);
    EXPECT_EQ(limit->badge(), u"On"_s);

    BlockingRule rule;
    rule.id = u"r1"_s;
    rule.appPackageName = u"com.game"_s;
    rule.appName = u"Game"_s;
    // This window and the 10:00 to 11:00 one below both lie after 8:15, so two rules exist and
    // none is active: the badge counts rules, the subtitle those blocking now.
    rule.startTime = QTime(12, 0);
    rule.endTime = QTime(13, 0);
    BlockingRule second = rule;
    second.id = u"r2"_s;
    second.appPackageName = u"com.feed"_s;
    second.startTime = QTime(10, 0);
    second.endTime = QTime(11, 0);
    awaitOrFail(controller().addBlockingRule(rule));
    awaitOrFail(controller().addBlockingRule(second));
    settle();
    EXPECT_EQ(tab->rulesRow()->subtitle(), u"None active at the moment"_s);
    EXPECT_EQ(tab->rulesRow()->badge(), u"2"_s);
    // With both starts at 8:00 the windows run to 13:00 and 11:00 and contain 8:15. The loop goes
    // over pointers so that it changes the rules themselves, not copies.
    for (BlockingRule *changed : {&rule, &second}) {
        changed->startTime = QTime(8, 0);
        awaitOrFail(controller().updateBlockingRule(*changed));
    }
    // The row's count follows the service's evaluation, which is set off by hand here instead of
    // being waited for.
    BlockingRulesService::instance().fireEvaluationForTests();
    settle();
    EXPECT_EQ(tab->rulesRow()->subtitle(), u"2 blocking right now"_s);
}

} // namespace
