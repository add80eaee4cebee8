#pragma once

#include "desktop/progress/week_chart_layout.h"

#include <functional>
#include <optional>
#include <QWidget>

class ClockTimer;
class DeskButton;

// The vorez minutes of the last seven days as bars over a dashed scale, with the peak's and
// today's values, hover tooltips and one spoken summary. With no minutes at all it offers a start.
class VorezWeekChart final : public QWidget
{
    Q_OBJECT

public:
    explicit VorezWeekChart(std::function<void()> onStart, QWidget *parent = nullptr);

    // Oldest first, today last; now is the instant of the page's build.
    void setValues(const QList<int> &values, const QDateTime &now);

    const WeekChartLayout &chartLayout() const { return m_layout; }
    std::optional<int> hoveredColumn() const { return m_hovered; }
    // The bar of a column, in the chart's coordinates.
    QRectF barRect(int column) const;
    QRectF columnRect(int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(std::optional<int> column);
    void showTooltip();
    void placeEmpty();

    QList<int> m_values;
    QDate m_today;
    WeekChartLayout m_layout;
    std::optional<int> m_hovered;
    ClockTimer *m_tooltipDelay;
    QWidget *m_empty;
};
