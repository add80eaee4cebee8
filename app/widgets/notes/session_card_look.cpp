/*
 * Paints a session card's filled, bordered background.
 */
#include "widgets/notes/session_card_look.h"

#include "ui/app_colors.h"

#include <QPainter>

void paintSessionCard(QPainter &painter, const QRect &rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // Half a pixel inwards, the 1-wide border stays whole inside the rect.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
