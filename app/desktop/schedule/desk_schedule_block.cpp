#include "desktop/schedule/desk_schedule_block.h"

#include "desktop/schedule/desk_schedule_texts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

using namespace Qt::StringLiterals;
#include <QPainterPath>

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
    const int width = std::max(0, this->width() - 14);
    m_titleLine.setText(QFontMetrics(blockTitleFont()).elidedText(title(), Qt::ElideRight, width));
    m_titleLine.prepare(QTransform(), blockTitleFont());
    m_timesLine.setText(QFontMetrics(blockTimesFont()).elidedText(times(), Qt::ElideRight, width));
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

// Stroking a rounded outline costs far more than copying it, and blocks of one schedule share a
// size on every day: the frame is drawn once per look and size and kept in the pixmap cache.
QPixmap DeskScheduleBlock::frame() const
{
    const bool on = m_segment.on();
    const QColor fill = on ? m_hue.fill() : Desk::surface();
    const QColor border = m_hue.border();
    const qreal ratio = devicePixelRatioF();
    const QString key = u"schedule_block_%1_%2_%3_%4_%5_%6"_s.arg(width())
                            .arg(height())
                            .arg(on)
                            .arg(fill.rgba())
                            .arg(border.rgba())
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen outline(border, 1);
    if (!on)
        outline.setDashPattern({4, 3});
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void DeskScheduleBlock::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, frame());
    const bool on = m_segment.on();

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
            painter.drawStaticText(
                inner.topLeft() + QPoint(0, QFontMetrics(blockTitleFont()).height() + 2), m_timesLine);
        }
    }
}
