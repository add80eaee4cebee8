#include "desktop/schedule/desk_schedule_block.h"

#include "desktop/schedule/desk_schedule_texts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"

#include <QPainter>
#include <QPainterPath>

DeskScheduleBlock::DeskScheduleBlock(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("schedule_block"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void DeskScheduleBlock::setSegment(const DeskScheduleSegment &segment, const DeskScheduleHue &hue)
{
    m_segment = segment;
    m_hue = hue;
    setAccessibleName(DeskScheduleTexts::occurrenceLabel(segment.schedule, segment.occurrenceStart));
    setToolTip(title() + u'\n' + segment.schedule.timeRangeLabel());
    update();
}

QString DeskScheduleBlock::title() const
{
    return DeskScheduleTexts::blockTitle(m_segment);
}

QString DeskScheduleBlock::times() const
{
    return DeskScheduleTexts::blockTimes(m_segment);
}

void DeskScheduleBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = m_segment.on();
    QPen outline(m_hue.border(), 1);
    if (!on)
        outline.setDashPattern({4, 3});
    painter.setPen(outline);
    painter.setBrush(on ? m_hue.fill() : Desk::surface());
    painter.drawRoundedRect(box, 8, 8);

    const int vertical = height() >= 24 ? 4 : 1;
    const QRect inner = rect().adjusted(7, vertical, -7, -vertical);
    painter.setClipRect(rect());
    const QColor textColor = on ? Desk::text() : Desk::mutedText();
    painter.setPen(textColor);
    if (height() >= 16) {
        const QFont titleFont = deskButtonText(600, 12);
        painter.setFont(titleFont);
        const QFontMetrics metrics(titleFont);
        painter.drawText(
            inner, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(title(), Qt::ElideRight, inner.width()));
        if (height() >= 36) {
            const QFont timeFont = deskButtonText(400, 11);
            painter.setFont(timeFont);
            painter.setPen(on ? m_hue.strong() : Desk::mutedText());
            painter.drawText(inner.adjusted(0, metrics.height() + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                QFontMetrics(timeFont).elidedText(times(), Qt::ElideRight, inner.width()));
        }
    }
}
