/*
 * Drives the schedule editor and the app picker above it through real widgets found by object
 * name, on a page shown in a navigator. Most tests open the editor from the page's "new" menu,
 * change fields by clicking, then compare two states: the editor's draft, which follows each
 * click, and the service's stored list, which changes once a save finishes. Saving is
 * asynchronous, so tests wait for the sheet to vanish or the store to fill before reading results.
 * Fades run on the fixture's clock and move only when a test advances it.
 */
#include "await.h"
#include "desktop/schedule/desk_schedule_block.h"
#include "desktop/schedule/desk_schedule_week_grid.h"
#include "desktop/schedule/desktop_schedule_page.h"
#include "desktop/schedule/schedule_tile.h"
#include "field_checks.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "schedule_page_fixture.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/glyph_button.h"
#include "widgets/schedule_editor/app_multi_picker_sheet.h"
#include "widgets/schedule_editor/day_toggle.h"
#include "widgets/schedule_editor/schedule_choice_card.h"
#include "widgets/schedule_editor/schedule_editor_sheet.h"
#include "widgets/schedule_editor/schedule_time_button.h"
#include "widgets/search_field.h"
#include "widgets/toggle_switch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The sheet is looked up again on each editor() call, so a null result is how tests learn that it
// has closed. stored() likewise asks the service anew each time and never shows an old list.
class ScheduleEditorSheetTest : public SchedulePageFixture
{
protected:
    ScheduleEditorSheet *editor() const { return navigator->findChild<ScheduleEditorSheet *>(); }
    // Opens the "new" menu from the page header and clicks the row with the given object name. The
    // menu is a route of its own, so it is read from the top of the navigator and only after
    // settle() has let it appear. ASSERT_NE can only be used in a function returning void, which
    // is why the editor is fetched through editor() afterwards and not returned.
    void openNewFrom(const QString &rowKey)
    {
        page->findChild<QAbstractButton *>(u"schedule_new_header"_s)->click();
        settle();
        auto *menu = qobject_cast<PopupMenu *>(topRoute());
        ASSERT_NE(menu, nullptr);
        menu->findChild<QAbstractButton *>(rowKey)->click();
        settle();
        ASSERT_NE(editor(), nullptr);
    }
    // Clicks Save without waiting for the outcome, because a refused save leaves the sheet open.
    // Callers that expect success wait for the sheet to close or the store to fill.
    void pressSave()
    {
        editor()->findChild<QAbstractButton *>(u"schedule_editor_save"_s)->click();
        settle();
    }
    QList<VorezSchedule> stored() const { return controller().scheduleService().schedules(); }
};

// Follows a template from the menu to the store and back to the page. The fixture's present is
// 08:15 on a Monday, so a 9:00 start gives "Next today" with 45 minutes to go, and the week shown
// is the one of 3 March.
TEST_F(ScheduleEditorSheetTest, TemplateSavedShowsOnThePage)
{
    showPage();
    openNewFrom(u"schedule_new_template_tpl_morning_deep_work"_s);
    EXPECT_EQ(editor()->findChild<QLabel *>(u"schedule_editor_title"_s)->text(), u"New schedule"_s);
    EXPECT_EQ(editor()->findChild<QLineEdit *>(u"schedule_editor_name"_s)->text(), u"Morning Deep Work"_s);
    pressSave();
    // The sheet goes away only after the save has run, so its absence marks the moment when the
    // store can be read. The settle() after it lets the page redraw its tiles and blocks.
    ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));
    settle();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_TRUE(stored().first().isEnabled);
    EXPECT_EQ(page->findChild<QLabel *>(u"desk_page_subtitle"_s)->text(),
        u"Sessions start on their own. Your schedule is on."_s);
    ASSERT_EQ(page->tiles().size(), 1);
    EXPECT_EQ(page->tiles().first()->statusText(), u"Next today \u00b7 in 45m"_s);
    EXPECT_EQ(page->findChild<QWidget *>(u"schedule_calendar_card"_s)->accessibleName(), u"Week of 3 March"_s);
    const QList<DeskScheduleBlock *> blocks = page->grid()->blocks();
    ASSERT_EQ(blocks.size(), 5);
    EXPECT_EQ(blocks.first()->accessibleName(), u"Morning Deep Work, Monday 9:00 AM to 11:00 AM, on"_s);
}

TEST_F(ScheduleEditorSheetTest, BlankScheduleAsksForANameAndSavesOnce)
{
    showPage();
    openNewFrom(u"schedule_new_blank"_s);
    EXPECT_EQ(editor()->draft().start, QTime(9, 0));
    EXPECT_EQ(editor()->draft().end, QTime(11, 0));
    // With the name still empty the save is refused: a message appears, the sheet stays open and
    // nothing reaches the store.
    pressSave();
    EXPECT_EQ(navigator->currentSnackBarText(), u"Give the schedule a name."_s);
    EXPECT_NE(editor(), nullptr);
    EXPECT_TRUE(stored().isEmpty());

    // The spaces around the name must be trimmed on saving, so "  Reading  " is stored as
    // "Reading".
    editor()->findChild<QLineEdit *>(u"schedule_editor_name"_s)->setText(u"  Reading  "_s);
    // The button is looked up once and clicked twice with no events handled between, so the second
    // click arrives while the first save may still be under way. It must not add a second
    // schedule.
    auto *save = editor()->findChild<QAbstractButton *>(u"schedule_editor_save"_s);
    save->click();
    save->click();
    ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));
    // Lets leftover work finish before counting, since a second save could otherwise land after
    // the check and go unnoticed.
    drain();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().name, u"Reading"_s);
}

TEST_F(ScheduleEditorSheetTest, CustomDaysFadeOnTheClock)
{
    showPage();
    openNewFrom(u"schedule_new_blank"_s);
    // Choosing this repeat brings the seven-day row into view; day 0 is Monday, the same index as
    // in customDays.
    editor()->findChild<QAbstractButton *>(u"schedule_editor_repeat_3"_s)->click();
    auto *monday = editor()->findChild<DayToggle *>(u"schedule_editor_day_0"_s);
    ASSERT_TRUE(monday->isVisibleTo(editor()));
    // Set while the sheet was being built, the days show their colours without a fade.
    ASSERT_TRUE(monday->isChecked());
    EXPECT_FALSE(monday->isFading());
    const QColor on = monday->fillColor();

    // The draft takes the new value at once, while the colour still equals the starting one
    // because the clock has not moved. State and picture are therefore checked apart.
    monday->click();
    EXPECT_FALSE(editor()->draft().customDays[0]);
    EXPECT_EQ(monday->fillColor(), on);
    clock->advance(DayToggle::fadeMs / 2);
    const QColor halfway = monday->fillColor();
    EXPECT_TRUE(monday->isFading());
    EXPECT_NE(halfway, on);
    // Flipped back half way, the fade turns round from where it stood.
    monday->click();
    EXPECT_EQ(monday->fillColor(), halfway);
    // A full fadeMs counted from the turn has to be enough to finish the way back, which began
    // only half a fade from its goal.
    clock->advance(DayToggle::fadeMs);
    EXPECT_FALSE(monday->isFading());
    EXPECT_EQ(monday->fillColor(), on);
    EXPECT_TRUE(editor()->draft().customDays[0]);
}

TEST_F(ScheduleEditorSheetTest, PickerRowsShowTheirGlyphAndAChevronAtTheEnd)
{
    showPage();
    openNewFrom(u"schedule_new_blank"_s);
    // Both rows under test are hidden or shown by other choices: this repeat brings up the date
    // row, and turning the distraction list off brings up the app row.
    editor()->findChild<QAbstractButton *>(u"schedule_editor_repeat_4"_s)->click();
    editor()->findChild<ToggleSwitch *>(u"schedule_editor_distraction"_s)->setChecked(false);
    settle();
    for (const auto &[key, text] : {std::pair{u"schedule_editor_once_date"_s, u"Pick a date"_s},
             std::pair{u"schedule_editor_choose_apps"_s, u"Choose apps"_s}}) {
        auto *row = editor()->findChild<QAbstractButton *>(key);
        ASSERT_TRUE(row->isVisibleTo(editor())) << key.toStdString();
        EXPECT_EQ(row->text(), text);
        EXPECT_FALSE(row->icon().isNull()) << key.toStdString();
        auto *chevron = row->findChild<QLabel *>(key + u"_chevron"_s);
        ASSERT_NE(chevron, nullptr) << key.toStdString();
        EXPECT_FALSE(chevron->pixmap().isNull());
        // Only the chevron's left edge is compared, and against the row's middle, so the check
        // holds for any row width and still fails if the chevron sits beside the text.
        EXPECT_GT(chevron->geometry().left(), row->width() / 2) << key.toStdString();
        // In view: the sheet never scrolls sideways.
        EXPECT_LE(chevron->mapTo(editor(), QPoint(chevron->width(), 0)).x(), editor()->width()) << key.toStdString();
    }

    // A choice counts; a dismissed picker leaves it; "Done" with nothing ticked reads "Choose apps" again.
    auto *chooseApps = editor()->findChild<QAbstractButton *>(u"schedule_editor_choose_apps"_s);
    // Opens the picker, flips the first row and leaves by "Done" or by Escape. The row is clicked
    // and not set, so what a call does depends on the choice so far: it ticks an unticked app and
    // unticks a ticked one.
    const auto pickAndTick = [&](bool done) {
        chooseApps->click();
        settle();
        auto *picker = navigator->findChild<AppMultiPickerSheet *>();
        ASSERT_NE(picker, nullptr);
        ASSERT_FALSE(picker->rows().isEmpty());
        picker->rows().first()->click();
        if (done)
            picker->findChild<QAbstractButton *>(u"app_picker_done"_s)->click();
        else
            QTest::keyClick(topRoute(), Qt::Key_Escape);
        settle();
        // The old picker must be gone before the next call, or findChild could return it in place
        // of the new one.
        ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AppMultiPickerSheet *>() == nullptr; }));
    };
    // Three rounds on the same first row: ticked and confirmed gives 1; unticked but dismissed by
    // Escape leaves 1; unticked and confirmed gives 0, which brings back the "Choose apps" text
    // and an empty package list.
    pickAndTick(true);
    EXPECT_EQ(chooseApps->text(), u"1 apps chosen"_s);
    pickAndTick(false);
    EXPECT_EQ(chooseApps->text(), u"1 apps chosen"_s);
    pickAndTick(true);
    EXPECT_EQ(chooseApps->text(), u"Choose apps"_s);
    EXPECT_TRUE(editor()->draft().packages.isEmpty());
}

TEST_F(ScheduleEditorSheetTest, TimesHaveCaptionsAndChoicesAreMarkedInIndigo)
{
    showPage();
    openNewFrom(u"schedule_new_blank"_s);
    auto *start = editor()->findChild<ScheduleTimeButton *>(u"schedule_editor_start"_s);
    EXPECT_EQ(start->caption(), u"STARTS"_s);
    EXPECT_EQ(start->text(), u"9:00 AM"_s);
    EXPECT_EQ(editor()->findChild<ScheduleTimeButton *>(u"schedule_editor_end"_s)->caption(), u"ENDS"_s);
    auto *gentle = editor()->findChild<ScheduleChoiceCard *>(u"schedule_editor_mode_gentle"_s);
    EXPECT_EQ(gentle->text(), u"Gentle"_s);
    EXPECT_EQ(gentle->accessibleDescription(), u"Emergency pass allowed"_s);
    gentle->click();
    auto *daily = editor()->findChild<DeskChoice *>(u"schedule_editor_repeat_0"_s);
    daily->click();
    const QRgb indigo = 0xFF6366F1;
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        EXPECT_TRUE(gentle->isSelected());
        EXPECT_FALSE(editor()->findChild<ScheduleChoiceCard *>(u"schedule_editor_mode_strict"_s)->isSelected());
        // rgb() ignores alpha, so the fill may be a translucent indigo. The outline is compared
        // through rgba() and must be fully opaque as well.
        EXPECT_EQ(gentle->fillColor().rgb(), QColor::fromRgba(indigo).rgb()) << dark;
        EXPECT_EQ(daily->outlineColor().rgba(), indigo) << dark;
        EXPECT_EQ(daily->fillColor().rgb(), QColor::fromRgba(indigo).rgb()) << dark;
    }
    // The theme is shared by the whole process and outlives this test, so dark is put back for the
    // tests that follow. The loop uses EXPECT, which does not return early, so this line is
    // reached even after a mismatch.
    AppColors::setDark(true);
}

// The picker rises over the editor on a surface of its own: nothing of the editor shows through
// beside its header.
TEST_F(ScheduleEditorSheetTest, AppPickerCoversTheEditorBeneath)
{
    showPage(1000, 900);
    openNewFrom(u"schedule_new_blank"_s);
    editor()->findChild<ToggleSwitch *>(u"schedule_editor_distraction"_s)->setChecked(false);
    editor()->findChild<QAbstractButton *>(u"schedule_editor_choose_apps"_s)->click();
    settle();
    auto *picker = navigator->findChild<AppMultiPickerSheet *>();
    ASSERT_NE(picker, nullptr);
    auto *count = picker->findChild<QLabel *>(u"app_picker_count"_s);
    const QImage shown = navigator->grab().toImage();
    // The count label can be wider than its words, so the sampling points are measured from the
    // end of the drawn text: 24, 80 and 160 pixels beyond it, at half the label's height.
    const int textEnd = count->fontMetrics().horizontalAdvance(count->text());
    for (const int offset : {24, 80, 160}) {
        const QPoint at = count->mapTo(navigator.get(), QPoint(textEnd + offset, count->height() / 2));
        // Each point must lie left of the "Done" button. That keeps the samples in the bare part
        // of the header, where only the background may show.
        ASSERT_LT(at.x(), picker->findChild<QWidget *>(u"app_picker_done"_s)->mapTo(navigator.get(), QPoint()).x());
        EXPECT_EQ(shown.pixelColor(at), Desk::pageBackground()) << offset;
    }
}

// Saving an edit without touching a field must leave a switched-off schedule off, yet clear its
// skipped session.
TEST_F(ScheduleEditorSheetTest, EditingKeepsDisabledAndDropsTheSkip)
{
    VorezSchedule schedule = morningDeepWork();
    add(schedule);
    awaitOrFail(controller().scheduleService().skipNext(schedule.id));
    awaitOrFail(controller().scheduleService().setEnabled(schedule.id, false));
    // Makes sure the skip is still there after switching off; without it the last check would pass
    // with nothing having been dropped.
    ASSERT_TRUE(stored().first().skippedFireAt.has_value());
    showPage();
    page->tiles().first()->mainArea()->click();
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->findChild<QLabel *>(u"schedule_editor_title"_s)->text(), u"Edit schedule"_s);
    pressSave();
    ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));
    EXPECT_FALSE(stored().first().isEnabled);
    EXPECT_FALSE(stored().first().skippedFireAt.has_value());
}

TEST_F(ScheduleEditorSheetTest, PhoneOnlyHasNoAppSectionAndSavesStrict)
{
    VorezSchedule schedule = morningDeepWork();
    schedule.phoneOnly = true;
    schedule.mode = VorezMode::normal;
    schedule.useDistractionList = false;
    showPage();
    // The sheet is opened directly with a schedule that is not in the store, so the store's size
    // going from 0 to 1 shows that the save went through.
    guarded(ScheduleEditorSheet::show(page, controller(), true, schedule), {});
    settle();
    ASSERT_NE(editor(), nullptr);
    // Two kinds of absence: the distraction switch is built but hidden, whereas the mode cards are
    // not built at all and findChild returns null.
    EXPECT_FALSE(editor()->findChild<QWidget *>(u"schedule_editor_distraction"_s)->isVisibleTo(editor()));
    EXPECT_EQ(editor()->findChild<QWidget *>(u"schedule_editor_mode_strict"_s), nullptr);
    EXPECT_NE(editor()->findChild<QLabel *>(u"schedule_editor_phone_only"_s), nullptr);
    EXPECT_FALSE(editor()->findChild<QLabel *>(u"schedule_editor_phone_only_lock"_s)->pixmap().isNull());
    pressSave();
    ASSERT_TRUE(waitUntil([&] { return stored().size() == 1; }));
    // The schedule went in as normal, so force can only have been put there by the editor.
    EXPECT_EQ(stored().first().mode, VorezMode::force);
}

TEST_F(ScheduleEditorSheetTest, AppPickerOrderSearchAndChoices)
{
    QList<AppInfo> apps;
    const auto app = [](const QString &name, bool blocked) {
        AppInfo info;
        info.id = info.packageName = name.toLower() + u".exe"_s;
        info.name = name;
        info.category = u"Social"_s;
        info.isBlocked = blocked;
        return info;
    };
    apps = {app(u"zeta"_s, false), app(u"Alpha"_s, false), app(u"Yak"_s, true), app(u"beta"_s, true)};
    QStringList order;
    for (const AppInfo &info : AppMultiPickerSheet::visibleApps(apps, QString()))
        order.append(info.name);
    // Blocked apps come first, and each group is sorted by name without regard to case: beta and
    // Yak, then Alpha and zeta. A case-sensitive sort would put Yak before beta.
    EXPECT_EQ(order, (QStringList{u"beta"_s, u"Yak"_s, u"Alpha"_s, u"zeta"_s}));
    // Search ignores case too: "ET" finds both beta and zeta.
    EXPECT_EQ(AppMultiPickerSheet::visibleApps(apps, u"ET"_s).size(), 2);

    showPage();
    navigator->resize(900, 900);
    // "gone.exe" matches no app in the list. It gets no row, but it counts in "2 selected" and has
    // to come back in the result, so that a choice is not lost when its app is absent.
    auto picking = AppMultiPickerSheet::pick(page, apps, {u"zeta.exe"_s, u"gone.exe"_s});
    settle();
    auto *sheet = navigator->findChild<AppMultiPickerSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLabel *>(u"app_picker_count"_s)->text(), u"2 selected"_s);
    ASSERT_EQ(sheet->rows().size(), 4);
    EXPECT_TRUE(sheet->rows().at(3)->isChecked());
    EXPECT_EQ(sheet->findChild<QWidget *>(u"app_picker_row_beta.exe"_s)
                  ->findChild<QLabel *>(u"app_picker_row_subtitle"_s)
                  ->text(),
        u"Social \u2022 on your list"_s);
    auto *search = sheet->findChild<SearchField *>(u"app_picker_search"_s);
    ASSERT_NE(search, nullptr);
    expectFieldInTheme(*navigator, *search, "the app search");
    // All four names contain an "a", so this search fills the field without hiding a row.
    search->setText(u"a"_s);
    settle();
    expectSearchFieldParts(*search, search->clearButton());
    // "zeta" stays hidden and chosen; "beta" gets ticked.
    ASSERT_EQ(sheet->rows().size(), 4);
    search->setText(u"bet"_s);
    settle();
    ASSERT_EQ(sheet->rows().size(), 1);
    // A click anywhere on the row ticks it, on its name as on its empty middle.
    auto *row = sheet->findChild<QWidget *>(u"app_picker_row_beta.exe"_s);
    // Three clicks on one row, at its centre, on its name and near its right end, tick, untick and
    // tick it again. The count goes from 2 to 3 on the first, and beta ends up chosen.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_TRUE(sheet->rows().first()->isChecked());
    EXPECT_EQ(sheet->findChild<QLabel *>(u"app_picker_count"_s)->text(), u"3 selected"_s);
    QWidget *name = row->findChildren<QLabel *>().first();
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    EXPECT_FALSE(sheet->rows().first()->isChecked());
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 60, row->height() / 2));
    sheet->findChild<QAbstractButton *>(u"app_picker_done"_s)->click();
    const std::optional<QStringList> picked = awaitOrFail(std::move(picking));
    ASSERT_TRUE(picked.has_value());
    // Earlier choices keep their order and the new one is appended, although beta stands above
    // zeta on screen.
    EXPECT_EQ(*picked, (QStringList{u"zeta.exe"_s, u"gone.exe"_s, u"beta.exe"_s}));

    // Dismissal yields an empty optional, which callers can tell apart from "Done" with nothing
    // ticked.
    auto dismissed = AppMultiPickerSheet::pick(page, apps, {});
    settle();
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    EXPECT_FALSE(awaitOrFail(std::move(dismissed)).has_value());
}

} // namespace
