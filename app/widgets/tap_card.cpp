/*
 * Draws a clickable card by handing its inset box to the background function stored at
 * construction, so the widget keeps no colours or shapes itself.
 */
#include "widgets/tap_card.h"

#include "ui/app_colors.h"

#include <QPainter>

TapCard::TapCard(const QString &key, Background background, QWidget *parent)
    : QAbstractButton(parent)
    , m_background(std::move(background))
{
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
}

TapCard::Background TapCard::surface(double radius)
{
    // The radius is captured by value because the closure outlives this call; the colours are
    // picked again at each paint.
    return [radius](QPainter &painter, const QRectF &box) {
        painter.setPen(QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
        painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
        painter.drawRoundedRect(box, radius, radius);
    };
}

TapCard::Background TapCard::tinted(QRgb accent, double radius)
{
    return [accent, radius](QPainter &painter, const QRectF &box) {
        QColor fill = QColor::fromRgba(accent);
        // Copied before any alpha is set, so fill and line share one accent, and each then
        // replaces the accent's own alpha.
        QColor line = fill;
        fill.setAlphaF(0.10F);
        line.setAlphaF(0.35F);
        painter.setPen(QPen(line, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
    };
}

void TapCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_background(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
