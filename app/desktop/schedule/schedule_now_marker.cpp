/*
 * Paints the line of the present time: setToday stores where today's column lies, and paintEvent
 * draws the faint line, the bar and the dot from it. The stored left edge is used unshifted as an
 * x of this widget, so the marker has to start at the grid's own left edge.
 */
#include "desktop/schedule/schedule_now_marker.h"

#include "desktop/schedule/desk_schedule_geometry.h"
#include "ui/app_colors.h"

#include <QPainter>

ScheduleNowMarker::ScheduleNowMarker(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScheduleNowMarker::setToday(double left, double width)
{
    if (left == m_left && width == m_width)
        return;
    m_left = left;
    m_width = width;
    update();
}

void ScheduleNowMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = AppColors::pick(0xFFF87171, 0xFFEF4444);
    // For a band of 10 the middle is 5: the bar covers 4 to 6, and the dot fills the full height.
    const double middle = bandHeight / 2.0;
    QColor faint = color;
    faint.setAlphaF(0.35F);
    const double gutter = DeskScheduleGeometry::gutter;
    painter.fillRect(QRectF(gutter, middle - 0.5, width() - gutter, 1), faint);
    painter.fillRect(QRectF(m_left, middle - 1, m_width, 2), color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(m_left - 5, 0, 10, 10));
}
