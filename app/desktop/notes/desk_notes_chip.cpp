/*
 * Paints a checkable pill-shaped button itself: an outline, a faint wash behind it while checked,
 * and a thicker outline while it has focus. The size is fixed by the label's width in the chip's
 * own font.
 */
#include "desktop/notes/desk_notes_chip.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/button_text.h"

#include <cmath>
#include <QPainter>

namespace {

constexpr int deskChipHeight = 32;
constexpr int deskChipSide = 12;

} // namespace

DeskNotesChip::DeskNotesChip(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setLiteralText(this, label);
    setAccessibleName(label);
    setCheckable(true);
    setFont(Fonts::text(13, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The colours are looked up during each paint, so a repaint is enough after a change. update()
    // is overloaded, and qOverload<>() picks the form without arguments.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

QSize DeskNotesChip::sizeHint() const
{
    const qreal label = QFontMetricsF(font()).horizontalAdvance(text());
    // Rounded up so that a fractional width is not cut: a label of 50.2 gives 51 + 24 + 2 = 77,
    // the last 2 being slack.
    return {int(std::ceil(label)) + 2 * deskChipSide + 2, deskChipHeight};
}

void DeskNotesChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QColor accent = QColor::fromRgba(0xFF0066FF);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // At 32 pixels high the box is 31, so the radius is 15.5 and the ends are half circles; on a
    // taller chip it stops at 16.
    const qreal radius = qMin<qreal>(16, box.height() / 2);
    if (selected) {
        QColor wash = accent;
        wash.setAlphaF(AppColors::isDark() ? 0.18F : 0.10F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(box, radius, radius);
    }
    // The keyboard vorez outline takes the place of the chip's own.
    if (hasFocus())
        painter.setPen(QPen(accent, 2));
    else
        painter.setPen(QPen(selected ? accent : AppColors::pick(0xFF334155, 0xFFCBD5E1), 1));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen needs its line a full pixel from the edge to stay inside the widget, half a
    // pixel further in than the 1-pixel one.
    painter.drawRoundedRect(hasFocus() ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box, radius, radius);
    painter.setFont(font());
    painter.setPen(selected ? AppColors::pick(0xFFFFFFFF, 0xFF0047D4) : AppColors::pick(0xFFCBD5E1, 0xFF334155));
    painter.drawText(rect().adjusted(deskChipSide, 0, -deskChipSide, 0), Qt::AlignCenter, text());
}
