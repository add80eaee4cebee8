/*
 * Draws and announces one day of a calendar, with no decision of its own about which day is
 * chosen. MonthGrid fills it through setDay, which turns the date and two flags into visibility,
 * enabled state, checked state and text; paintEvent then reads those back from the button. A click
 * reaches the grid as the button's clicked signal, and the look changes when the grid fills the
 * cell again.
 */
#include "widgets/pickers/day_cell.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"

#include <QLocale>
#include <QPainter>

DayCell::DayCell(QWidget *parent)
    : QAbstractButton(parent)
{
    // Checkable so that the selection is exposed as the checked state; the empty nextCheckState
    // keeps a click from toggling it.
    setCheckable(true);
    // The grid holds the keyboard focus, and paintEvent looks at the parent's focus to draw the
    // ring.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without this, a week with no day of the shown month would collapse and the grid would change
    // height.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void DayCell::setDay(QDate date, bool allowed, bool selected)
{
    m_date = date;
    setVisible(date.isValid());
    // A disabled button emits no clicked signal, which is how a day outside the range refuses the
    // mouse.
    setEnabled(date.isValid() && allowed);
    setChecked(date.isValid() && selected);
    setText(date.isValid() ? QString::number(date.day()) : QString());
    setAccessibleName(date.isValid()
            ? QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("dddd, MMMM d, yyyy"))
            : QString());
    update();
}

QSize DayCell::sizeHint() const
{
    return {40, 36};
}

void DayCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 6 pixels leave room for the focus ring: in a 40 by 36 cell the disc is 30 wide, and the
    // ring, 2 outside it with a 2 pixel pen, reaches 3 pixels out on each side, exactly filling
    // the height.
    const double side = qMin(width(), height()) - 6;
    const QRectF disc(QPointF(), QSizeF(side, side));
    const QRectF place = QRectF(disc).translated(QRectF(rect()).center() - disc.center());
    QColor content = Desk::text();
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::primary());
        painter.drawEllipse(place);
        content = Qt::white;
        // Keys act on the selected day while the grid has focus.
        if (parentWidget() && parentWidget()->hasFocus()) {
            painter.setPen(QPen(Desk::accentText(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(place.adjusted(-2, -2, 2, 2));
        }
    } else if (!isEnabled()) {
        content.setAlphaF(0.38f);
    }
    painter.setPen(content);
    painter.setFont(Fonts::text(13.5, isChecked() ? 700 : 500));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
