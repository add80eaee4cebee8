/*
 * Draws one piece of a schedule window as a clickable button: a framed background, a title and,
 * where there is room, a line of times. Data enters through setSegment, which stores the piece and
 * its hue, renews the accessible name and tooltip and asks for a repaint. Both setSegment and
 * resizeEvent go through layOutLines, which elides the texts to the present width and keeps them
 * prepared. paintEvent then picks the colours and draws what is ready.
 */
#include "desktop/schedule/desk_schedule_block.h"

#include "desktop/schedule/desk_schedule_texts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"

#include <QPainter>

namespace {

const QFont &blockTitleFont()
{
    static const QFont font = deskButtonText(600, 12);
    return font;
}

const QFont &blockTimesFont()
{
    static const QFont font = deskButtonText(400, 11);
    return font;
}

int blockTitleHeight()
{
    static const int height = QFontMetrics(blockTitleFont()).height();
    return height;
}

} // namespace

DeskScheduleBlock::DeskScheduleBlock(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("schedule_block"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Names are the user's text: never read as markup.
    m_titleLine.setTextFormat(Qt::PlainText);
    m_timesLine.setTextFormat(Qt::PlainText);
}

void DeskScheduleBlock::setSegment(const DeskScheduleSegment &segment, const DeskScheduleHue &hue)
{
    // A refill at the turn of a minute gives most blocks the piece they already show.
    if (segment == m_segment && hue == m_hue)
        return;
    // Stored before any text is made: title() and times() read m_segment, so an earlier call would
    // still describe the previous piece.
    m_segment = segment;
    m_hue = hue;
    setAccessibleName(DeskScheduleTexts::occurrenceLabel(segment.schedule, segment.occurrenceStart));
    setToolTip(title() + u'\n' + segment.schedule.timeRangeLabel());
    layOutLines();
    update();
}

void DeskScheduleBlock::resizeEvent(QResizeEvent *)
{
    layOutLines();
}

void DeskScheduleBlock::layOutLines()
{
    // The 14 is the 7-pixel inset on each side in paintEvent. The clamp keeps the width at 0 or
    // more, so the initial -1 in LinesFrom cannot match and the first call does lay out the lines.
    LinesFrom from{title(), times(), std::max(0, width() - 14)};
    if (from == m_linesFrom)
        return;
    m_linesFrom = std::move(from);
    m_titleLine.setText(
        QFontMetrics(blockTitleFont()).elidedText(m_linesFrom.title, Qt::ElideRight, m_linesFrom.width));
    m_titleLine.prepare(QTransform(), blockTitleFont());
    m_timesLine.setText(
        QFontMetrics(blockTimesFont()).elidedText(m_linesFrom.times, Qt::ElideRight, m_linesFrom.width));
    m_timesLine.prepare(QTransform(), blockTimesFont());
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
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    const bool on = m_segment.on();
    painter.drawPixmap(0, 0,
        m_frame.of({.size = size(),
            .radius = 8,
            .fill = (on ? m_hue.fill() : Desk::surface()).rgba(),
            .border = m_hue.border().rgba(),
            .dashed = !on,
            .ratio = devicePixelRatioF()}));

    // The grid's smallest block is 18 high: it gets the 1-pixel inset and shows its title, while
    // the times need a height of 36.
    const int vertical = height() >= 24 ? 4 : 1;
    const QRect inner = rect().adjusted(7, vertical, -7, -vertical);
    painter.setClipRect(rect());
    const QColor textColor = on ? Desk::text() : Desk::mutedText();
    painter.setPen(textColor);
    if (height() >= 16) {
        painter.setFont(blockTitleFont());
        painter.drawStaticText(inner.topLeft(), m_titleLine);
        if (height() >= 36) {
            painter.setFont(blockTimesFont());
            painter.setPen(on ? m_hue.strong() : Desk::mutedText());
            painter.drawStaticText(inner.topLeft() + QPoint(0, blockTitleHeight() + 2), m_timesLine);
        }
    }
}
