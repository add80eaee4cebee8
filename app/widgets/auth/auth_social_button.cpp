/*
 * Paints a rounded button with a glyph and a label centred as one group, in a white or an outlined
 * look. setBusy() is the one switch: it disables the button, shows the ring child and makes the
 * paint code stop after the box. The ring is a real child widget, so it turns by itself and only
 * needs moving to the centre when the button is resized.
 */
#include "auth_social_button.h"

#include "auth_progress_ring.h"
#include "auth_style.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int socialButtonHeight = 52;
constexpr int ringSide = 20;
constexpr double glyphSide = 22;
constexpr double socialIconGap = 10;
QFont socialLabelFont()
{
    return Fonts::text(15, 600);
}
} // namespace

AuthSocialButton::AuthSocialButton(
    Look look, char16_t icon, const QString &label, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_icon(icon)
    , m_ring(new AuthProgressRing(ringSide, 2, QColor::fromRgba(AuthColors::primary), this))
{
    setText(label);
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The ring lies on top of the button and must not take mouse events meant for it.
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->hide();
}

void AuthSocialButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    m_ring->setVisible(busy);
    update();
}

QSize AuthSocialButton::sizeHint() const
{
    const double label = QFontMetricsF(socialLabelFont()).horizontalAdvance(text());
    // A label 100 wide asks for 100 + 22 + 10 + 32 = 164.
    return QSize(static_cast<int>(label + glyphSide + socialIconGap) + 32, socialButtonHeight);
}

void AuthSocialButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_ring->move((width() - ringSide) / 2, (height() - ringSide) / 2);
}

void AuthSocialButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts the 1-wide outline inside the widget instead of half outside it.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 14, 14);
    const bool white = m_look == Look::white;
    // The outlined look has no fill, so what lies behind the button shows through.
    if (white)
        painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(white ? QColor::fromRgba(0xFFE2E8F0) : AuthColors::fieldBorder(), 1));
    painter.drawPath(shape);
    if (m_busy)
        return;
    const QColor ink = white ? QColor::fromRgba(0xFF1F2937) : AuthColors::titleColor();
    const QFont font = socialLabelFont();
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, box.width() - 24 - glyphSide - socialIconGap);
    const double textWidth = metrics.horizontalAdvance(shown);
    // In a button 300 wide with a text 98 wide the group takes 130, so the glyph starts at 85 and
    // the text at 117.
    const double left = box.center().x() - (glyphSide + socialIconGap + textWidth) / 2;
    MaterialIcons::paint(painter, QRectF(left, box.center().y() - glyphSide / 2, glyphSide, glyphSide), m_icon,
        glyphSide, white ? QColor::fromRgba(0xFF4285F4) : ink);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(left + glyphSide + socialIconGap, 0, textWidth + 1, box.height()),
        Qt::AlignLeft | Qt::AlignVCenter, shown);
}
