/*
 * Draws one app as a checkable row. The constructor adds the icon as a child widget and settles
 * once whether the app counts as distracting; paintEvent then paints the rest from the button's
 * own state. A click does not change the check, since nextCheckState is empty, so the owner has to
 * call setChecked.
 */
#include "widgets/allow_apps/allow_app_row.h"

#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
constexpr int allowRowHeight = 56;
constexpr int allowRowInset = 8;
constexpr double allowRowCheck = 22;
} // namespace

AllowAppRow::AllowAppRow(const AppInfo &app, QWidget *parent)
    : QAbstractButton(parent)
    , m_distracting(VorezController::isDistractingApp(app))
{
    setCheckable(true);
    setText(app.name);
    setAccessibleName(app.name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(allowRowHeight);
    auto *icon = new AppIcon({app.packageName, app.iconEmoji, appCategoryIcon(app.category), 32, std::nullopt}, this);
    // Mouse events pass through the icon, so a click on it lands on the row.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->move(allowRowInset, (allowRowHeight - 32) / 2);
}

QSize AllowAppRow::sizeHint() const
{
    return {300, allowRowHeight};
}

void AllowAppRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(shape, AppColors::overlay(isDown() ? 0.08 : 0.04));
    }
    // The box sits at the right edge: in a row 300 wide it starts at x = 270 and y = 17.
    const QRectF box(
        width() - allowRowInset - allowRowCheck, (height() - allowRowCheck) / 2, allowRowCheck, allowRowCheck);
    painter.setPen(isChecked() ? Qt::NoPen : QPen(Desk::controlBorder(), 1.5));
    painter.setBrush(isChecked() ? QColor::fromRgba(Accent::blue) : QColor(Qt::transparent));
    // Pulled in by 1 so that the 1.5 wide outline stays within the box.
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    if (isChecked())
        MaterialIcons::paint(painter, box, MaterialIcons::check, 16, Qt::white);

    const double left = allowRowInset + 32 + 12;
    // Space between icon and box, 206 in a row 300 wide; the floor of 0 keeps a very narrow row
    // from giving a negative width.
    const double room = qMax(0.0, box.left() - 12 - left);
    const QFont nameFont = Fonts::text(15, 600);
    const QFontMetricsF nameMetrics(nameFont);
    painter.setFont(nameFont);
    painter.setPen(Desk::text());
    const QString name = nameMetrics.elidedText(text(), Qt::ElideRight, room);
    if (!m_distracting) {
        painter.drawText(QRectF(left, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        return;
    }
    const QFont noteFont = Fonts::text(12, 600);
    const QFontMetricsF noteMetrics(noteFont);
    // Centres name, gap and note as one block: line heights of 18 and 15 give a top of 10.5.
    const double top = (height() - nameMetrics.height() - 2 - noteMetrics.height()) / 2;
    painter.drawText(QRectF(left, top, room, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setFont(noteFont);
    painter.setPen(Desk::amberText());
    painter.drawText(QRectF(left, top + nameMetrics.height() + 2, room, noteMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, u"Common distraction"_s);
}
