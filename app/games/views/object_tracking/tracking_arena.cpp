/*
 * Draws the tracking run's balls and walls in a square and turns presses into taps on balls. The
 * run owns all positions and phases and keeps them in units of the arena's width, so this widget
 * only converts between those units and pixels. It repaints on the run's `changed` and `moved`
 * signals, and paintEvent() chooses colours and numbers by phase. The run is held by reference and
 * must outlive the widget.
 */
#include "games/views/object_tracking/tracking_arena.h"

#include "games/views/object_tracking/tracking_run.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb trackingAmber = 0xFFFBBF24;
constexpr QRgb trackingBlue = 0xFF3B82F6;
constexpr QRgb trackingPurple = 0xFFA855F7;

} // namespace

TrackingArena::TrackingArena(TrackingRun &run, QWidget *parent)
    : SquareBoard(parent)
    , m_run(run)
{
    setObjectName(QStringLiteral("tracking_arena"));
    setMinimumSize(240, 240);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height follows the width, so a layout can offer the square the room it needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&m_run, &TrackingRun::changed, this, qOverload<>(&QWidget::update));
    connect(&m_run, &TrackingRun::moved, this, qOverload<>(&QWidget::update));
}

// Both axes scale by the width, as the area is square. In an area 400 wide that starts at 20, a
// ball at x 0.25 is centred at pixel 120.
QPointF TrackingArena::ballCentre(int ball) const
{
    const QRectF area = square();
    const TrackingBall &b = m_run.balls().at(ball);
    return {area.left() + b.x * area.width(), area.top() + b.y * area.width()};
}

double TrackingArena::ballRadius() const
{
    return m_run.config().ballRadius * square().width();
}

QRectF TrackingArena::wallRect(int wall) const
{
    const QRectF area = square();
    const TrackingWall &w = m_run.walls().at(std::size_t(wall));
    return QRectF(QPointF(area.left() + w.left * area.width(), area.top() + w.top * area.width()),
        QPointF(area.left() + w.right * area.width(), area.top() + w.bottom * area.width()));
}

// The way back from ballCentre(): a press is mapped into arena units and tested against each
// ball's circle, its rim included. A press on no ball gives nullopt.
std::optional<int> TrackingArena::ballAt(const QPointF &point) const
{
    const QRectF area = square();
    // Before the widget has a size the division below would be by zero.
    if (area.width() <= 0)
        return std::nullopt;
    // In arena units, so the test is the same circle the ball is drawn as.
    const double u = (point.x() - area.left()) / area.width();
    const double v = (point.y() - area.top()) / area.width();
    const double r = m_run.config().ballRadius;
    const QList<TrackingBall> &balls = m_run.balls();
    // Balls are painted in index order, so the search runs backwards to give an overlap to the
    // ball seen on top.
    for (int i = int(balls.size()) - 1; i >= 0; --i) {
        const double dx = u - balls.at(i).x;
        const double dy = v - balls.at(i).y;
        if (dx * dx + dy * dy <= r * r)
            return i;
    }
    return std::nullopt;
}

// The press is passed on whatever the phase; a press beside all balls does nothing.
void TrackingArena::mousePressEvent(QMouseEvent *event)
{
    if (const std::optional<int> ball = ballAt(event->position()))
        m_run.tap(*ball);
}

void TrackingArena::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = square();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::overlay(0.05));
    painter.drawRoundedRect(area, 16, 16);

    const TrackingPhase phase = m_run.phase();
    const double radius = ballRadius();
    const bool numbered = m_run.config().numbered;
    // In the blink only the balls are left out; the background and, in their phases, the walls
    // stay.
    if (!m_run.isBlinking()) {
        // The digits scale with the ball but do not go below size 9: a radius of 20 gives 18.
        painter.setFont(Fonts::text(std::max(9.0, radius * 0.9), 800));
        const QList<TrackingBall> &balls = m_run.balls();
        for (int i = 0; i < balls.size(); ++i) {
            const TrackingBall &ball = balls.at(i);
            // The ball's position in the order of selection, or -1 if it is not selected.
            const qsizetype place = m_run.selected().indexOf(i);
            QColor colour = QColor::fromRgba(trackingBlue);
            std::optional<int> label;
            switch (phase) {
            case TrackingPhase::memorize:
                if (ball.isTarget)
                    colour = QColor::fromRgba(trackingAmber);
                label = ball.number;
                break;
            // The label stays empty while the balls move, so they cannot be followed by their
            // numbers.
            case TrackingPhase::tracking:
                if (ball.flashing)
                    colour = QColor::fromRgba(trackingAmber);
                break;
            case TrackingPhase::selecting:
                if (place >= 0) {
                    colour = QColor::fromRgba(trackingPurple);
                    // While selecting, the number is the order of the taps, so the first ball
                    // tapped shows 1 and the ball's own number stays hidden until feedback.
                    label = int(place) + 1;
                }
                break;
            case TrackingPhase::feedback:
                if (place >= 0) {
                    // A selected ball is coloured by its worth: one colour for exactly 1, another
                    // for a part of it, and a third for 0 or less. The targets left unselected and
                    // the remaining balls are handled below.
                    const double value = m_run.valueOf(int(place));
                    colour = QColor::fromRgba(value == 1 ? 0xFF10B981 : value > 0 ? 0xFFF97316 : 0xFFEF4444);
                } else if (ball.isTarget) {
                    colour = QColor::fromRgba(trackingAmber);
                } else {
                    // Balls that were neither targets nor selected fade back, so the answers stand
                    // out.
                    colour.setAlphaF(0.4);
                }
                label = ball.number;
                break;
            }
            const QPointF centre = ballCentre(i);
            // The glow is painted before its own ball, so it shows as a 6 px ring around it.
            if (phase == TrackingPhase::memorize && ball.isTarget) {
                QColor glow = colour;
                glow.setAlphaF(0.3);
                painter.setBrush(glow);
                painter.drawEllipse(centre, radius + 6, radius + 6);
            }
            painter.setBrush(colour);
            painter.drawEllipse(centre, radius, radius);
            if (numbered && label) {
                painter.setPen(Qt::white);
                painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                    Qt::AlignCenter, QString::number(*label));
                // The pen is only for the digits; left on, it would outline the next ball and the
                // walls.
                painter.setPen(Qt::NoPen);
            }
        }
    }
    // The walls come after the balls and so cover them where they overlap. They are gone while
    // selecting and in feedback, which leaves each ball in view.
    if (phase == TrackingPhase::memorize || phase == TrackingPhase::tracking) {
        painter.setBrush(AppColors::pick(0xFF334155, 0xFF94A3B8));
        for (int i = 0; i < int(m_run.walls().size()); ++i)
            painter.drawRoundedRect(wallRect(i), 8, 8);
    }
}
