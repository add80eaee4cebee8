/*
 * Paints a filled rounded button whose look depends on the enabled and pressed states. content
 * gathers icon, label, key hint and line limit in one value, and both paintEvent and shownLines
 * work from it with the same content box, so the reported lines are the drawn ones.
 */
#include "desk_primary_button.h"

#include "desk.h"
#include "desk_button_content.h"
#include "desk_text.h"
#include "ui/contrast.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double primaryPaddingX = 20;
constexpr double primaryRadius = 14;
} // namespace

DeskPrimaryButton::DeskPrimaryButton(const QString &label, char16_t icon, std::function<void()> onPressed,
    std::optional<QString> keyHint, int height, QColor color, QWidget *parent)
    : DeskActionButton(label, std::move(onPressed), height, primaryPaddingX, parent)
    , m_icon(icon)
    , m_keyHint(std::move(keyHint))
    , m_color(color)
{ }

QColor DeskPrimaryButton::fillColor() const
{
    return isEnabled() ? m_color : Desk::sunkenFill();
}

void DeskPrimaryButton::setMaxLines(int lines)
{
    m_maxLines = lines;
    // A fixed height would cap the height that the extra lines ask for.
    QSizePolicy policy(QSizePolicy::Preferred, lines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    // Only a button that may wrap has a height that depends on its width. Going back to one line
    // restores the fixed height.
    policy.setHeightForWidth(lines > 1);
    setSizePolicy(policy);
    updateGeometry();
}

QStringList DeskPrimaryButton::shownLines() const
{
    return content().lines(contentBox().width());
}

DeskButtonContent DeskPrimaryButton::content() const
{
    // The values are matched by position, so they must stay in the order DeskButtonContent
    // declares. The hint drops out while the button is disabled.
    return {m_icon, 20, 10, text(), deskButtonText(700, 15), false, keyHintShown() ? m_keyHint : std::nullopt, 10, true,
        m_maxLines};
}

void DeskPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), primaryRadius, primaryRadius);
    painter.fillPath(shape, fillColor());
    // The pressed look is a translucent white laid over the fill, so it works with whatever colour
    // was given, and it goes under the content.
    if (isDown())
        painter.fillPath(shape, QColor(255, 255, 255, 40));
    // White, or black where a light fill leaves white unreadable.
    content().paint(painter, contentBox(), isEnabled() ? Contrast::labelOn(m_color) : Desk::mutedText());
}
