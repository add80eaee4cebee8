/*
 * Draws an outlined, rounded button and puts the shared content row on top of it. The base class
 * measures the same content() that paintEvent draws, so a change to the icon, font or gaps there
 * reaches both. Colours are worked out at each paint from the enabled state and the theme.
 */
#include "desk_button.h"

#include "desk.h"
#include "desk_button_content.h"
#include "desk_text.h"

#include <QPainter>

namespace {
constexpr double deskButtonPaddingX = 14;
constexpr double deskButtonRadius = 10;

// The usual disabled look of an outlined button: content at 38 %, outline at 12 %.
QColor faded(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}
} // namespace

DeskButton::DeskButton(const QString &label, std::optional<char16_t> icon, std::function<void()> onPressed,
    std::optional<QColor> foreground, std::optional<QString> keyHint, int height, QWidget *parent)
    : DeskActionButton(label, std::move(onPressed), height, deskButtonPaddingX, parent)
    , m_icon(icon)
    , m_foreground(foreground)
    , m_keyHint(std::move(keyHint))
{ }

QColor DeskButton::contentColor() const
{
    // A disabled button drops its own foreground and fades the plain text colour instead.
    const QColor color = m_foreground.value_or(Desk::text());
    return isEnabled() ? color : faded(Desk::text(), 0.38f);
}

DeskButtonContent DeskButton::content() const
{
    // The values follow the struct's field order. maxLines is left at its default of 1, so a long
    // label is cut and never makes the button taller.
    return {m_icon, 18, 8, text(), deskButtonText(600, 13.5), false, m_keyHint, 8, false};
}

void DeskButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so that the one-pixel outline falls on whole pixels and stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(isEnabled() ? Desk::controlBorder() : faded(Desk::text(), 0.12f), 1));
    painter.setBrush(Desk::controlFill());
    painter.drawRoundedRect(box, deskButtonRadius, deskButtonRadius);
    content().paint(painter, contentBox(), contentColor());
}
