/*
 * Paints a clickable glyph in one of two ways: on the bare page with a round highlight, or on an
 * icon square once setSquare has been called. The constructor ties the click to the given
 * callback, and the setters store a value and ask for a repaint. paintEvent reads the enabled,
 * pressed and hovered state afresh each time.
 */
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
        // Calling an empty std::function throws, so a button made without a callback does nothing
        // when clicked.
        if (onPressed)
            onPressed();
    });
}

void GlyphButton::setGlyphSize(double size)
{
    m_glyphSize = size;
    update();
}

void GlyphButton::setSquare(IconSquareLook look)
{
    m_square = look;
    update();
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_square) {
        if (!isEnabled())
            painter.setOpacity(0.3);
        // Works on a copy, as the button's glyph size replaces the look's own icon size, whichever
        // setter ran last.
        IconSquareLook look = *m_square;
        look.iconSize = m_glyphSize;
        paintIconSquare(painter, QRectF(rect()), QString(QChar(m_glyph)), look);
        // The highlight goes over the finished square, so it lightens the glyph too.
        if (isEnabled() && (isDown() || underMouse())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, isDown() ? 56 : 28));
            painter.drawRoundedRect(QRectF(rect()), look.radius, look.radius);
        }
        return;
    }
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(isDown() ? 0.12 : 0.06));
        painter.drawEllipse(QRectF(rect()));
    }
    QColor color = m_color.value_or(Desk::text());
    // This replaces the colour's alpha rather than scaling it, so a half-transparent colour also
    // ends at 0.3.
    if (!isEnabled())
        color.setAlphaF(0.3);
    MaterialIcons::paint(painter, QRectF(rect()), m_glyph, m_glyphSize, color);
}
