#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class DayCell;

// The days of one month in weeks from Sunday to Saturday, under the weekday letters. Its cells
// are made once and refilled for each month. It takes the keyboard focus for the whole grid and
// reports what the keys and clicks ask for; the dialog decides the selection.
class MonthGrid final : public QWidget
{
    Q_OBJECT

public:
    explicit MonthGrid(QWidget *parent = nullptr);

    // Shows the month of `month`; days outside first..last are disabled.
    void setMonth(QDate month, QDate selected, QDate first, QDate last);
    // The cell showing the date, or null when it is not in the shown month.
    DayCell *cellFor(QDate date) const;

Q_SIGNALS:
    void dayClicked(QDate date);
    void dayStepRequested(int days);
    void monthStepRequested(int months);
    void chooseRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void repaintCells();

    QList<DayCell *> m_cells;
};
