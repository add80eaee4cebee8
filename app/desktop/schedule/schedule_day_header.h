#pragma once

#include <QDate>
#include <QWidget>

// A day column's header on the week grid: short weekday over the day number, tinted for today.
class ScheduleDayHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleDayHeader(QWidget *parent = nullptr);

    void setDay(const QDate &date, bool today);
    bool isToday() const { return m_today; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_date;
    bool m_today = false;
};
