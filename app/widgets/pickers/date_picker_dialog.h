#pragma once

#include "widgets/dialog_surface.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QDate>

class DeskButton;
class DeskTextLabel;
class MonthGrid;

// Picks a day from first to last on a month grid. The selection never leaves the range: clicks
// on days outside it are refused and key moves are clamped into it. The month buttons turn the
// shown month, only within the range's months, and keep the selection; a key move brings the
// selection's month back into view.
class DatePickerDialog final : public DialogSurface
{
    Q_OBJECT

public:
    // A last date before the first reads as the first; first must be valid.
    DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);

    // The chosen date, or none when cancelled or dismissed. The start is clamped into the range
    // (an invalid one reads as the first date).
    static QCoro::Task<std::optional<QDate>> pick(QWidget *context, QDate initial, QDate first, QDate last);

    QDate selected() const { return m_selected; }
    QDate shownMonth() const { return m_shownMonth; }
    MonthGrid *grid() const { return m_grid; }

private:
    void select(QDate date);
    void turnMonth(int months);
    void refresh();
    void accept();

    QDate m_first;
    QDate m_last;
    QDate m_selected;
    QDate m_shownMonth; // its first day
    DeskTextLabel *m_selectedLabel;
    DeskTextLabel *m_monthLabel;
    DeskButton *m_previous;
    DeskButton *m_next;
    MonthGrid *m_grid;
};
