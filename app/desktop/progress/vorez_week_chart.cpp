/*
 * Paints a bar chart from the numbers in a WeekChartLayout and handles hovering over it. setValues
 * recomputes m_layout and asks for a repaint, and the painting, the hit test and the tooltip all
 * read that same layout, so they agree on the columns. Pointer moves go through setHovered, which
 * highlights a column at once and starts a short delay before showTooltip runs. A child widget
 * with a message and a start button lies over the plot while the largest value is 0.
 */
#include "desktop/progress/vorez_week_chart.h"

#include "clock_timer.h"
#include "desktop/progress/progress_texts.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/desk_text_label.h"

#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr double chartDayGap = 8;
constexpr double chartDayLine = 16;
constexpr QRgb chartBarColor = 0xFF3B82F6;

QFont chartSmallFont(int weight = 400)
{
    return Fonts::text(11.5, weight);
}

// A rectangle with only its top corners rounded.
QPainterPath topRounded(const QRectF &rect, double radius)
{
    // Limits the radius so the curves fit: a bar 28 wide and 2 high with radius 4 gets 2, and its
    // sides do not run below the bottom edge.
    const double r = std::min({radius, rect.width() / 2, rect.height()});
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
    path.lineTo(rect.right() - r, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

void paintDashedLine(QPainter &painter, double y, double left, double right)
{
    // Each dash is 4 long with a gap of 3, so a line from 40 has dashes at 40 to 44 and 47 to 51.
    // The last dash is cut at the right end.
    for (double x = left; x < right; x += 7)
        painter.drawLine(QPointF(x, y), QPointF(std::min(x + 4, right), y));
}

} // namespace

VorezWeekChart::VorezWeekChart(std::function<void()> onStart, QWidget *parent)
    : QWidget(parent)
    , m_tooltipDelay(new ClockTimer(this))
    , m_empty(new QWidget(this))
{
    setObjectName(QStringLiteral("desktop_week_chart"));
    // Without tracking, move events arrive only while a button is held, and hovering would have no
    // effect.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tooltipDelay->setSingleShot(true);
    m_tooltipDelay->setInterval(80);
    connect(m_tooltipDelay, &ClockTimer::timeout, this, &VorezWeekChart::showTooltip);

    m_empty->setObjectName(QStringLiteral("desktop_week_chart_empty"));
    auto *message = new DeskTextLabel(
        QStringLiteral("No vorez time in the last 7 days"), Fonts::text(14, 600), &Desk::mutedText, m_empty);
    message->setAlignment(Qt::AlignCenter);
    auto *start = new DeskButton(
        QStringLiteral("Start a vorez session"), MaterialIcons::playArrow,
        [onStart = std::move(onStart)] {
            if (onStart)
                onStart();
        },
        std::nullopt, std::nullopt, 36, m_empty);
    start->setObjectName(QStringLiteral("desktop_week_chart_start"));
    auto *column = new QVBoxLayout(m_empty);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(message, 0, Qt::AlignHCenter);
    column->addWidget(start, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Starts in the empty state with seven zero columns. m_values is still an empty list here, so
    // the check for unchanged input in setValues does not return early.
    setValues({0, 0, 0, 0, 0, 0, 0}, QDateTime());
}

void VorezWeekChart::setValues(const QList<int> &values, const QDateTime &now)
{
    // Only the date of now is compared. The same values on a new day still rebuild the layout,
    // because the day labels move on.
    if (values == m_values && now.date() == m_today)
        return;
    m_values = values;
    m_today = now.date();
    m_layout = WeekChartLayout::of(values, now);
    setAccessibleName(m_layout.spokenSummary());
    m_empty->setVisible(m_layout.max <= 0);
    // A shorter list can leave the hovered index past the end, where showTooltip would look it up.
    if (m_hovered && *m_hovered >= m_layout.columns.size())
        setHovered(std::nullopt);
    update();
}

// The full-height slot of a column in widget coordinates. At a width of 600 the plot starts at 32
// + 8 = 40 and seven columns get 560 / 7 = 80 each, so column 2 spans 200 to 280. The lower limit
// of 1 avoids dividing by zero when there are no columns.
QRectF VorezWeekChart::columnRect(int column) const
{
    const double left = WeekChartLayout::tickColumn + WeekChartLayout::tickGap;
    const double share = (width() - left) / std::max<qsizetype>(1, m_layout.columns.size());
    return QRectF(left + column * share, WeekChartLayout::areaTop, share, WeekChartLayout::areaHeight);
}

QRectF VorezWeekChart::barRect(int column) const
{
    const QRectF area = columnRect(column);
    const double barWidth = m_layout.barWidth(width());
    const double height = m_layout.columns.at(column).barHeight;
    // The bar is centred in its slot and grows up from the bottom: a height of 100 puts its top at
    // 8 + 230 - 100 = 138.
    return QRectF(area.center().x() - barWidth / 2, area.bottom() - height, barWidth, height);
}

QSize VorezWeekChart::sizeHint() const
{
    return QSize(480, int(WeekChartLayout::areaTop + WeekChartLayout::areaHeight + chartDayGap + chartDayLine));
}

QSize VorezWeekChart::minimumSizeHint() const
{
    return QSize(200, sizeHint().height());
}

void VorezWeekChart::resizeEvent(QResizeEvent *)
{
    placeEmpty();
}

// No layout manages the empty state, so it has to be placed over the plot again on each resize.
void VorezWeekChart::placeEmpty()
{
    const double left = WeekChartLayout::tickColumn + WeekChartLayout::tickGap;
    m_empty->setGeometry(
        int(left), int(WeekChartLayout::areaTop), std::max(0, width() - int(left)), int(WeekChartLayout::areaHeight));
}

void VorezWeekChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Below: the chart area's own coordinates, its top at 0.
    painter.translate(0, WeekChartLayout::areaTop);
    const double area = WeekChartLayout::areaHeight;
    const double plotLeft = WeekChartLayout::tickColumn + WeekChartLayout::tickGap;
    const ChartScale &scale = m_layout.scale;

    // Tick texts sit centred on their lines and may reach outside the tick column.
    painter.setFont(chartSmallFont());
    painter.setPen(Desk::mutedText());
    // Zero is added for its label only. Its line is the solid baseline drawn below, not one of the
    // dashed ones.
    QList<int> ticks{0};
    ticks.append(scale.ticks);
    for (const int tick : ticks) {
        // Centres a label 14 high on its line. With a scale top of 60, tick 30 has its line at
        // 115, so bottom is 230 - (115 - 7) = 122 and the box runs from 108 to 122.
        const double bottom = area - (tick / scale.top * area - 7);
        painter.drawText(QRectF(-40, bottom - 14, WeekChartLayout::tickColumn + 40, 14),
            Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, DeskProgressTexts::tickLabel(tick));
    }

    // Straight lines are drawn without antialiasing to stay sharp. It is turned on again
    // afterwards for the rounded shapes and the texts.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Desk::hairline(), 1));
    for (const int tick : scale.ticks)
        paintDashedLine(painter, std::round((1 - tick / scale.top) * area) + 0.5, plotLeft, width());
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.drawLine(QPointF(plotLeft, area - 0.5), QPointF(width(), area - 0.5));
    painter.setRenderHint(QPainter::Antialiasing);

    for (int i = 0; i < m_layout.columns.size(); ++i) {
        const WeekChartLayout::Column &column = m_layout.columns.at(i);
        // columnRect and barRect already include areaTop, as the hit test and tooltip need, so it
        // is taken off here or the translated painter would apply it twice.
        const QRectF room = columnRect(i).translated(0, -WeekChartLayout::areaTop);
        if (m_hovered == i)
            painter.fillPath(topRounded(room, 8), AppColors::overlay(0.05));
        const QRectF bar = barRect(i).translated(0, -WeekChartLayout::areaTop);
        if (bar.height() > 0)
            painter.fillPath(topRounded(bar, 4), QColor::fromRgba(chartBarColor));
        if (column.showsValue) {
            painter.setFont(chartSmallFont(600));
            painter.setPen(Desk::text());
            // The box ends 4 above the bar and reaches 40 past the slot on both sides, so a value
            // wider than a narrow column stays centred.
            painter.drawText(QRectF(room.left() - 40, bar.top() - 4 - 16, room.width() + 80, 16),
                Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip | Qt::TextSingleLine, deskMinutes(column.value));
        }
        painter.setFont(chartSmallFont(column.isToday ? 600 : 400));
        painter.setPen(column.isToday ? Desk::text() : Desk::mutedText());
        painter.drawText(QRectF(room.left(), area + chartDayGap, room.width(), chartDayLine),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, column.dayLabel);
    }
}

void VorezWeekChart::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    std::optional<int> column;
    // Only the horizontal position counts, so the day label below a bar also selects its column.
    // The right edge is excluded, which gives a shared border to the column on its right. Left of
    // the plot nothing is hovered.
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        const QRectF room = columnRect(i);
        if (x >= room.left() && x < room.right())
            column = i;
    }
    setHovered(column);
}

void VorezWeekChart::leaveEvent(QEvent *)
{
    setHovered(std::nullopt);
}

void VorezWeekChart::setHovered(std::optional<int> column)
{
    // Moving within the same column ends here, so it neither hides a tooltip already shown nor
    // starts the delay again.
    if (column == m_hovered)
        return;
    m_hovered = column;
    QToolTip::hideText();
    if (column)
        m_tooltipDelay->start();
    else
        m_tooltipDelay->stop();
    update();
}

void VorezWeekChart::showTooltip()
{
    if (!m_hovered)
        return;
    const QRect room = columnRect(*m_hovered).toAlignedRect();
    // The last argument, in widget coordinates, makes Qt hide the tooltip once the pointer leaves
    // this slot.
    QToolTip::showText(mapToGlobal(room.center()), m_layout.tooltip(*m_hovered), this, room);
}
