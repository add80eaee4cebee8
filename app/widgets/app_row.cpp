/*
 * Paints a picker row by hand around one child, the app's icon. The look chosen at construction
 * decides the height, whether the button is checkable and which parts are drawn. Painting works
 * from the right edge inwards: the check box takes its space first, and the name and category are
 * cut to what remains beside the icon.
 */
#include "widgets/app_row.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int appRowPadding = 12;
constexpr double appRowCheck = 20;
} // namespace

// The icon is built from m_app, not from the parameter, which has already been moved from. This
// relies on m_app being declared before m_icon.
AppRow::AppRow(AppInfo app, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_app(std::move(app))
    , m_look(look)
    , m_icon(new AppIcon({m_app.packageName, m_app.iconEmoji,
                             look.categoryGlyph ? std::optional(appCategoryIcon(m_app.category)) : std::nullopt,
                             look.iconSize, look.iconRadius},
          this))
{
    // With this on, the button base flips the check on a click by itself; no code here handles it.
    setCheckable(look.checkBox);
    setText(m_app.name);
    setAccessibleName(m_app.name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets presses on the icon reach the row, so the whole row acts as one button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Placed once, for the height of the size hint, which the fixed vertical policy keeps in a
    // layout. An icon of 36 gives a row of 52 and a top of 8.
    m_icon->move(appRowPadding, (sizeHint().height() - static_cast<int>(look.iconSize)) / 2);
}

QSize AppRow::sizeHint() const
{
    return {240, static_cast<int>(m_look.iconSize) + 16};
}

void AppRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(shape, AppColors::overlay(isDown() ? 0.08 : 0.04));
    }
    // The right limit of the text. In a row 300 wide it starts at 288; a check box spans 268 to
    // 288 and moves it to 256. With an icon of 36 the text starts at 60, which leaves 196.
    double right = width() - appRowPadding;
    if (m_look.checkBox) {
        const QRectF box(right - appRowCheck, (height() - appRowCheck) / 2, appRowCheck, appRowCheck);
        painter.setPen(isChecked() ? Qt::NoPen : QPen(Desk::controlBorder(), 1.5));
        painter.setBrush(isChecked() ? QColor::fromRgba(Accent::blue) : QColor(Qt::transparent));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
        if (isChecked())
            MaterialIcons::paint(painter, box, MaterialIcons::check, 16, Qt::white);
        right = box.left() - 12;
    }
    const double left = appRowPadding + m_look.iconSize + 12;
    // A row too narrow for text gives zero, not a negative width.
    const double room = qMax(0.0, right - left);
    const QFont nameFont = Fonts::text(14.5, 600);
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(m_app.name, Qt::ElideRight, room);
    painter.setFont(nameFont);
    painter.setPen(Desk::text());
    if (!m_look.categoryLine) {
        painter.drawText(QRectF(left, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        return;
    }
    const QFont categoryFont = Fonts::text(12);
    const QFontMetricsF categoryMetrics(categoryFont);
    // Centres the name, a gap of 2 and the category as one block.
    const double top = (height() - nameMetrics.height() - 2 - categoryMetrics.height()) / 2;
    painter.drawText(QRectF(left, top, room, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setFont(categoryFont);
    painter.setPen(Desk::mutedText());
    painter.drawText(QRectF(left, top + nameMetrics.height() + 2, room, categoryMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, categoryMetrics.elidedText(m_app.category, Qt::ElideRight, room));
}
