/*
 * Draws one checkable button that never changes its own checked state: nextCheckState is empty, so
 * a click only emits clicked and the owner calls setChecked. sizeHint and paintEvent share
 * segmentFont, which keeps the measured text and the drawn text the same width.
 */
#include "desk_segment.h"

#include "desk.h"
#include "desk_text.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr double segmentRadius = 7;
constexpr double segmentPaddingX = 14;

QFont segmentFont()
{
    return deskButtonText(600, 13);
}
} // namespace

DeskSegment::DeskSegment(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(height);
}

QSize DeskSegment::sizeHint() const
{
    // A label 50.2 wide gives 50.2 + 28 = 78.2, rounded up to 79.
    return {int(std::ceil(QFontMetricsF(segmentFont()).horizontalAdvance(text()) + 2 * segmentPaddingX)), height};
}

// The chosen segment sits in the control's well like a small card, with strong text; the others
// stay plain with muted text.
void DeskSegment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        painter.setPen(QPen(Desk::controlBorder(), 1));
        painter.setBrush(Desk::surface());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), segmentRadius, segmentRadius);
    }
    // The ring is drawn after the card so that it covers the card's border, and its inset of 1
    // keeps the two pixel pen inside the widget.
    if (hasFocus()) {
        painter.setPen(QPen(Desk::accentText(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), segmentRadius, segmentRadius);
    }
    painter.setFont(segmentFont());
    painter.setPen(isChecked() ? Desk::text() : Desk::mutedText());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}
