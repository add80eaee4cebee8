/*
 * Draws an icon centred on a rounded square, as a free function for any painter and as a small
 * widget that calls it. The look decides both the fill and the ink, and the icon is drawn as text
 * in the icon font.
 */
#include "widgets/icon_square.h"

#include "ui/fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// The tint reads as a faint field of the accent on either theme's surface.
constexpr float tintOpacity = 0.15F;
} // namespace

void paintIconSquare(QPainter &painter, const QRectF &box, const QString &icon, const IconSquareLook &look)
{
    // The caller may go on painting, as GlyphButton does for its highlight, so its pen, font and
    // hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(box, look.radius, look.radius);
    QColor ink = Qt::white;
    if (look.fill == IconSquareLook::Fill::blueGradient) {
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, QColor::fromRgba(0xFF1E6BFF));
        fill.setColorAt(1, QColor::fromRgba(0xFF0047D4));
        painter.fillPath(square, fill);
    } else {
        ink = look.accent;
        // The tint is a copy, so the icon keeps the accent's full strength.
        QColor tint = ink;
        tint.setAlphaF(tintOpacity);
        painter.fillPath(square, tint);
    }
    painter.setFont(Fonts::icons(look.iconSize));
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, icon);
    painter.restore();
}

IconSquare::IconSquare(char16_t glyph, int side, IconSquareLook look, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_look(look)
{
    setFixedSize(side, side);
    // Clicks pass through to whatever lies beneath the square.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintIconSquare(painter, QRectF(rect()), QString(QChar(m_glyph)), m_look);
}
