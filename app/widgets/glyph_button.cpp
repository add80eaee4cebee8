#include "widgets/glyph_button.h"

#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <QPainter>

GlyphButton::GlyphButton(char16_t glyph, const QString &tooltip, std::function<void()> onPressed, int size,
    std::optional<QColor> color, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_size(size)
    , m_glyphSize(size * 0.6)
    , m_color(color)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(size, size);
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

void GlyphButton::setGlyphSize(double size)
{
    m_glyphSize = size;
    update();
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(isDown() ? 0.12 : 0.06));
        painter.drawEllipse(QRectF(rect()));
    }
    QColor color = m_color.value_or(Desk::text());
    if (!isEnabled())
        color.setAlphaF(0.3);
    MaterialIcons::paint(painter, QRectF(rect()), m_glyph, m_glyphSize, color);
}
