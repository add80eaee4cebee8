/*
 * Adds a tinted box to the shared message row: the error flag picks the icon and colour once for
 * the base, and the tint at each paint.
 */
#include "auth_banner.h"

#include "auth_style.h"
#include "ui/app_colors.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
QRgb tone(bool isError)
{
    return isError ? 0xFFEF4444 : 0xFF10B981;
}
} // namespace

AuthBanner::AuthBanner(bool isError, QWidget *parent)
    : AuthMessageRow(isError ? AuthIcons::errorOutline : AuthIcons::checkCircle, 13,
        isError ? AuthColors::error() : AuthColors::success(), parent)
    , m_isError(isError)
{
    // The layout belongs to the base row, whose constructor has already run; here it only gets
    // room for the box.
    layout()->setContentsMargins(14, 12, 14, 12);
    layout()->setSpacing(10);
}

void AuthBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // The theme is read while painting, so the next repaint after a switch uses the matching
    // strength.
    painter.fillPath(shape, AuthColors::withAlpha(tone(m_isError), AppColors::isDark() ? 0.12 : 0.08));
    painter.setPen(QPen(AuthColors::withAlpha(tone(m_isError), 0.45), 1));
    painter.drawPath(shape);
}
