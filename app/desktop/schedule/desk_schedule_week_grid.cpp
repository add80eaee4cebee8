/*
 * Shows a week as seven day headers over a grid of schedule blocks, with hour lines, hour labels
 * and a marker for the present time. setWeek stores the data, has DeskScheduleGeometry cut it into
 * segments, fills a pool of block widgets and then calls place. place computes the child geometry
 * from the stored data and the width, so resizeEvent can call it alone. paintEvent draws the lines
 * and labels beneath the children, using the same first hour and vertical offset.
 */
#include "desktop/schedule/desk_schedule_week_grid.h"

#include "desktop/schedule/desk_schedule_block.h"
#include "desktop/schedule/desk_schedule_geometry.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "desktop/schedule/schedule_day_header.h"
#include "desktop/schedule/schedule_now_marker.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"
#include "widgets/hover_tool_tip.h"
#include "widgets/shown_widgets.h"

#include <cmath>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int gridBodyTop = DeskScheduleWeekGrid::headerHeight + DeskScheduleWeekGrid::headerGap;
constexpr int blockToolTipDelayMs = 400;

} // namespace

DeskScheduleWeekGrid::DeskScheduleWeekGrid(std::function<void(const VorezSchedule &)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
    , m_nowMarker(new ScheduleNowMarker(this))
    , m_blockTips(new HoverToolTip(blockToolTipDelayMs, this))
{
    setObjectName(QStringLiteral("schedule_week_grid"));
    // The height follows from the first visible hour alone, so the vertical policy is fixed and
    // heightForWidth supplies the value, whatever the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < 7; ++i)
        m_headers.append(new ScheduleDayHeader(this));
    m_nowMarker->setObjectName(QStringLiteral("schedule_now_marker"));
    m_nowMarker->hide();
}

void DeskScheduleWeekGrid::setWeek(const QList<VorezSchedule> &schedules, const QDate &weekStart, const QDateTime &now,
    const QHash<QString, DeskScheduleHue> &hues)
{
    const int oldHour = m_firstHour;
    const bool dark = AppColors::isDark();
    // The turn of a minute most often moves only the now marker, which repaints what it leaves and
    // what it covers: the grid itself and the blocks away from it are not painted again.
    const bool sameWeek = m_weekStart.isValid() && weekStart == m_weekStart && dark == m_dark && hues == m_hues
        && schedules == m_schedules;
    m_schedules = schedules;
    m_weekStart = weekStart;
    m_now = now;
    m_hues = hues;
    m_dark = dark;
    m_firstHour = DeskScheduleGeometry::firstHour(schedules);
    const QList<DeskScheduleSegment> segments = DeskScheduleGeometry::segments(schedules, weekStart, m_firstHour);
    // The pool grows to the largest number of segments seen and never shrinks. Tooltip watching
    // and the click connection are thus set up once per block, not at each refill.
    while (m_blocks.size() < segments.size()) {
        auto *block = new DeskScheduleBlock(this);
        m_blockTips->watch(block);
        // The segment is read at the click, not captured, because a pooled block may show another
        // schedule after the next setWeek.
        connect(block, &QAbstractButton::clicked, this, [this, block] {
            if (m_onOpen)
                m_onOpen(block->segment().schedule);
        });
        m_blocks.append(block);
    }
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        if (i < segments.size()) {
            const DeskScheduleSegment &segment = segments.at(i);
            m_blocks.at(i)->setSegment(segment, DeskScheduleHue::of(hues, segment.schedule.id));
        }
        // Spare blocks are hidden and keep their old segment. This must come before place, which
        // skips hidden blocks.
        m_blocks.at(i)->setVisible(i < segments.size());
    }
    const QList<QDate> days = DeskScheduleGeometry::weekDays(weekStart);
    for (int i = 0; i < 7; ++i)
        m_headers.at(i)->setDay(days.at(i), days.at(i) == now.date());
    // An earlier first hour makes the grid taller, so the layout must ask for the height again:
    // going from 6 to 4 adds 2 * 34 = 68 pixels.
    if (oldHour != m_firstHour)
        updateGeometry();
    place();
    if (!sameWeek)
        update();
}

int DeskScheduleWeekGrid::gridHeight() const
{
    return int(DeskScheduleGeometry::gridHeight(m_firstHour));
}

QList<DeskScheduleBlock *> DeskScheduleWeekGrid::blocks() const
{
    return shownWidgets(m_blocks);
}

int DeskScheduleWeekGrid::heightForWidth(int) const
{
    return gridBodyTop + gridHeight();
}

QSize DeskScheduleWeekGrid::sizeHint() const
{
    return {600, heightForWidth(600)};
}

// Gives 0 for Monday to 6 for Sunday, or -1 when the stored present date lies outside the shown
// week, which hides the marker.
int DeskScheduleWeekGrid::todayIndex() const
{
    const qint64 index = m_weekStart.daysTo(m_now.date());
    return index >= 0 && index < 7 ? int(index) : -1;
}

void DeskScheduleWeekGrid::resizeEvent(QResizeEvent *)
{
    place();
}

void DeskScheduleWeekGrid::place()
{
    const double column = DeskScheduleGeometry::columnWidth(width());
    // Positions stay fractional until each is rounded by itself, so rounding errors do not add up
    // across the columns.
    for (int i = 0; i < 7; ++i) {
        const double x = DeskScheduleGeometry::xOf(i, column);
        m_headers.at(i)->setGeometry(int(std::round(x)), 0, int(std::round(column)), headerHeight);
    }
    for (DeskScheduleBlock *block : m_blocks) {
        // isHidden tells whether this block itself was hidden. isVisible would also be false while
        // the grid is not yet shown, and the blocks would then miss their geometry.
        if (block->isHidden())
            continue;
        const DeskScheduleBlockRect r = DeskScheduleGeometry::blockRect(block->segment(), column, m_firstHour);
        // Block rectangles count from the top of the grid body, so the header's height and gap are
        // added here.
        block->setGeometry(int(std::round(r.left)), gridBodyTop + int(std::round(r.top)), int(std::round(r.width)),
            int(std::round(r.height)));
    }
    const int today = todayIndex();
    const int minute = m_now.time().hour() * 60 + m_now.time().minute();
    // Before the first visible hour the marker would land on the headers, so it is hidden: with
    // first hour 6, it appears from minute 360.
    const bool marker = today >= 0 && minute >= m_firstHour * 60;
    m_nowMarker->setVisible(marker);
    if (marker) {
        const double y = gridBodyTop + DeskScheduleGeometry::yOf(minute, m_firstHour);
        // Half the band's height is taken off so that the band is centred on the present minute.
        m_nowMarker->setGeometry(
            0, int(std::round(y)) - ScheduleNowMarker::bandHeight / 2, width(), ScheduleNowMarker::bandHeight);
        m_nowMarker->setToday(DeskScheduleGeometry::xOf(today, column), column);
        m_nowMarker->setAccessibleName(
            QStringLiteral("Now, ") + VorezSchedule::formatTime(QTime(m_now.time().hour(), m_now.time().minute())));
        // Blocks are created after the marker and so stack above it; without the raise they would
        // cover it.
        m_nowMarker->raise();
    }
}

void DeskScheduleWeekGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int hours = 24 - m_firstHour;
    // The hour lines lie on whole pixel rows: plain fills draw the same rows as antialiased
    // strokes, at a fraction of the cost on a grid that repaints with every block.
    const QColor hourLine = AppColors::pick(0xFF1E293B, 0xFFE2E8F0);
    const int lineLeft = int(DeskScheduleGeometry::gutter);
    for (int i = 0; i <= hours; ++i) {
        const int y = gridBodyTop + int(i * DeskScheduleGeometry::hourHeight);
        painter.fillRect(QRect(lineLeft, y, width() - lineLeft, 1), hourLine);
    }
    const QFont labelFont = deskButtonText(400, 11);
    // Label texts depend on the first hour alone, so they are laid out again just when it changes.
    // Every second hour gets one: from 6 that is 6, 8 and so on to 22, nine in all.
    if (m_labelsFirstHour != m_firstHour) {
        m_labelsFirstHour = m_firstHour;
        m_hourLabels.clear();
        for (int hour = m_firstHour; hour < 24; hour += 2) {
            QStaticText label(DeskScheduleTexts::shortTime(hour * 60));
            label.setTextFormat(Qt::PlainText);
            label.prepare(QTransform(), labelFont);
            m_hourLabels.append(label);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(labelFont);
    painter.setPen(Desk::mutedText());
    const int labelHeight = QFontMetrics(labelFont).height();
    for (qsizetype i = 0; i < m_hourLabels.size(); ++i) {
        // Must use the same step of 2 as the loop that filled m_hourLabels, or labels would stand
        // beside the wrong lines.
        const int hour = m_firstHour + int(i) * 2;
        const double top = gridBodyTop + DeskScheduleGeometry::yOf(hour * 60, m_firstHour) - 7;
        // Right-aligned in the 48-wide gutter, centred on the hour's line.
        const QStaticText &label = m_hourLabels.at(i);
        painter.drawStaticText(QPointF(48 - label.size().width(), top + (14 - labelHeight) / 2.0), label);
    }
}
