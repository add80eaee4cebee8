/*
 * Wraps one child widget in a painted card. The constructor lays the child out inside the padding
 * and attaches the shadow, while paintEvent asks fillColor and borderPen for their values at each
 * paint. Storing the colour and pen as optionals keeps "not given" apart from a given value, so
 * the fallback fill can follow the theme.
 */
#include "glass_card.h"

#include "ui/app_colors.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double cardRadius = 20;
}

GlassCard::GlassCard(
    QWidget *child, QMargins padding, std::optional<QColor> color, std::optional<QPen> border, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_border(std::move(border))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->addWidget(child);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 64)); // black at 25 %
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(16);
    setGraphicsEffect(shadow);
    // The fallback fill is picked while painting, so a repaint is all a theme change needs.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

QColor GlassCard::fillColor() const
{
    return m_color.value_or(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
}

QPen GlassCard::borderPen() const
{
    return m_border.value_or(QPen(QColor(255, 255, 255, 20), 1)); // white at 8 %
}

void GlassCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen = borderPen();
    // A pen is centred on its path; moving the path in by half the width, 0.5 for the default pen,
    // keeps the outer half from being cut off at the widget's edge.
    const double inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    painter.setPen(pen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cardRadius, cardRadius);
}
