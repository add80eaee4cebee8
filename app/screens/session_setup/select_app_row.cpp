/*
 * Paints one selectable app row by hand, with the app's icon as a child widget on top. The checked
 * state alone decides how the border and the check box look, and since a tap does not change it,
 * the row keeps its look until setChecked() is called from outside. The constructor and
 * paintEvent() share the measures below, so the icon stays centred in the painted tile.
 */
#include "screens/session_setup/select_app_row.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/button_text.h"
#include "widgets/desk/desk.h"

#include <QPainter>

namespace {
constexpr int selectRowHeight = 66;
constexpr int selectRowTile = 42;
constexpr int selectRowInset = 12;
constexpr double selectRowCheck = 22;
} // namespace

SelectAppRow::SelectAppRow(const AppInfo &app, QWidget *parent)
    : QAbstractButton(parent)
    , m_package(app.packageName)
{
    setCheckable(true);
    setLiteralText(this, app.name);
    setAccessibleName(app.name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(selectRowHeight);
    // The icon is a child and would take the mouse press itself; letting events through makes a
    // tap on it count as a tap on the row.
    auto *icon = new AppIcon({app.packageName, app.iconEmoji, appCategoryIcon(app.category), 28, std::nullopt}, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the 28 wide icon in the tile: 12 + (42 - 28) / 2 = 19 from the left and (66 - 28) /
    // 2 = 19 from the top. The tile's place in paintEvent() follows from the same constants, so
    // change them together.
    icon->move(selectRowInset + (selectRowTile - 28) / 2, (selectRowHeight - 28) / 2);
}

QSize SelectAppRow::sizeHint() const
{
    return {320, selectRowHeight};
}

void SelectAppRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The larger inset above and below leaves a 60 high card in the 66 high row, which keeps
    // neighbouring cards apart.
    const QRectF card = QRectF(rect()).adjusted(1, 3, -1, -3);
    const bool blocked = isChecked();
    QColor accent = QColor::fromRgba(Accent::blue);
    QColor border = accent;
    border.setAlphaF(0.5);
    painter.setPen(blocked ? QPen(border, 1.5) : QPen(Desk::hairline(), 1.0));
    painter.setBrush(Desk::surface());
    painter.drawRoundedRect(card, 14, 14);

    const QRectF tile(selectRowInset, (height() - selectRowTile) / 2.0, selectRowTile, selectRowTile);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Desk::controlFill());
    painter.drawRoundedRect(tile, 11, 11);

    const QRectF box(
        width() - selectRowInset - selectRowCheck, (height() - selectRowCheck) / 2, selectRowCheck, selectRowCheck);
    painter.setPen(blocked ? Qt::NoPen : QPen(Desk::controlBorder(), 1.5));
    painter.setBrush(blocked ? accent : QColor(Qt::transparent));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    if (blocked)
        MaterialIcons::paint(painter, box, MaterialIcons::check, 16, Qt::white);

    // At a width of 320 the text starts at 54 + 12 = 66 and the box at 320 - 12 - 22 = 286, so the
    // room is 286 - 12 - 66 = 208. Longer names are cut with an ellipsis, and the room never drops
    // below 0.
    const double left = tile.right() + 12;
    const double room = qMax(0.0, box.left() - 12 - left);
    const QFont nameFont = Fonts::text(15, 700);
    const QFont packageFont = Fonts::text(11.5);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF packageMetrics(packageFont);
    const double top = (height() - nameMetrics.height() - 2 - packageMetrics.height()) / 2;
    painter.setFont(nameFont);
    painter.setPen(Desk::text());
    painter.drawText(QRectF(left, top, room, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(text(), Qt::ElideRight, room));
    painter.setFont(packageFont);
    painter.setPen(Desk::mutedText());
    painter.drawText(QRectF(left, top + nameMetrics.height() + 2, room, packageMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, packageMetrics.elidedText(m_package, Qt::ElideRight, room));
}
