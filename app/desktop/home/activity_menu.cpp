/*
 * Draws the activity box by hand and opens the menu that belongs to it. The button only displays a
 * label and reports clicks; ActivityMenu::show() returns the choice to its caller, who has to pass
 * the new label back through setActivityLabel(). Size and painting share boxFont() and
 * menuPaddingX, so a change to the box's layout must be made in both.
 */
#include "desktop/home/activity_menu.h"

#include "desktop/home/home_texts.h"
#include "navigation/popup_menu.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/button_text.h"
#include "widgets/desk/desk.h"

#include <cmath>
#include <QPainter>

namespace {

constexpr double menuPaddingX = 12;

QFont boxFont()
{
    return Fonts::text(13, 600);
}

// Fills in only the activity of otherwise default settings, so that menu entries take their names
// from HomeTexts::activityLabel().
QString nameOf(VorezActivityType type)
{
    QuickStartSettings settings;
    settings.activityType = type;
    return HomeTexts::activityLabel(settings);
}

} // namespace

ActivityButton::ActivityButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("home_activity"));
    setToolTip(QStringLiteral("Activity"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ActivityButton::setActivityLabel(const QString &label)
{
    const QString shown = QStringLiteral("Activity: ") + label;
    if (shown == text())
        return;
    setLiteralText(this, shown);
    setAccessibleName(shown);
    // The width follows the text, so the layout has to ask for the size hint again.
    updateGeometry();
    update();
}

QSize ActivityButton::sizeHint() const
{
    // Text, a gap of 4, an arrow of 20 and 12 of padding on each side: a text 110.4 wide gives
    // 158.4, rounded up to 159.
    const double width = QFontMetricsF(boxFont()).horizontalAdvance(text()) + 4 + 20 + 2 * menuPaddingX;
    return {static_cast<int>(std::ceil(width)), 34};
}

void ActivityButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(underMouse() ? AppColors::overlay(0.05) : Desk::controlFill());
    painter.drawRoundedRect(box, 10, 10);
    painter.setFont(boxFont());
    painter.setPen(Desk::text());
    const QRectF room = QRectF(rect()).adjusted(menuPaddingX, 0, -menuPaddingX, 0);
    // The 24 taken off the right are the gap and arrow counted in sizeHint().
    painter.drawText(room.adjusted(0, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    MaterialIcons::paint(painter, QRectF(room.right() - 20, (height() - 20) / 2.0, 20, 20),
        MaterialIcons::arrowDropDown, 20, Desk::mutedText());
}

QCoro::Task<std::optional<VorezActivityType>> ActivityMenu::show(QWidget *anchor, VorezActivityType current)
{
    QList<MenuItem> items;
    for (const VorezActivityType type : offered)
        items.append({.value = type,
            .text = nameOf(type),
            .checked = type == current,
            .key = QStringLiteral("home_activity_") + enumText(type)});
    auto choosing
        = PopupMenu::showUnder<VorezActivityType>(anchor, std::move(items), QStringLiteral("home_activity_menu"));
    const std::optional<VorezActivityType> type = co_await std::move(choosing);
    co_return type;
}
