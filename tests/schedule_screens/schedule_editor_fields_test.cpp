#include "data/learning_topics.h"
#include "data/schedule_icons.h"
#include "field_checks.h"
#include "navigation/navigator.h"
#include "schedule_page_fixture.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "text_contrast.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/drop_down_field.h"
#include "widgets/rounded_field.h"
#include "widgets/schedule_editor/schedule_choice_card.h"
#include "widgets/schedule_editor/schedule_editor_sheet.h"
#include "widgets/side_scroll_strip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

class ScheduleEditorFieldsTest : public SchedulePageFixture
{
protected:
    void TearDown() override
    {
        AppColors::setDark(true);
        SchedulePageFixture::TearDown();
    }

    ScheduleEditorSheet *open(const VorezSchedule &schedule, int width = 1000)
    {
        showPage(width, 900);
        guarded(ScheduleEditorSheet::show(page, controller(), true, schedule), {});
        settle();
        return navigator->findChild<ScheduleEditorSheet *>();
    }
    // Scrolls the sheet until the widget is in view.
    static void scrollTo(ScheduleEditorSheet &editor, QWidget *widget)
    {
        editor.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly)->ensureWidgetVisible(widget);
        settle();
    }
    static bool wheel(QWidget *target, QPoint angle)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(
            at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
};

// The name field and the drop-down are one kind of box, the sheet's control fill, also after the
// theme changes under the open sheet, and their texts read.
TEST_F(ScheduleEditorFieldsTest, FieldsAreTheSheetsControlsInEitherTheme)
{
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        ScheduleEditorSheet *editor = open(morningDeepWork());
        ASSERT_NE(editor, nullptr);
        auto *name = editor->findChild<RoundedField *>(u"schedule_editor_name"_s);
        auto *topic = editor->findChild<DropDownField *>(u"schedule_editor_topic"_s);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->height(), name->height());
        EXPECT_EQ(topic->look().radius, name->look().radius);
        for (const bool switched : {false, true}) {
            AppColors::setDark(switched ? !dark : dark);
            settle();
            const std::string theme = AppColors::isDark() ? "dark" : "light";
            EXPECT_EQ(shownFieldFill(*navigator, *name), Desk::controlFill()) << "name, " << theme;
            expectFieldInTheme(*navigator, *name, "name, " + theme);
            expectReadableTexts(*navigator, u"editor top"_s);
            scrollTo(*editor, topic);
            EXPECT_EQ(shownFieldFill(*navigator, *topic), Desk::controlFill()) << "track, " << theme;
            expectFieldInTheme(*navigator, *topic, "track, " + theme);
            expectReadableTexts(*navigator, u"editor at the track"_s);
            scrollTo(*editor, name);
        }
        navigator->pop();
        settle();
    }
}

// The list opens under the field at its width; the keyboard picks a track, which is the one
// saved; "None, just vorez" clears it. A wheel turned over the field on the way down the sheet
// leaves the track as it was.
TEST_F(ScheduleEditorFieldsTest, ChoosingATrackSetsIt)
{
    ScheduleEditorSheet *editor = open(morningDeepWork());
    ASSERT_NE(editor, nullptr);
    auto *topic = editor->findChild<DropDownField *>(u"schedule_editor_topic"_s);
    ASSERT_EQ(topic->count(), learningTopics().size() + 1);
    EXPECT_EQ(topic->itemText(0), u"None, just vorez"_s);
    EXPECT_EQ(topic->glyphAt(0), 0);
    for (int i = 1; i < topic->count(); ++i) {
        EXPECT_EQ(topic->itemText(i), learningTopics().at(i - 1).title);
        EXPECT_EQ(topic->glyphAt(i), learningTopics().at(i - 1).glyph) << i;
    }
    scrollTo(*editor, topic);
    EXPECT_FALSE(wheel(topic, QPoint(0, -120)));
    EXPECT_EQ(topic->currentIndex(), 0);

    topic->showPopup();
    settle();
    QAbstractItemView *list = topic->view();
    QWidget *popup = list->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->width(), topic->width());
    EXPECT_EQ(popup->x(), topic->mapToGlobal(QPoint()).x());
    const bool under = popup->y() >= topic->mapToGlobal(QPoint(0, topic->height())).y();
    EXPECT_TRUE(under || popup->geometry().bottom() < topic->mapToGlobal(QPoint()).y());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(topic->currentIndex(), 2);
    EXPECT_EQ(editor->draft().learningTopic, learningTopics().at(1).title);
    topic->setCurrentIndex(0);
    EXPECT_EQ(editor->draft().learningTopic, std::nullopt);
    topic->setCurrentIndex(3);
    editor->findChild<QAbstractButton *>(u"schedule_editor_save"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return controller().scheduleService().schedules().size() == 1; }));
    EXPECT_EQ(controller().scheduleService().schedules().first().learningTopic, learningTopics().at(2).title);
}

// On a sheet narrower than the fourteen glyphs the strip shows no bar and no room for one under
// them; the wheel, a drag and the arrow keys move it, a drag chooses nothing, a tap still chooses.
TEST_F(ScheduleEditorFieldsTest, IconStripScrollsSidewaysWithoutABar)
{
    VorezSchedule schedule = morningDeepWork();
    schedule.iconKey = ScheduleIcons::keys().last();
    ScheduleEditorSheet *editor = open(schedule, 700);
    ASSERT_NE(editor, nullptr);
    auto *strip = editor->findChild<SideScrollStrip *>(u"schedule_editor_icon_strip"_s);
    ASSERT_NE(strip, nullptr);
    const QList<ScheduleChoiceCard *> icons = strip->findChildren<ScheduleChoiceCard *>();
    ASSERT_EQ(icons.size(), ScheduleIcons::keys().size());
    QScrollBar *bar = strip->horizontalScrollBar();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(strip->height(), icons.first()->height());
    ASSERT_GT(bar->maximum(), 0);
    // Opened with the last glyph chosen, the strip shows it.
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(0);
    EXPECT_TRUE(wheel(strip->viewport(), QPoint(0, -120)));
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(wheel(strip->viewport(), QPoint(240, 0)));
    EXPECT_EQ(bar->value(), 0);
    // At an end the turn goes on to the sheet.
    EXPECT_FALSE(wheel(strip->viewport(), QPoint(0, 120)));

    ScheduleChoiceCard *second = icons.at(1);
    const QPoint from = second->rect().center();
    const QPoint start = second->mapToGlobal(from);
    QTest::mousePress(second, Qt::LeftButton, {}, from);
    // The pointer moves on the screen while the glyph under it moves with the strip.
    for (const int step : {10, 40, 80}) {
        const QPoint to = start - QPoint(step, 0);
        QMouseEvent move(QEvent::MouseMove, second->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(second, &move);
    }
    QTest::mouseRelease(second, Qt::LeftButton, {}, second->mapFromGlobal(start - QPoint(80, 0)));
    EXPECT_EQ(bar->value(), 80);
    EXPECT_EQ(editor->draft().iconKey, schedule.iconKey);

    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_EQ(editor->draft().iconKey, ScheduleIcons::keys().at(1));
    EXPECT_TRUE(second->isSelected());

    bar->setValue(0);
    icons.first()->setFocus();
    for (qsizetype i = 1; i < icons.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), icons.last());
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(icons.last(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), icons.at(icons.size() - 2));
}

} // namespace
