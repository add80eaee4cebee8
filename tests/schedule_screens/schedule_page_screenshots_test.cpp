#include "await.h"
#include "desktop/schedule/desktop_schedule_page.h"
#include "navigation/navigator.h"
#include "schedule_page_fixture.h"
#include "screens/schedule/template_picker_sheet.h"
#include "screenshots.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/drop_down_field.h"
#include "widgets/schedule_editor/app_multi_picker_sheet.h"
#include "widgets/schedule_editor/schedule_editor_sheet.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QImage>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

class SchedulePageScreenshots : public SchedulePageFixture
{
protected:
    void TearDown() override
    {
        AppColors::setDark(true);
        SchedulePageFixture::TearDown();
    }

    // A morning, an overnight and a switched-off schedule.
    static void addThreeSchedules()
    {
        VorezSchedule morning = morningDeepWork();
        VorezSchedule sunset = morningDeepWork();
        sunset.id = u"sched_sunset"_s;
        sunset.name = u"Digital Sunset"_s;
        sunset.start = QTime(22, 0);
        sunset.end = QTime(7, 0);
        sunset.repeat = ScheduleRepeat::daily;
        sunset.createdAt = morning.createdAt.addSecs(60);
        VorezSchedule lunch = morningDeepWork();
        lunch.id = u"sched_lunch"_s;
        lunch.name = u"Lunch Unplug"_s;
        lunch.start = QTime(10, 30);
        lunch.end = QTime(13, 30);
        lunch.isEnabled = false;
        lunch.createdAt = morning.createdAt.addSecs(120);
        add(morning);
        add(sunset);
        add(lunch);
    }
};

// Pictures of the page for a person to look at, wide and narrow, in both themes.
TEST_F(SchedulePageScreenshots, WideAndNarrowInBothThemes)
{
    addThreeSchedules();
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // Wide last: the theme then changes under a page that shows its side column whole.
        for (const auto &[width, label] : {std::pair{760, u"narrow"_s}, std::pair{1320, u"wide"_s}}) {
            showPage(width, 1100);
            saveScreenshot(*navigator, u"schedule_page_%1_%2"_s.arg(label, dark ? u"dark"_s : u"light"_s));
        }
        // The theme changes under the open page.
        AppColors::setDark(!dark);
        settle();
        saveScreenshot(*navigator, u"schedule_page_switched_%1"_s.arg(dark ? u"light"_s : u"dark"_s));
    }
}

// The calendar card's header in week and in list view, a week away from the present one so that
// "This week" shows, in both themes; the list also after the theme changed under it.
TEST_F(SchedulePageScreenshots, WeekAndListViewsInBothThemes)
{
    addThreeSchedules();
    // The tiles' icons as a page built in a theme draws them, and after a switch to it.
    const auto tileIcons = [this] {
        QList<QImage> icons;
        for (QWidget *icon : page->findChildren<QWidget *>(u"schedule_tile_icon"_s))
            icons.append(icon->grab().toImage());
        return icons;
    };
    QHash<bool, QList<QImage>> built;
    QHash<bool, QList<QImage>> switched;
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        const QString theme = dark ? u"dark"_s : u"light"_s;
        showPage(1320, 1100);
        page->setWeekOffset(1);
        for (const bool list : {false, true}) {
            page->findChild<QAbstractButton *>(list ? u"schedule_view_list"_s : u"schedule_view_week"_s)->click();
            settle();
            saveScreenshot(*navigator, u"schedule_page_%1_%2"_s.arg(list ? u"list"_s : u"week"_s, theme));
        }
        built.insert(dark, tileIcons());
        // The theme changes under the open list.
        AppColors::setDark(!dark);
        settle();
        saveScreenshot(*navigator, u"schedule_page_list_switched_"_s + (dark ? u"light"_s : u"dark"_s));
        switched.insert(!dark, tileIcons());
    }
    for (const bool dark : {true, false}) {
        ASSERT_EQ(switched.value(dark).size(), 3);
        EXPECT_EQ(switched.value(dark), built.value(dark)) << (dark ? "dark" : "light");
    }
}

// The empty page, the editor sheet, the app picker over it and the template picker, in both themes;
// the editor also after the theme changed under it.
TEST_F(SchedulePageScreenshots, EditorAndItsPickersInBothThemes)
{
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        const QString theme = dark ? u"dark"_s : u"light"_s;
        showPage(1000, 900);
        saveScreenshot(*navigator, u"schedule_page_empty_"_s + theme);
        guarded(ScheduleEditorSheet::show(page, controller(), true, morningDeepWork()), {});
        settle();
        auto *editor = navigator->findChild<ScheduleEditorSheet *>();
        ASSERT_NE(editor, nullptr);
        editor->findChild<ToggleSwitch *>(u"schedule_editor_distraction"_s)->setChecked(false);
        settle();
        saveScreenshot(*navigator, u"schedule_editor_"_s + theme);
        // The name field with the keyboard, ringed.
        editor->findChild<QWidget *>(u"schedule_editor_name"_s)->setFocus();
        settle();
        saveScreenshot(*navigator, u"schedule_editor_name_focused_"_s + theme);
        // Down at the learning track, with its list open.
        auto *topic = editor->findChild<DropDownField *>(u"schedule_editor_topic"_s);
        editor->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly)->ensureWidgetVisible(topic);
        topic->setCurrentIndex(2);
        settle();
        saveScreenshot(*navigator, u"schedule_editor_track_"_s + theme);
        topic->showPopup();
        settle();
        saveScreenshot(*topic->view()->window(), u"schedule_editor_track_list_"_s + theme);
        topic->hidePopup();
        settle();
        // The theme changes under the open editor.
        AppColors::setDark(!dark);
        settle();
        saveScreenshot(*navigator, u"schedule_editor_switched_"_s + (dark ? u"light"_s : u"dark"_s));
        AppColors::setDark(dark);
        settle();
        editor->findChild<QAbstractButton *>(u"schedule_editor_choose_apps"_s)->click();
        settle();
        saveScreenshot(*navigator, u"schedule_app_picker_"_s + theme);
        navigator->pop();
        settle();
        navigator->pop();
        settle();
        // The template picker belongs to the phone form's list.
        navigator->resize(420, 860);
        auto picking = TemplatePickerSheet::pick(page, controller().scheduleService().allTemplates(), {});
        settle();
        saveScreenshot(*navigator, u"schedule_template_picker_"_s + theme);
        navigator->pop();
        EXPECT_FALSE(awaitOrFail(std::move(picking)).has_value());
    }
}

} // namespace
