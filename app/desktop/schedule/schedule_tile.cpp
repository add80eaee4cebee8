/*
 * Shows one schedule as a card in a list and keeps its repaints cheap. setSchedule stores the
 * schedule and its computed status, then passes them on to the icon, the three text lines, the
 * switch and the menu button. Text is cut to the width a line has, once when the schedule is set
 * and again after each resize. Icon and card frame are painted from kept pixmaps, and a line is
 * cut anew only when its text or width differs.
 */
#include "desktop/schedule/schedule_tile.h"

#include "data/schedule_icons.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "desktop/schedule/schedule_glyphs.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/schedule_row/schedule_row_area.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The 38-square icon of a tile, in the schedule's colour while it is on. Drawn once per look: the
// page repaints its tiles with every change.
class ScheduleTileIcon final : public QWidget
{
public:
    ScheduleTileIcon()
    {
        setFixedSize(38, 38);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void set(QChar glyph, QColor square, QColor ink)
    {
        // Each refresh sets the icon again, mostly with the same look; returning here keeps the
        // drawn pixmap.
        if (glyph == m_glyph && square == m_square && ink == m_ink)
            return;
        m_glyph = glyph;
        m_square = square;
        m_ink = ink;
        m_drawn = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        // The size is fixed and new colours come through set(), which drops the pixmap, so only
        // the pixel ratio is left to compare. At ratio 1.5 the 38 square is drawn as 57 pixels.
        if (m_drawn.isNull() || m_drawn.devicePixelRatio() != ratio) {
            m_drawn = QPixmap(size() * ratio);
            m_drawn.setDevicePixelRatio(ratio);
            m_drawn.fill(Qt::transparent);
            QPainter painter(&m_drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_square);
            painter.drawRoundedRect(QRectF(rect()), 11, 11);
            MaterialIcons::paint(painter, QRectF(rect()), m_glyph.unicode(), 19, m_ink);
        }
        QPainter(this).drawPixmap(0, 0, m_drawn);
    }

private:
    QChar m_glyph;
    QColor m_square;
    QColor m_ink;
    QPixmap m_drawn;
};

DeskTextLabel *tileLine(double size, int weight, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(QString(), deskButtonText(weight, size), std::move(color));
    // Mouse events pass through the label to the widget beneath, so a press on the text acts like
    // one beside it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Together with the Ignored policy this lets a line become narrower than its text. Otherwise a
    // long name would hold the tile at its own width, and there would be nothing to elide.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QColor statusColor(ScheduleTileStatus::Tone tone)
{
    switch (tone) {
    case ScheduleTileStatus::Tone::running:
        return AppColors::pick(0xFF34D399, 0xFF047857);
    case ScheduleTileStatus::Tone::warning:
        return AppColors::pick(0xFFFBBF24, 0xFF92400E);
    // The muted tone leaves the switch and takes the same grey as other secondary text.
    case ScheduleTileStatus::Tone::muted:
        break;
    }
    return Desk::mutedText();
}

} // namespace

// The colour functions of the time and status lines read m_schedule and m_status when they are
// called, not when they are built, so both fields must be up to date before the colours are
// refreshed.
ScheduleTile::ScheduleTile(const Actions &actions, QWidget *parent)
    : ScheduleRow(actions, ScheduleGlyphs::moreVert, parent)
    , m_icon(new ScheduleTileIcon)
    , m_time(tileLine(14, 700, [this] { return m_schedule.isEnabled ? Desk::text() : Desk::mutedText(); }))
    , m_name(tileLine(13, 400, &Desk::text))
    , m_statusLine(tileLine(12, 500, [this] { return statusColor(m_status.tone); }))
{
    setObjectName(u"schedule_tile"_s);
    m_main->setObjectName(u"schedule_tile_main"_s);
    m_icon->setObjectName(u"schedule_tile_icon"_s);
    m_main->setAccessibleDescription(u"Edit schedule"_s);
    m_time->setObjectName(u"schedule_tile_time"_s);
    m_name->setObjectName(u"schedule_tile_name"_s);
    m_statusLine->setObjectName(u"schedule_tile_status"_s);
    m_switch->setObjectName(u"schedule_tile_switch"_s);
    m_menu->setObjectName(u"schedule_tile_menu"_s);
    m_menu->setCursor(Qt::PointingHandCursor);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_time);
    lines->addWidget(m_name);
    lines->addWidget(m_statusLine);
    m_main->setContent(m_icon, lines);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 8, 12);
    row->setSpacing(6);
    row->addWidget(m_main, 1);
    row->addWidget(m_switch);
    row->addWidget(m_menu);
}

void ScheduleTile::setSchedule(const VorezSchedule &schedule, const DeskScheduleHue &hue, const QDateTime &now)
{
    m_schedule = schedule;
    m_hue = hue;
    // The status is worked out for this one moment. A tile left alone keeps its text as time
    // passes; the caller has to set the schedule again.
    m_status = ScheduleTileRules::status(schedule, now);
    const bool enabled = schedule.isEnabled;
    const QString name = DeskScheduleTexts::nameOf(schedule);
    // The member is a plain QWidget because the icon type is local to this source; the constructor
    // creates it as ScheduleTileIcon, which makes the cast valid.
    auto *icon = static_cast<ScheduleTileIcon *>(m_icon);
    icon->set(ScheduleIcons::of(schedule.iconKey), enabled ? hue.tile() : AppColors::pick(0xFF1E293B, 0xFFF1F5F9),
        enabled ? hue.strong() : AppColors::pick(0xFF94A3B8, 0xFF64748B));
    elideLines();
    // The new enabled state and tone may call for other colours even where a line's text is
    // unchanged.
    for (DeskTextLabel *line : {m_time, m_name, m_statusLine})
        line->refreshColor();
    m_main->setAccessibleName(name);
    m_switch->setChecked(enabled);
    m_switch->setAccessibleName(name);
    m_menu->setToolTip(u"More actions for "_s + name);
    m_menu->setAccessibleName(m_menu->toolTip());
    update();
}

// The whole text stays in the tooltip; the label shows what fits.
void ScheduleTile::setElided(QLabel *label, const QString &text, ElidedFrom &from)
{
    const int width = std::max(label->width(), 0);
    // The label's font is set once at construction, so text and width alone decide the result. The
    // stored width starts at -1, which the clamped width cannot equal, so the first call always
    // goes through.
    if (from.text == text && from.width == width)
        return;
    // Keeps the full text, not the label's, which may already be shortened and would then differ
    // at every call.
    from = {text, width};
    label->setToolTip(text);
    label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, width));
}

// Each line has its own slot in m_elidedFrom; two lines sharing one would overwrite each other's
// entry and be cut again every time.
void ScheduleTile::elideLines()
{
    setElided(m_time, timeText(), m_elidedFrom[0]);
    setElided(m_name, nameText(), m_elidedFrom[1]);
    setElided(m_statusLine, m_status.text, m_elidedFrom[2]);
}

// setSchedule may run while the lines still have another width, so the text is cut again after
// each resize. The queued call belongs to this tile, and Qt discards it if the tile is destroyed
// first.
void ScheduleTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The lines have their widths only once the row is laid out.
    QMetaObject::invokeMethod(this, &ScheduleTile::elideLines, Qt::QueuedConnection);
}

QString ScheduleTile::timeText() const
{
    return m_schedule.timeRangeLabel();
}

QString ScheduleTile::nameText() const
{
    // Name and days are one string cut from the right, so on a narrow tile the days go first.
    return DeskScheduleTexts::nameOf(m_schedule) + u" \u00b7 "_s + m_schedule.daysLabel();
}

void ScheduleTile::paintEvent(QPaintEvent *)
{
    // The look holds the resolved colours, the size and the ratio, so a change of theme, size or
    // scale asks for a different pixmap without any explicit reset.
    QPainter(this).drawPixmap(0, 0,
        m_card.of({.size = size(),
            .radius = 16,
            .fill = Desk::surface().rgba(),
            .border = Desk::hairline().rgba(),
            .ratio = devicePixelRatioF()}));
}
