/*
 * Lays out a month as fixed rows of day cells and turns input into requests. The constructor makes
 * the cells once; setMonth gives them new dates, so turning the month creates no widgets. Clicks
 * and keys leave as signals and change nothing here: the owner decides on the new selection and
 * calls setMonth again to show it. The grid has the focus in place of its cells, so focus changes
 * must be passed on to them as repaints.
 */
#include "widgets/pickers/month_grid.h"

#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/pickers/day_cell.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {
// The worst case is a 31-day month starting on Saturday: 6 blank places and 31 days need 37
// places, more than the 35 of five weeks.
constexpr int weeks = 6; // every month fits, so the grid keeps its height
constexpr int weekdays = 7;
} // namespace

MonthGrid::MonthGrid(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Calendar"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    // Weeks start on Sunday, as in the program's fixed US English texts.
    const QString letters[weekdays] = {u"S"_s, u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s};
    for (int column = 0; column < weekdays; ++column) {
        auto *letter = new DeskTextLabel(letters[column], Fonts::text(12, 600), &Desk::mutedText);
        letter->setAlignment(Qt::AlignCenter);
        grid->addWidget(letter, 0, column);
    }
    for (int index = 0; index < weeks * weekdays; ++index) {
        auto *cell = new DayCell;
        // The date is read at the time of the click, because the same cell stands for another day
        // after each setMonth.
        connect(cell, &DayCell::clicked, this, [this, cell] { Q_EMIT dayClicked(cell->date()); });
        // Row 0 holds the letters, so index 9 lands in row 2, column 2, a Tuesday.
        grid->addWidget(cell, 1 + index / weekdays, index % weekdays);
        m_cells.append(cell);
    }
}

// Only the year and month of `month` matter, not its day. The selected day may lie outside the
// shown month; then no visible cell is checked, while the description still reads it.
void MonthGrid::setMonth(QDate month, QDate selected, QDate first, QDate last)
{
    // Focus stays on the grid, so the grid itself reads the selected day.
    setAccessibleDescription(
        QLocale(QLocale::English, QLocale::UnitedStates).toString(selected, u"dddd, MMMM d, yyyy"_s));
    const QDate firstOfMonth(month.year(), month.month(), 1);
    // The remainder is the number of blank places before the 1st: a month starting on Wednesday
    // (3) starts its grid 3 days earlier, and one starting on Sunday gives 7 % 7 = 0 and no
    // blanks.
    const QDate start = firstOfMonth.addDays(-(firstOfMonth.dayOfWeek() % weekdays)); // Qt counts Sunday as 7
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        const QDate date = start.addDays(index);
        // Comparing the month number is enough: the 42 days reach at most 6 days before the 1st
        // and 41 after it, too few to meet the same month of another year.
        const bool shown = date.month() == firstOfMonth.month();
        m_cells.at(index)->setDay(shown ? date : QDate(), date >= first && date <= last, date == selected);
    }
}

DayCell *MonthGrid::cellFor(QDate date) const
{
    for (DayCell *cell : m_cells) {
        // Blank places hold an invalid date, so an invalid argument would match one of them
        // without the second check.
        if (cell->date() == date && date.isValid())
            return cell;
    }
    return nullptr;
}

void MonthGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        Q_EMIT dayStepRequested(-1);
        break;
    case Qt::Key_Right:
        Q_EMIT dayStepRequested(1);
        break;
    case Qt::Key_Up:
        Q_EMIT dayStepRequested(-weekdays);
        break;
    case Qt::Key_Down:
        Q_EMIT dayStepRequested(weekdays);
        break;
    case Qt::Key_PageUp:
        Q_EMIT monthStepRequested(-1);
        break;
    case Qt::Key_PageDown:
        Q_EMIT monthStepRequested(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT chooseRequested();
        break;
    default:
        // Other keys go to the base class, which ignores them so that they can reach the parent
        // widgets; returning here skips the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MonthGrid::focusInEvent(QFocusEvent *event)
{
    // The selected cell draws its ring from the grid's focus, and cells are widgets of their own,
    // so they need an update when that focus changes.
    repaintCells();
    QWidget::focusInEvent(event);
}

void MonthGrid::focusOutEvent(QFocusEvent *event)
{
    repaintCells();
    QWidget::focusOutEvent(event);
}

void MonthGrid::repaintCells()
{
    for (DayCell *cell : std::as_const(m_cells))
        cell->update();
}
