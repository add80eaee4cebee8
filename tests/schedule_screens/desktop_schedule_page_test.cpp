/*
 * Drives the whole schedule page through a navigator with a clock the tests set by hand. The tests
 * add or update schedules through the controller's service, or press the page's own buttons, and
 * then read the result from the week grid, the agenda, the tiles and the side cards. Changes need
 * time to reach the widgets, so steps are followed by settle() or waitUntil() before anything is
 * read. Unless a test sets the clock, it is Monday 3 March 2025, 8:15 AM, and the usual schedule
 * runs on weekdays from 9 to 11.
 */
#include "await.h"
#include "desktop/schedule/desk_schedule_agenda.h"
#include "desktop/schedule/desk_schedule_block.h"
#include "desktop/schedule/desk_schedule_week_grid.h"
#include "desktop/schedule/desktop_schedule_page.h"
#include "desktop/schedule/schedule_agenda_row.h"
#include "desktop/schedule/schedule_tile.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "navigation/route.h"
#include "paint_counter.h"
#include "schedule_page_fixture.h"
#include "screenshots.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_segmented.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// What a segment of the view toggle shows: its fill beside the text, and which of the two text
// colours its label is drawn in.
struct SegmentLook
{
    QColor fill;
    bool strongText = false;
    bool mutedText = false;
};

// Reads the look from a picture of the whole toggle. The segment's geometry is used directly as
// pixel positions, so the segment must be a direct child of the toggle and the picture must be
// taken at a pixel ratio of 1.
SegmentLook lookOf(const QImage &toggle, const QAbstractButton *segment)
{
    const QRect box = segment->geometry();
    SegmentLook look{toggle.pixelColor(box.left() + 4, box.center().y())};
    // The margins keep the segment's edges out of the search. Smoothed glyph edges blend text and
    // fill and match neither colour, so a single pixel of the pure colour is enough to count.
    for (int y = box.top() + 4; y < box.bottom() - 4; ++y) {
        for (int x = box.left() + 6; x < box.right() - 6; ++x) {
            const QColor pixel = toggle.pixelColor(x, y);
            look.strongText = look.strongText || pixel == Desk::text();
            look.mutedText = look.mutedText || pixel == Desk::mutedText();
        }
    }
    return look;
}

bool checkedForAssistiveTools(QAbstractButton *segment)
{
    const QAccessible::State state = QAccessible::queryAccessibleInterface(segment)->state();
    // A state that is checked but not checkable would not tell an assistive tool that this is a
    // choice, so both are required.
    return state.checkable && state.checked;
}

class DesktopSchedulePageTest : public SchedulePageFixture
{
protected:
    QString subtitle() const { return page->findChild<QLabel *>(u"desk_page_subtitle"_s)->text(); }
    QWidget *find(const QString &key) const { return page->findChild<QWidget *>(key); }
    // isVisibleTo() asks whether the widget would show if the page did, so a hidden parent in
    // between counts as hidden. A missing widget counts as not shown, which means a mistyped key
    // passes an EXPECT_FALSE.
    bool shown(const QString &key) const
    {
        QWidget *widget = find(key);
        return widget && widget->isVisibleTo(page);
    }
    // Finds the first block of the shown week's Monday, or null when that day has none. Callers
    // that go on to use the pointer over several steps check it first.
    DeskScheduleBlock *mondayBlock() const
    {
        for (DeskScheduleBlock *block : page->grid()->blocks()) {
            if (block->segment().dayIndex == 0)
                return block;
        }
        return nullptr;
    }
    // Null when the route on top is something other than a menu, for example a dialog or the page
    // itself.
    PopupMenu *openMenu() const { return qobject_cast<PopupMenu *>(topRoute()); }
    // Clicks the row of the open menu with that key.
    void choose(const QString &key)
    {
        PopupMenu *menu = openMenu();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(menu, nullptr);
        auto *row = menu->findChild<QAbstractButton *>(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        row->click();
        settle();
    }
    // Needs at least one tile on the page, so a schedule has to be added first.
    void openTileMenu()
    {
        page->tiles().first()->menuButton()->click();
        settle();
    }
};

TEST_F(DesktopSchedulePageTest, EmptyPageShowsTheEmptyStateAndTheSideCards)
{
    showPage();
    EXPECT_EQ(subtitle(), u"Sessions that start on their own, like an alarm."_s);
    EXPECT_TRUE(shown(u"schedule_empty_state"_s));
    EXPECT_FALSE(shown(u"schedule_calendar_card"_s));
    EXPECT_FALSE(shown(u"schedule_list"_s));
    EXPECT_TRUE(shown(u"schedule_new_header"_s));
    EXPECT_TRUE(shown(u"schedule_new_empty"_s));
    EXPECT_TRUE(shown(u"schedule_limits_card"_s));
    EXPECT_TRUE(shown(u"schedule_startup_card"_s));
    // The text has the height of all its lines at the width it is given, wide or narrow.
    for (const int width : {1280, 760}) {
        navigator->resize(width, 1000);
        settle();
        auto *text = page->findChild<QLabel *>(u"schedule_empty_text"_s);
        EXPECT_LE(text->width(), 420) << width;
        // Text that is cut off would leave the label lower than the height its own width calls
        // for.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << width;
        // The limits rows' subtitles wrap in the side column instead of being cut.
        for (const QString &key : {u"schedule_limits_pause"_s, u"schedule_limits_daily"_s}) {
            auto *row = page->findChild<QWidget *>(key);
            EXPECT_GE(row->height(), row->heightForWidth(row->width())) << key.toStdString() << " at " << width;
            if (width == 1280) {
                // At a width of 2000 the subtitle needs no wrapping, so a row higher than that
                // must have broken its text. The check is made for the wide window, where the card
                // sits in the side column.
                EXPECT_GT(row->height(), row->heightForWidth(2000)) << key.toStdString() << ": two lines at the side";
            }
        }
    }
}

TEST_F(DesktopSchedulePageTest, OneScheduleOnTheWeekAndInTheList)
{
    showPage();
    add(morningDeepWork());
    EXPECT_EQ(subtitle(), u"Sessions start on their own. Your schedule is on."_s);
    EXPECT_EQ(find(u"schedule_calendar_card"_s)->accessibleName(), u"Week of 3 March"_s);
    EXPECT_EQ(page->findChild<QLabel *>(u"schedule_week_title"_s)->text(), u"3 \u2013 9 March 2025"_s);
    EXPECT_EQ(page->grid()->firstHour(), 6);
    EXPECT_EQ(page->grid()->gridHeight(), 612);
    DeskScheduleBlock *monday = mondayBlock();
    ASSERT_NE(monday, nullptr);
    // The block's y counts from the top of the grid widget, including the day headers. Taking off
    // the header and its gap leaves the place among the hours: three hours after 6 at 34 each,
    // plus 1, is 103.
    EXPECT_EQ(monday->y() - DeskScheduleWeekGrid::headerHeight - DeskScheduleWeekGrid::headerGap, 103);
    EXPECT_EQ(monday->height(), 66);
    EXPECT_EQ(monday->times(), u"9 \u2013 11 AM"_s);
    EXPECT_EQ(monday->accessibleName(), u"Morning Deep Work, Monday 9:00 AM to 11:00 AM, on"_s);
    EXPECT_EQ(page->grid()->blocks().size(), 5);

    ASSERT_EQ(page->tiles().size(), 1);
    ScheduleTile *tile = page->tiles().first();
    EXPECT_EQ(tile->timeText(), u"9:00 AM \u2013 11:00 AM"_s);
    EXPECT_EQ(tile->nameText(), u"Morning Deep Work \u00b7 Weekdays"_s);
    EXPECT_EQ(tile->statusText(), u"Next today \u00b7 in 45m"_s);
    EXPECT_EQ(tile->menuButton()->toolTip(), u"More actions for Morning Deep Work"_s);
}

TEST_F(DesktopSchedulePageTest, SkipUndoAndTheWindowStarting)
{
    showPage();
    add(morningDeepWork());
    openTileMenu();
    choose(u"schedule_action_0"_s); // "Skip next"
    // The text is polled because the click can return before the skip has reached the tile.
    ASSERT_TRUE(
        waitUntil([&] { return page->tiles().first()->statusText() == u"Next tomorrow \u00b7 one skipped"_s; }));
    EXPECT_EQ(mondayBlock()->title(), u"Morning Deep Work \u00b7 skipped"_s);
    EXPECT_FALSE(mondayBlock()->segment().on());
    page->setListView(true);
    // Rows are asked for by day index. Monday's carries the badge, while Tuesday's stays empty
    // because a skip concerns a single occurrence.
    ASSERT_EQ(page->agenda()->rowsOf(0).size(), 1);
    EXPECT_EQ(page->agenda()->rowsOf(0).first()->badge(), u"Skipped"_s);
    EXPECT_EQ(page->agenda()->rowsOf(1).first()->badge(), QString());

    openTileMenu();
    // While an occurrence is skipped the menu offers no second skip. The numbers in the keys
    // belong to the actions, not to their places, so the undo keeps its 1 although the entry with
    // 0 is gone.
    EXPECT_EQ(openMenu()->findChild<QAbstractButton *>(u"schedule_action_0"_s), nullptr);
    choose(u"schedule_action_1"_s); // "Undo skip"
    ASSERT_TRUE(waitUntil([&] { return page->tiles().first()->statusText() == u"Next today \u00b7 in 45m"_s; }));
    EXPECT_EQ(page->agenda()->rowsOf(0).first()->badge(), QString());

    clock->set(at(9, 0, 10));
    // Ten seconds into the window, checkNow() makes the service look at the clock and start the
    // session that is due. drain() and settle() let this finish before the tile is read.
    controller().scheduleService().checkNow();
    drain();
    settle();
    EXPECT_TRUE(controller().activeSession().has_value());
    EXPECT_EQ(page->tiles().first()->statusText(), u"Running now \u00b7 until 11:00 AM"_s);
}

TEST_F(DesktopSchedulePageTest, MinuteTickRefreshesWithoutANotice)
{
    // Set before the page opens, so that its wait for the next minute is counted from 8:59:30.
    clock->set(at(8, 59, 30));
    showPage();
    add(morningDeepWork());
    EXPECT_EQ(page->tiles().first()->statusText(), u"Next today \u00b7 in under a minute"_s);
    // The next tick is due after 30,000 + 50 ms. At exactly 9:00:00 it hasn't come yet, and the
    // last 50 ms below bring it.
    clock->advance(30'000);
    EXPECT_NE(page->tiles().first()->statusText(), u"Running now \u00b7 until 11:00 AM"_s);
    clock->advance(50);
    EXPECT_EQ(page->tiles().first()->statusText(), u"Running now \u00b7 until 11:00 AM"_s);
}

// A longer subtitle after a change of the schedules gets the room of all its lines, wide or narrow.
TEST_F(DesktopSchedulePageTest, SubtitleKeepsItsLinesAfterAChange)
{
    for (const int width : {1280, 760}) {
        showPage(width, 1000);
        add(morningDeepWork());
        VorezSchedule second = morningDeepWork();
        // The copy needs an id of its own, because remove() at the end of the round picks a
        // schedule by id.
        second.id = u"sched_second"_s;
        second.isEnabled = false;
        add(second);
        auto *label = page->findChild<QLabel *>(u"desk_page_subtitle"_s);
        EXPECT_EQ(label->text(), u"Sessions start on their own. 1 of 2 schedules are on."_s);
        // Wide enough for the whole text on one line, in the narrow window as well.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << width;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << width;
        // Both schedules are removed again so that the second width starts from an empty list.
        awaitOrFail(controller().scheduleService().remove(u"sched_second"_s));
        awaitOrFail(controller().scheduleService().remove(morningDeepWork().id));
        settle();
    }
}

// The page lays its lines out again only when their text or room changes: what a tile shows still
// follows a new minute, a rename and a change of width.
TEST_F(DesktopSchedulePageTest, ShownLinesFollowTheMinuteARenameAndTheWidth)
{
    showPage();
    add(morningDeepWork());
    // Looks the label up anew for every call, so a tile that was replaced in the meantime does no
    // harm.
    const auto line = [&](const QString &key) { return page->tiles().first()->findChild<QLabel *>(key); };
    EXPECT_EQ(line(u"schedule_tile_status"_s)->text(), u"Next today \u00b7 in 45m"_s);
    clock->advance(61'000);
    // After 61 seconds it is 8:16:01. That leaves 43 minutes and 59 seconds until 9:00, and the
    // seconds are dropped.
    EXPECT_EQ(line(u"schedule_tile_status"_s)->text(), u"Next today \u00b7 in 43m"_s);

    VorezSchedule renamed = morningDeepWork();
    renamed.name = u"Morning deep work before the long review of the week"_s;
    // The copy keeps its id, so update() changes the existing schedule and doesn't add another.
    awaitOrFail(controller().scheduleService().update(renamed));
    settle();
    const QString full = renamed.name + u" \u00b7 Weekdays"_s;
    QLabel *name = line(u"schedule_tile_name"_s);
    // The tile cuts the long line with an ellipsis and keeps the full text in the tool tip. The
    // block's title() still returns the whole name.
    EXPECT_EQ(name->toolTip(), full);
    EXPECT_TRUE(name->text().endsWith(u'\u2026')) << name->text().toStdString();
    EXPECT_EQ(mondayBlock()->title(), renamed.name);

    const QString wide = name->text();
    navigator->resize(760, 1000);
    settle();
    // Another width has to give another cut, worked out from the full line and not from the text
    // already shortened.
    EXPECT_NE(name->text(), wide);
    EXPECT_EQ(name->toolTip(), full);
}

// At the turn of a minute only the now line moves: a block away from it is not painted again until
// its schedule changes.
TEST_F(DesktopSchedulePageTest, MinuteTickRepaintsOnlyTheNowLine)
{
    showPage();
    add(morningDeepWork());
    DeskScheduleBlock *block = mondayBlock();
    ASSERT_NE(block, nullptr);
    PaintCounter counter;
    // The counter lives on the stack. Qt drops an event filter when the filter object is
    // destroyed, so the block isn't left with a dangling one.
    block->installEventFilter(&counter);
    clock->advance(61'000);
    settle();
    // Shows that the tick really came. Without this, a count of zero would also pass if nothing
    // had happened at all.
    EXPECT_EQ(find(u"schedule_now_marker"_s)->accessibleName(), u"Now, 8:16 AM"_s);
    EXPECT_EQ(counter.paints, 0);

    VorezSchedule off = morningDeepWork();
    off.isEnabled = false;
    awaitOrFail(controller().scheduleService().update(off));
    settle();
    // The same block object is asked before and after the update, so the grid has to keep its
    // blocks when a schedule changes and give them the new segment in place.
    EXPECT_FALSE(block->segment().on());
    EXPECT_GT(counter.paints, 0);
}

// A window running now: the now marker lies over its block, and the block's tip comes after 400 ms
// of rest.
TEST_F(DesktopSchedulePageTest, NowMarkerOverBlocksAndTipsAfterARest)
{
    showPage();
    VorezSchedule early = morningDeepWork();
    // From 8 to 9 the window contains the present time, 8:15, so the marker crosses Monday's
    // block.
    early.start = QTime(8, 0);
    early.end = QTime(9, 0);
    add(early);
    DeskScheduleBlock *block = mondayBlock();
    ASSERT_NE(block, nullptr);
    QWidget *marker = find(u"schedule_now_marker"_s);
    ASSERT_TRUE(marker->isVisibleTo(page));
    const QImage grid = page->grid()->grab().toImage();
    // The middle of the block across and the middle of the marker down, both in the grid's
    // coordinates, which are also the pixels of the picture. The next check makes sure the point
    // lies on the block, as otherwise the colour would say nothing about which is on top.
    const QPoint onBar(block->geometry().center().x(), marker->geometry().center().y());
    ASSERT_TRUE(block->geometry().contains(onBar));
    EXPECT_EQ(grid.pixelColor(onBar).rgb(), QColor::fromRgba(0xFFF87171).rgb());

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), block->mapToGlobal(QPointF(10, 10)));
    // The enter event is sent by hand, so the test doesn't depend on where the real pointer is.
    QCoreApplication::sendEvent(block, &enter);
    clock->advance(399);
    EXPECT_FALSE(QToolTip::isVisible());
    clock->advance(1);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Morning Deep Work\n8:00 AM \u2013 9:00 AM"_s);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(block, &leave);
}

TEST_F(DesktopSchedulePageTest, SaveAsTemplateJoinsTheNewScheduleMenu)
{
    showPage();
    add(morningDeepWork());
    openTileMenu();
    choose(u"schedule_action_3"_s);
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"\"Morning Deep Work\" saved to your templates"_s);

    auto *header = page->findChild<QAbstractButton *>(u"schedule_new_header"_s);
    header->click();
    settle();
    PopupMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QList<QAbstractButton *> rows = menu->findChildren<QAbstractButton *>();
    // Three rows are the least: starting from scratch, one template that was there already and the
    // one just saved.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.first()->text(), u"Start from scratch"_s);
    EXPECT_EQ(rows.first()->accessibleDescription(), u"Pick the time, days and programs"_s);
    EXPECT_EQ(rows.last()->text(), u"Morning Deep Work"_s);
    EXPECT_EQ(rows.last()->accessibleDescription(), u"Yours \u00b7 9:00 AM \u2013 11:00 AM \u2022 Weekdays"_s);
    const QList<ScheduleTemplate> templates = controller().scheduleService().allTemplates();
    // One row for each template plus the one for starting from scratch. The rows follow the order
    // of allTemplates(), which is why the second row shows the first template's tagline.
    EXPECT_EQ(rows.size(), templates.size() + 1);
    EXPECT_EQ(rows.at(1)->accessibleDescription(), templates.first().tagline);
    QTest::keyClick(menu, Qt::Key_Escape);
    settle();
}

TEST_F(DesktopSchedulePageTest, NewScheduleClosesAnOpenMenuFirst)
{
    showPage();
    add(morningDeepWork());
    // Collects every menu route on the navigator, not just the top one, so a menu left open
    // beneath another would show up in the list.
    const auto menuKeys = [&] {
        QStringList keys;
        for (Route *route : navigator->routes()) {
            if (route->kind() == RouteKind::menu)
                keys.append(route->content()->objectName());
        }
        return keys;
    };
    openTileMenu();
    ASSERT_EQ(menuKeys(), QStringList{u"schedule_tile_actions"_s});

    auto *header = page->findChild<QAbstractButton *>(u"schedule_new_header"_s);
    // click() goes straight to the button, so the press arrives although the open menu lies on top
    // of the page.
    header->click();
    settle();
    EXPECT_EQ(menuKeys(), QStringList{u"schedule_new_menu"_s});
    // Pressed again, the button closes its own menu and opens none.
    header->click();
    settle();
    EXPECT_TRUE(menuKeys().isEmpty());
    // Closed by Escape, the menu leaves nothing behind that a press would close instead of opening.
    header->click();
    settle();
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    // There is no settle() after Escape, so the button must already treat its menu as closed when
    // the next press comes.
    header->click();
    settle();
    EXPECT_EQ(menuKeys(), QStringList{u"schedule_new_menu"_s});
}

TEST_F(DesktopSchedulePageTest, DeleteAsksAndLeavesTheRunningSession)
{
    clock->set(at(9, 0, 10));
    showPage();
    add(morningDeepWork());
    controller().scheduleService().checkNow();
    drain();
    // Without a running session the last check of this test would prove nothing.
    ASSERT_TRUE(controller().activeSession().has_value());

    openTileMenu();
    choose(u"schedule_action_4"_s);
    auto *body = navigator->findChild<QLabel *>(u"schedule_delete_body"_s);
    ASSERT_NE(body, nullptr);
    const QList<QLabel *> dialogTexts
        = navigator->findChild<QWidget *>(u"schedule_delete_dialog"_s)->findChildren<QLabel *>();
    // The dialog's title is looked for by its text among all the labels.
    EXPECT_TRUE(std::ranges::any_of(dialogTexts, [](QLabel *label) { return label->text() == u"Delete schedule?"_s; }));
    EXPECT_EQ(body->text(),
        u"\"Morning Deep Work\" will no longer start on its own. A session already running is not affected."_s);
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    settle();
    // Escape answers the question with no, and the schedule stays.
    EXPECT_EQ(controller().scheduleService().schedules().size(), 1);

    openTileMenu();
    choose(u"schedule_action_4"_s);
    navigator->findChild<QAbstractButton *>(u"schedule_delete_confirm"_s)->click();
    // This was the last schedule, so the page returns to its empty state once the removal has come
    // through.
    ASSERT_TRUE(waitUntil([&] { return shown(u"schedule_empty_state"_s); }));
    EXPECT_TRUE(controller().scheduleService().schedules().isEmpty());
    EXPECT_TRUE(controller().activeSession().has_value());
}

TEST_F(DesktopSchedulePageTest, WeeksAndViews)
{
    showPage();
    add(morningDeepWork());
    auto *title = page->findChild<QLabel *>(u"schedule_week_title"_s);
    EXPECT_FALSE(shown(u"schedule_this_week"_s));
    // These buttons get the same words as tool tip and as accessible name, so pointer users and
    // screen readers learn the same.
    for (const auto &[key, tip] : {std::pair{u"schedule_week_previous"_s, u"Previous week"_s},
             std::pair{u"schedule_week_next"_s, u"Next week"_s}}) {
        auto *button = page->findChild<QAbstractButton *>(key);
        EXPECT_EQ(button->size(), QSize(34, 34));
        EXPECT_EQ(button->toolTip(), tip);
        EXPECT_EQ(button->accessibleName(), tip);
    }
    page->findChild<QAbstractButton *>(u"schedule_week_previous"_s)->click();
    // The title is read right after the click with no settle() between, so changing the week has
    // to update it at once.
    EXPECT_EQ(title->text(), u"24 February \u2013 2 March 2025"_s);
    EXPECT_TRUE(shown(u"schedule_this_week"_s));
    // No today highlight and no now marker outside the present week.
    EXPECT_FALSE(page->findChild<QWidget *>(u"schedule_now_marker"_s)->isVisibleTo(page));
    page->findChild<QAbstractButton *>(u"schedule_this_week"_s)->click();
    EXPECT_EQ(title->text(), u"3 \u2013 9 March 2025"_s);
    EXPECT_TRUE(page->findChild<QWidget *>(u"schedule_now_marker"_s)->isVisibleTo(page));
    EXPECT_EQ(page->findChild<QWidget *>(u"schedule_now_marker"_s)->accessibleName(), u"Now, 8:15 AM"_s);

    page->findChild<QAbstractButton *>(u"schedule_view_list"_s)->click();
    EXPECT_TRUE(page->listView());
    EXPECT_TRUE(page->agenda()->isVisibleTo(page));
    EXPECT_FALSE(page->grid()->isVisibleTo(page));
    // Day 5 is Saturday, on which a weekday schedule has nothing.
    EXPECT_EQ(page->agenda()->rowsOf(5).size(), 0);
    // Today's date alone is followed by a drawn dot in its own colour, not by a character.
    const QList<QLabel *> headers = page->agenda()->findChildren<QLabel *>(u"schedule_agenda_day"_s);
    const QList<QWidget *> dots = page->agenda()->findChildren<QWidget *>(u"schedule_agenda_today_dot"_s);
    ASSERT_EQ(headers.size(), 7);
    ASSERT_EQ(dots.size(), 7);
    int todays = 0;
    for (int day = 0; day < 7; ++day) {
        // Today is recognised by the ending of the accessible name, so the dots are checked
        // against what a screen reader is told.
        const bool today = headers[day]->accessibleName().endsWith(u", today"_s);
        todays += today ? 1 : 0;
        EXPECT_FALSE(headers[day]->text().contains(u'\u25cf')) << headers[day]->text().toStdString();
        EXPECT_EQ(dots[day]->isVisibleTo(page), today) << day;
        if (today) {
            EXPECT_EQ(dots[day]->size(), QSize(6, 6));
            // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the
            // edge and 6 more for the gap.
            EXPECT_EQ(dots[day]->x(), headers[day]->geometry().right() + 1 + 6);
            const QImage dot = dots[day]->grab().toImage();
            // Pixel 3, 3 lies in the middle of the 6 by 6 dot, away from its smoothed rim.
            EXPECT_EQ(dot.pixelColor(3, 3), Desk::accentText());
        }
    }
    EXPECT_EQ(todays, 1);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        settle();
        // The pictures are only saved for looking at; nothing is compared with them here.
        saveScreenshot(*page->window(), u"schedule_agenda_today_"_s + (dark ? u"dark"_s : u"light"_s));
    }
    // The theme belongs to the whole application and the loop ends in light, so dark is set again
    // for what follows.
    AppColors::setDark(true);
    // The view and the week survive a refresh from the controller.
    page->setWeekOffset(2);
    // Sent by hand with nothing changed, the notice makes the page refresh from the same data.
    Q_EMIT controller().changed();
    EXPECT_TRUE(page->listView());
    EXPECT_EQ(page->weekOffset(), 2);
}

TEST_F(DesktopSchedulePageTest, ViewToggleMarksTheChosenViewInBothThemes)
{
    showPage();
    add(morningDeepWork());
    auto *toggle = page->findChild<DeskSegmented *>(u"schedule_view_toggle"_s);
    ASSERT_NE(toggle, nullptr);
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(toggle);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), u"View"_s);
    auto *week = page->findChild<QAbstractButton *>(u"schedule_view_week"_s);
    auto *list = page->findChild<QAbstractButton *>(u"schedule_view_list"_s);
    // A segment stays a button for assistive tools; that it is chosen is told by its checked
    // state.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->role(), QAccessible::Button);
    EXPECT_TRUE(checkedForAssistiveTools(week));
    EXPECT_FALSE(checkedForAssistiveTools(list));

    // Each click shows its view and marks its segment chosen; the theme changes under the open page
    // and the toggle follows it.
    for (const bool listView : {true, false}) {
        // The page opens in the week view, so the list is clicked first and both clicks really
        // change something.
        QAbstractButton *chosen = listView ? list : week;
        QAbstractButton *other = listView ? week : list;
        QTest::mouseClick(chosen, Qt::LeftButton);
        settle();
        EXPECT_EQ(page->listView(), listView);
        EXPECT_EQ(page->agenda()->isVisibleTo(page), listView);
        EXPECT_EQ(page->grid()->isVisibleTo(page), !listView);
        EXPECT_TRUE(checkedForAssistiveTools(chosen)) << listView;
        EXPECT_FALSE(checkedForAssistiveTools(other)) << listView;
        // Dark comes last, so the theme is dark again when the test ends.
        for (const bool dark : {false, true}) {
            AppColors::setDark(dark);
            settle();
            const QImage image = toggle->grab().toImage();
            // Two pixels from the left at half height lies the toggle's own fill, outside the
            // segments.
            const QColor frame = image.pixelColor(2, image.height() / 2);
            const SegmentLook chosenLook = lookOf(image, chosen);
            const SegmentLook otherLook = lookOf(image, other);
            SCOPED_TRACE(dark ? "dark" : "light");
            EXPECT_EQ(frame, Desk::sunkenFill());
            EXPECT_NE(chosenLook.fill, frame);
            // The segment not chosen has no fill of its own to show, so the frame's colour is seen
            // there.
            EXPECT_EQ(otherLook.fill, frame);
            // Exactly one of the two text colours may appear in a segment; finding both would mean
            // the label was drawn in a mixture.
            EXPECT_TRUE(chosenLook.strongText && !chosenLook.mutedText);
            EXPECT_TRUE(otherLook.mutedText && !otherLook.strongText);
        }
    }
}

TEST_F(DesktopSchedulePageTest, LimitsCardFollowsTheController)
{
    showPage();
    auto *pause = page->findChild<QAbstractButton *>(u"schedule_limits_pause"_s);
    auto *daily = page->findChild<QAbstractButton *>(u"schedule_limits_daily"_s);
    // No limit is set yet, so the row explains what it offers instead of naming a time.
    EXPECT_EQ(daily->accessibleDescription(), u"One time limit for your whole computer"_s);
    awaitOrFail(controller().saveGatedApp({.packageName = u"a.exe"_s, .appName = u"A"_s}));
    settle();
    EXPECT_EQ(pause->accessibleDescription(), u"1 program ask first before opening"_s);
    awaitOrFail(controller().saveGatedApp({.packageName = u"b.exe"_s, .appName = u"B"_s}));
    awaitOrFail(controller().saveGatedApp({.packageName = u"c.exe"_s, .appName = u"C"_s}));
    settle();
    EXPECT_EQ(pause->accessibleDescription(), u"3 programs ask first before opening"_s);
    DailyBudget budget;
    budget.enabled = true;
    budget.limitMinutes = 90;
    // The limit has to be both enabled and saved through the controller before the row names it;
    // 90 minutes are written as 1 h 30 min.
    awaitOrFail(controller().saveDailyBudget(budget));
    settle();
    EXPECT_EQ(daily->accessibleDescription(), u"1 h 30 min a day for all programs together"_s);
}

} // namespace
