#pragma once

#include <QWidget>

// The week grid's now marker: a band across the grid centred on the present minute and laid over
// the blocks, holding the faint line from the gutter on, the bar over today's column and the dot on
// that column's left edge. It takes no pointer input.
class ScheduleNowMarker final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int bandHeight = 10;

    explicit ScheduleNowMarker(QWidget *parent = nullptr);

    // Today's column, in the grid's coordinates.
    void setToday(double left, double width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_left = 0;
    double m_width = 0;
};
