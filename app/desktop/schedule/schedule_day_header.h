#pragma once

#include <QDate>
#include <QPixmap>
#include <QWidget>

class QPainter;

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
    void draw(QPainter &painter) const;

    QDate m_date;
    bool m_today = false;
    // The header as last drawn, and in which theme: the grid repaints it with every block.
    QPixmap m_drawn;
    bool m_drawnDark = false;
};
