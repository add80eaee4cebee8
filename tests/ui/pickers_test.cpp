/*
 * Drives the time and date pickers with simulated keys and clicks, and checks what they show, hold
 * and return. Checks of state alone use a dialog built on the stack; checks of focus, buttons or
 * results open one through pick(), which places it as a route over the home widget. In that second
 * style the pending result is kept first, the dialog is fetched with top() and driven, and the
 * result is awaited last: an accepted dialog gives its value, a dismissed one nullopt. The date
 * tests share one fixed range, so they don't depend on the current day.
 */
#include "await.h"
#include "models/vorez_schedule.h"
#include "navigator_window_fixture.h"
#include "widgets/desk/desk_button.h"
#include "widgets/pickers/date_picker_dialog.h"
#include "widgets/pickers/day_cell.h"
#include "widgets/pickers/month_grid.h"
#include "widgets/pickers/time_field.h"
#include "widgets/pickers/time_picker_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// Googletest finds this by argument-dependent lookup, so it has to stand in QDate's own namespace
// and not in the unnamed one below. Failed comparisons then print a date such as 2025-03-05; an
// invalid date prints as nothing.
static void PrintTo(const QDate &date, std::ostream *out)
{
    *out << date.toString(Qt::ISODate).toStdString();
}

// Seconds are printed too, since otherwise 12:45:30 and 12:45:00 would look the same in a failed
// comparison.
static void PrintTo(const QTime &time, std::ostream *out)
{
    *out << time.toString(u"HH:mm:ss"_s).toStdString();
}

namespace {

class PickersTest : public NavigatorWindowTest
{
protected:
    // Searches all descendants by object name. The check is an EXPECT because an ASSERT can't be
    // used in a function that returns a value, so after a failure the caller still receives the
    // null pointer.
    template <typename T> T *child(const QWidget *parent, const QString &name) const
    {
        auto *found = parent->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
};

// Joins the three fields in the layout of VorezSchedule::formatTime, with which some tests compare
// it. The hour has no leading zero: 19:05 reads "7:05 PM".
QString shownTime(const TimePickerDialog &dialog)
{
    return dialog.hourField()->text() + u':' + dialog.minuteField()->text() + u' ' + dialog.meridiemField()->text();
}

// Walks one time through all the fields: 22:00 becomes 19:00 by the 7, 19:05 by the minutes, 07:05
// by the A and 00:05 by the final 12.
TEST_F(PickersTest, TimeTypedFieldByFieldWithTab)
{
    auto picked = TimePickerDialog::pick(home, QTime(22, 0));
    auto *dialog = top<TimePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(window->focusWidget(), dialog->hourField());
    EXPECT_EQ(shownTime(*dialog), u"10:00 PM"_s);
    EXPECT_EQ(dialog->hourField()->accessibleName(), u"Hour"_s);
    EXPECT_EQ(dialog->hourField()->accessibleDescription(), u"10"_s);

    QTest::keyClick(dialog->hourField(), Qt::Key_7);
    EXPECT_EQ(dialog->time(), QTime(19, 0)) << "the first digit replaces the hour and keeps PM";
    // Tab goes to whichever widget has the focus, and the ASSERT after it ends the test if the
    // focus didn't reach the expected field.
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(window->focusWidget(), dialog->minuteField());
    QTest::keyClicks(dialog->minuteField(), u"05"_s);
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(window->focusWidget(), dialog->meridiemField());
    QTest::keyClick(dialog->meridiemField(), Qt::Key_A);
    EXPECT_EQ(shownTime(*dialog), u"7:05 AM"_s);

    QTest::keyClick(window->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(window->focusWidget(), dialog->hourField());
    // The hour still shows 7 from the first visit, yet the typed 12 replaces it. With AM kept, 12
    // means hour 0.
    QTest::keyClicks(dialog->hourField(), u"12"_s);
    EXPECT_EQ(shownTime(*dialog), u"12:05 AM"_s);
    QTest::keyClick(dialog->hourField(), Qt::Key_Return);
    EXPECT_EQ(awaitOrFail(std::move(picked)), QTime(0, 5));
}

// Digits join while the number stays valid for the field; one that would make it invalid begins a
// new entry. So 61 in the minutes is first 6, then 1, and leaves 9:01. A single 0 is already a
// valid minute but not a valid hour, hence the two different results for it.
TEST_F(PickersTest, TimeDigitsBuildTwoDigitNumbers)
{
    struct Case
    {
        QTime start;
        // True types into the hour field, false into the minute field.
        bool hour;
        QString typed;
        QTime expected;
    };
    const Case cases[] = {
        {QTime(9, 30), true, u"12"_s, QTime(0, 30)}, // 12 AM is midnight
        {QTime(21, 30), true, u"12"_s, QTime(12, 30)},
        {QTime(9, 30), true, u"13"_s, QTime(3, 30)}, // no hour 13: the 3 starts anew
        {QTime(9, 30), true, u"07"_s, QTime(7, 30)},
        {QTime(9, 30), true, u"0"_s, QTime(9, 30)}, // a leading 0 is no hour yet
        {QTime(9, 30), true, u"111"_s, QTime(1, 30)}, // a third digit starts anew
        {QTime(9, 30), false, u"59"_s, QTime(9, 59)},
        {QTime(9, 30), false, u"61"_s, QTime(9, 1)},
        {QTime(9, 30), false, u"0"_s, QTime(9, 0)},
    };
    for (const Case &c : cases) {
        // A new dialog for each case, so no digit typed in the case before can join this one.
        TimePickerDialog dialog(c.start);
        TimeField *field = c.hour ? dialog.hourField() : dialog.minuteField();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(dialog.time(), c.expected) << c.typed.toStdString();
        EXPECT_EQ(shownTime(dialog), VorezSchedule::formatTime(dialog.time())) << c.typed.toStdString();
    }
}

TEST_F(PickersTest, TimeArrowsStepAndWrap)
{
    // These values index the fields array in the loop below, so both must keep the same order.
    enum Field { hour, minute, meridiem };
    struct Case
    {
        QTime start;
        Field field;
        Qt::Key key;
        QTime expected;
    };
    const Case cases[] = {
        {QTime(11, 15), hour, Qt::Key_Up, QTime(12, 15)}, // 11 AM -> 12 PM
        {QTime(12, 15), hour, Qt::Key_Down, QTime(11, 15)}, // 12 PM -> 11 AM
        {QTime(23, 15), hour, Qt::Key_Up, QTime(0, 15)}, // 11 PM -> 12 AM
        {QTime(0, 15), hour, Qt::Key_Down, QTime(23, 15)},
        {QTime(7, 59), minute, Qt::Key_Up, QTime(7, 0)}, // the minute wraps within its hour
        {QTime(7, 0), minute, Qt::Key_Down, QTime(7, 59)},
        {QTime(7, 0), meridiem, Qt::Key_Up, QTime(19, 0)},
        {QTime(19, 0), meridiem, Qt::Key_Down, QTime(7, 0)},
    };
    for (const Case &c : cases) {
        TimePickerDialog dialog(c.start);
        TimeField *fields[] = {dialog.hourField(), dialog.minuteField(), dialog.meridiemField()};
        QTest::keyClick(fields[c.field], c.key);
        EXPECT_EQ(dialog.time(), c.expected) << c.start.toString().toStdString();
        EXPECT_EQ(shownTime(dialog), VorezSchedule::formatTime(dialog.time()));
    }

    // One dialog carries its state through the rest of the test. The 1 gives 9:01 and Up gives
    // 9:02; the 5 then stands alone as 9:05, where an entry still open would have joined it to an
    // earlier digit.
    TimePickerDialog dialog(QTime(9, 30));
    QTest::keyClick(dialog.minuteField(), Qt::Key_1);
    QTest::keyClick(dialog.minuteField(), Qt::Key_Up);
    QTest::keyClick(dialog.minuteField(), Qt::Key_5);
    EXPECT_EQ(dialog.time(), QTime(9, 5)) << "a step ends the typed entry";
    QTest::keyClick(dialog.meridiemField(), Qt::Key_P);
    // A letter other than A or P is ignored, so the time stays at the 21:05 set by the P.
    QTest::keyClick(dialog.meridiemField(), Qt::Key_X);
    EXPECT_EQ(dialog.time(), QTime(21, 5));

    // A click on AM/PM switches it each time; a click on the hour only takes the keys.
    QTest::mouseClick(dialog.meridiemField(), Qt::LeftButton);
    EXPECT_EQ(dialog.time(), QTime(9, 5));
    EXPECT_EQ(shownTime(dialog), u"9:05 AM"_s);
    QTest::mouseClick(dialog.meridiemField(), Qt::LeftButton);
    EXPECT_EQ(dialog.time(), QTime(21, 5));
    QTest::mouseClick(dialog.hourField(), Qt::LeftButton);
    EXPECT_EQ(dialog.time(), QTime(21, 5));
}

TEST_F(PickersTest, TimeStepsThenOkCancelOrEscape)
{
    // The start has 30 seconds, which the shown text can't reveal. It is the awaited result, equal
    // to exactly 12:45:00, that proves they are gone. The two steps also cross noon, so AM turns
    // to PM.
    auto stepped = TimePickerDialog::pick(home, QTime(10, 45, 30));
    auto *dialog = top<TimePickerDialog>();
    QTest::keyClick(dialog->hourField(), Qt::Key_Up);
    EXPECT_EQ(shownTime(*dialog), u"11:45 AM"_s) << "the seconds are dropped";
    QTest::keyClick(dialog->hourField(), Qt::Key_Up);
    EXPECT_EQ(shownTime(*dialog), u"12:45 PM"_s);
    QTest::mouseClick(child<QAbstractButton>(dialog, u"time_picker_ok"_s), Qt::LeftButton);
    EXPECT_EQ(awaitOrFail(std::move(stepped)), QTime(12, 45));

    // Each pick() opens a new route, so the dialog pointer must be fetched again. The step before
    // Cancel makes sure that a changed time is dropped as well.
    auto cancelled = TimePickerDialog::pick(home, QTime(10, 45));
    dialog = top<TimePickerDialog>();
    QTest::keyClick(dialog->hourField(), Qt::Key_Up);
    QTest::mouseClick(child<QAbstractButton>(dialog, u"time_picker_cancel"_s), Qt::LeftButton);
    EXPECT_EQ(awaitOrFail(std::move(cancelled)), std::nullopt);

    // Sent to the minute field, to show that Escape works from a field other than the first.
    auto escaped = TimePickerDialog::pick(home, QTime(10, 45));
    QTest::keyClick(top<TimePickerDialog>()->minuteField(), Qt::Key_Escape);
    EXPECT_EQ(awaitOrFail(std::move(escaped)), std::nullopt);
}

// The schedule editor's range: today to 365 days ahead.
const QDate first(2025, 3, 5);
// No February 29 lies in between, so this is 2026-03-05, the same day of the month as the first.
const QDate last = first.addDays(365);

// A date before the range moves to its first day, one after it to its last, and a null date also
// gives the first day.
TEST_F(PickersTest, DateStartsClampedIntoTheRange)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2025, 3, 20), QDate(2025, 3, 20)},
        {QDate(2025, 1, 10), first},
        {QDate(2027, 1, 1), last},
        {QDate(), first},
    };
    for (const auto &[initial, expected] : cases) {
        DatePickerDialog dialog(initial, first, last);
        EXPECT_EQ(dialog.selected(), expected) << initial.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(dialog.shownMonth(), QDate(expected.year(), expected.month(), 1));
        // The grid has no cell for a day outside the shown month, so this must stop the test
        // before the next line uses the pointer.
        ASSERT_NE(dialog.grid()->cellFor(expected), nullptr);
        EXPECT_TRUE(dialog.grid()->cellFor(expected)->isChecked());
    }
}

TEST_F(PickersTest, DateGridRefusesDaysOutsideTheRange)
{
    auto picked = DatePickerDialog::pick(home, first, first, last);
    auto *dialog = top<DatePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    MonthGrid *grid = dialog->grid();
    EXPECT_EQ(window->focusWidget(), grid);
    EXPECT_EQ(child<QLabel>(dialog, u"date_picker_month"_s)->text(), u"March 2025"_s);
    EXPECT_EQ(child<QLabel>(dialog, u"date_picker_selected"_s)->text(), u"Wed, Mar 5, 2025"_s);

    // March 2025 begins on a Saturday: the last place of the first week.
    DayCell *saturday = grid->cellFor(QDate(2025, 3, 1));
    DayCell *sunday = grid->cellFor(QDate(2025, 3, 2));
    ASSERT_TRUE(saturday && sunday);
    // Weeks begin on Sunday, so the 2nd opens the second row at the left: the 1st lies to its
    // right and one row higher.
    EXPECT_GT(saturday->x(), sunday->x());
    EXPECT_LT(saturday->y(), sunday->y());
    EXPECT_EQ(grid->cellFor(QDate(2025, 2, 28)), nullptr) << "only days of the shown month are shown";
    EXPECT_EQ(sunday->accessibleName(), u"Sunday, March 2, 2025"_s);
    EXPECT_EQ(grid->accessibleDescription(), u"Wednesday, March 5, 2025"_s);

    // March 4 belongs to the shown month and has a cell, but it is one day before the range, so
    // the cell is disabled and a click changes nothing.
    DayCell *before = grid->cellFor(QDate(2025, 3, 4));
    EXPECT_FALSE(before->isEnabled());
    QTest::mouseClick(before, Qt::LeftButton);
    EXPECT_EQ(dialog->selected(), first);
    QTest::mouseClick(grid->cellFor(QDate(2025, 3, 20)), Qt::LeftButton);
    EXPECT_EQ(dialog->selected(), QDate(2025, 3, 20));
    EXPECT_EQ(child<QLabel>(dialog, u"date_picker_selected"_s)->text(), u"Thu, Mar 20, 2025"_s);

    // The month turns in place, only within the range's months, and keeps the selection.
    auto *previous = child<DeskButton>(dialog, u"date_picker_previous"_s);
    auto *next = child<DeskButton>(dialog, u"date_picker_next"_s);
    EXPECT_EQ(next->accessibleName(), u"Next month"_s);
    EXPECT_FALSE(previous->isEnabled());
    // Kept for the comparison after the turns: the same pointers in the same order show that the
    // cells are reused and not created again.
    const QList<DayCell *> cells = grid->findChildren<DayCell *>();
    // Twelve clicks lead from March 2025 to March 2026, the last month of the range. The other two
    // fall on a button that is disabled by then.
    for (int month = 0; month < 14; ++month)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(dialog->shownMonth(), QDate(2026, 3, 1));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_EQ(grid->findChildren<DayCell *>(), cells);
    EXPECT_TRUE(grid->cellFor(last)->isEnabled());
    EXPECT_FALSE(grid->cellFor(last.addDays(1))->isEnabled());
    QTest::mouseClick(grid->cellFor(last.addDays(1)), Qt::LeftButton);
    EXPECT_EQ(dialog->selected(), QDate(2025, 3, 20));

    // March 2026 is on show here, but OK returns the selected day, not one of the shown month.
    QTest::mouseClick(child<QAbstractButton>(dialog, u"date_picker_ok"_s), Qt::LeftButton);
    EXPECT_EQ(awaitOrFail(std::move(picked)), QDate(2025, 3, 20));
}

// The steps build on each other: each expected date is the start of the next step. Left and Right
// move a day, Up and Down a week, PageUp and PageDown a month, and a move past the range stops at
// its nearest end.
TEST_F(PickersTest, DateKeysStayInsideTheRange)
{
    DatePickerDialog dialog(first, first, last);
    struct Step
    {
        Qt::Key key;
        QDate expected;
    };
    const Step steps[] = {
        {Qt::Key_Left, first},
        {Qt::Key_Up, first},
        {Qt::Key_PageUp, first},
        {Qt::Key_Right, QDate(2025, 3, 6)},
        {Qt::Key_Down, QDate(2025, 3, 13)},
        {Qt::Key_Up, QDate(2025, 3, 6)},
        {Qt::Key_PageUp, first}, // February would leave the range
        {Qt::Key_PageDown, QDate(2025, 4, 5)},
        {Qt::Key_Left, QDate(2025, 4, 4)},
        {Qt::Key_PageDown, QDate(2025, 5, 4)},
    };
    for (const Step &step : steps) {
        QTest::keyClick(dialog.grid(), step.key);
        EXPECT_EQ(dialog.selected(), step.expected) << QKeySequence(QKeyCombination(step.key)).toString().toStdString();
        // The shown month follows the selection, as when PageDown goes from March 5 to April 5.
        EXPECT_EQ(dialog.shownMonth(), QDate(step.expected.year(), step.expected.month(), 1));
    }

    // The same at the far end. Up from 2026-03-05 goes back seven days into February, to the 26th,
    // and Down returns to the last day exactly.
    DatePickerDialog atEnd(QDate(2026, 2, 20), first, last);
    const Step endSteps[] = {
        {Qt::Key_PageDown, last}, // March 20 would leave the range
        {Qt::Key_Right, last},
        {Qt::Key_Down, last},
        {Qt::Key_PageDown, last},
        {Qt::Key_Up, QDate(2026, 2, 26)},
        {Qt::Key_Down, last},
    };
    for (const Step &step : endSteps) {
        QTest::keyClick(atEnd.grid(), step.key);
        EXPECT_EQ(atEnd.selected(), step.expected) << QKeySequence(QKeyCombination(step.key)).toString().toStdString();
    }
}

// Right moves June 1 to June 2 before Enter, so the result is the moved selection and not the
// initial date.
TEST_F(PickersTest, DateEnterChoosesAndEscapeOrCancelGivesNone)
{
    auto entered = DatePickerDialog::pick(home, QDate(2025, 6, 1), first, last);
    auto *dialog = top<DatePickerDialog>();
    QTest::keyClick(dialog->grid(), Qt::Key_Right);
    QTest::keyClick(dialog->grid(), Qt::Key_Enter);
    EXPECT_EQ(awaitOrFail(std::move(entered)), QDate(2025, 6, 2));

    // A valid day is selected from the start, so the nullopt comes from the way of closing and not
    // from an empty selection.
    auto escaped = DatePickerDialog::pick(home, QDate(2025, 6, 1), first, last);
    QTest::keyClick(top<DatePickerDialog>()->grid(), Qt::Key_Escape);
    EXPECT_EQ(awaitOrFail(std::move(escaped)), std::nullopt);

    auto cancelled = DatePickerDialog::pick(home, QDate(2025, 6, 1), first, last);
    QTest::mouseClick(child<QAbstractButton>(top<DatePickerDialog>(), u"date_picker_cancel"_s), Qt::LeftButton);
    EXPECT_EQ(awaitOrFail(std::move(cancelled)), std::nullopt);
}

} // namespace
