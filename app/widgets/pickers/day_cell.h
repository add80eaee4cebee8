#pragma once

#include <QAbstractButton>
#include <QDate>

// One day of the month grid. Assistive tools see a checkable button named by the full date whose
// checked state is the selection; a day outside the allowed range is disabled, and a place with
// no day of the shown month is hidden but keeps its room.
class DayCell final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DayCell(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    // An invalid date leaves the place empty.
    void setDay(QDate date, bool allowed, bool selected);

    QSize sizeHint() const override;

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_date;
};
