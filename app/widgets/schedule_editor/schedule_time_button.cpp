/*
 * Paints a two-line button, the caption over the button's text(). Colours, focus and pressed state
 * are read during the paint, so a repaint is enough to show a new theme or state.
 */
#include "widgets/schedule_editor/schedule_time_button.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int timeButtonHeight = 68;

QFont timeCaptionFont()
{
    return Fonts::text(11, 700, 1.5);
}

QFont timeValueFont()
{
    return Fonts::text(22, 700);
}

} // namespace

ScheduleTimeButton::ScheduleTimeButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
    , m_caption(caption)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(caption);
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

QSize ScheduleTimeButton::sizeHint() const
{
    // Measures a sample time plus 16 px on each side, not the current text, so the hint stays the
    // same when the time changes.
    return {QFontMetrics(timeValueFont()).horizontalAdvance(QStringLiteral("12:00 PM")) + 32, timeButtonHeight};
}

void ScheduleTimeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 px pen on pixel centres, which keeps the border
    // sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? Desk::primary() : Desk::controlBorder(), 1));
    painter.setBrush(isDown() ? Desk::sunkenFill() : Desk::controlFill());
    painter.drawRoundedRect(box, 14, 14);
    const QFontMetrics captionMetrics(timeCaptionFont());
    const QFontMetrics valueMetrics(timeValueFont());
    // Centres caption, 2 px gap and value as one block: with line heights of 14 and 27 in 68 px,
    // top is (68 - 14 - 2 - 27) / 2 = 12.5.
    const double top = (height() - captionMetrics.height() - 2 - valueMetrics.height()) / 2.0;
    painter.setFont(timeCaptionFont());
    painter.setPen(Desk::mutedText());
    painter.drawText(QRectF(0, top, width(), captionMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, m_caption);
    painter.setFont(timeValueFont());
    painter.setPen(Desk::text());
    painter.drawText(QRectF(0, top + captionMetrics.height() + 2, width(), valueMetrics.height()),
        Qt::AlignHCenter | Qt::AlignVCenter, valueMetrics.elidedText(text(), Qt::ElideRight, width() - 16));
}
