/*
 * Draws a pill-shaped button whose label is a balance or, when none is known, the word "Rewards",
 * painting the outline itself and leaving icon and text to DeskButtonContent.
 */
#include "desktop/progress/xp_button.h"

#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button_content.h"
#include "widgets/desk/desk_text.h"

#include <QPainter>

XpButton::XpButton(std::function<void()> onPressed, QWidget *parent)
    : DeskActionButton(QStringLiteral("Rewards"), std::move(onPressed), 34, 14, parent)
{
    setToolTip(QStringLiteral("Open Rewards"));
}

void XpButton::setBalance(std::optional<int> balance)
{
    // This tests whether a balance is present, not its value, so a balance of 0 reads "0 XP".
    const QString label = balance ? QString::number(*balance) + QStringLiteral(" XP") : QStringLiteral("Rewards");
    if (label != text())
        setLabel(label);
}

DeskButtonContent XpButton::content() const
{
    return {MaterialIcons::bolt, 16, 6, text(), deskButtonText(600, 13), true, std::nullopt, 0, false};
}

void XpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(Desk::controlFill());
    // A radius of half the height turns both ends into half circles at any button height.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    content().paint(painter, contentBox(), Desk::text());
}
