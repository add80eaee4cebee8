#pragma once

#include "games/views/game_kit/square_board.h"

#include <optional>
#include <QRectF>

class TrackingRun;

// The painted square of the tracking game. Balls are circles in arena units; walls are drawn over
// them and never take a press; a press picks the ball drawn on top at that point.
class TrackingArena final : public SquareBoard
{
    Q_OBJECT

public:
    explicit TrackingArena(TrackingRun &run, QWidget *parent = nullptr);

    // Where ball "tracking_ball" i and wall "tracking_wall" i are drawn, in this widget's
    // coordinates (read-only, for tests and assistive tools).
    QPointF ballCentre(int ball) const;
    double ballRadius() const;
    QRectF wallRect(int wall) const;
    std::optional<int> ballAt(const QPointF &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TrackingRun &m_run;
};
