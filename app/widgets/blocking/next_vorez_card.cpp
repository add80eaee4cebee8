/*
 * Draws a tappable card with a glyph tile, a title, a wrapped subtitle and a chevron. refresh
 * turns the schedule service's next occurrence, or its absence, into glyph and texts, then asks
 * for a new layout and repaint. The height follows the number of subtitle lines, so measuring and
 * painting share the same fonts, text width and line clamping; a change to one of these moves both
 * together.
 */
#include "widgets/blocking/next_vorez_card.h"

#include "models/next_vorez_labels.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/blocking/limit_glyphs.h"
#include "widgets/clamped_lines.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
constexpr double nextCardRadius = 18;
constexpr double nextCardTile = 44;
constexpr int nextCardPadding = 16;
// Left edge of both texts: 16 + 44 + 14 = 74.
constexpr double nextCardTextLeft = nextCardPadding + nextCardTile + 14;
constexpr double nextCardChevron = 20;
constexpr double nextCardLineGap = 3;
constexpr int nextCardSubtitleLines = 2;

QFont nextTitleFont()
{
    return Fonts::text(15, 700);
}

QFont nextSubtitleFont()
{
    return Fonts::text(12.5);
}

// The room of the two texts between the glyph's tile and the chevron.
double textWidthAt(int width)
{
    // At a width of 300 this leaves 300 - 16 - 20 - 8 - 74 = 182. Below 118 the result would be
    // negative, so it stops at zero.
    return qMax(0.0, width - nextCardPadding - nextCardChevron - 8 - nextCardTextLeft);
}
} // namespace

// The controller is kept by reference and must outlive the card. The four colour functions are
// called unchecked at each paint, so each must be set; onTap may be empty.
NextVorezCard::NextVorezCard(
    const VorezController &controller, Colors colors, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_controller(controller)
    , m_colors(std::move(colors))
{
    setObjectName(u"next_vorez_card"_s);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The wrapped subtitle makes the height depend on the width, and the policy has to tell
    // layouts so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        // Calling an empty std::function throws, hence the check.
        if (onTap)
            onTap();
    });
    refresh();
}

void NextVorezCard::refresh()
{
    const VorezScheduleService &service = m_controller.scheduleService();
    if (const std::optional<VorezScheduleService::Occurrence> next = service.nextOccurrence()) {
        m_glyph = next->schedule.icon().unicode();
        m_title = u"Next: "_s + next->schedule.name;
        // The day and the relative time come from this occurrence, the clock time and the length
        // from the schedule it belongs to.
        m_subtitle = NextVorezLabels::dayLabel(next->start) + u' ' + VorezSchedule::formatTime(next->schedule.start)
            + u" \u2022 "_s + NextVorezLabels::relativeLabel(next->start) + u" \u2022 "_s
            + QString::number(next->schedule.durationMinutes()) + u" min"_s;
    } else {
        m_glyph = LimitGlyphs::alarm;
        m_title = u"Set a vorez alarm"_s;
        // Without a next occurrence the hint depends on whether there are schedules at all: the
        // first text invites to create one, the second to turn one on.
        m_subtitle = service.schedules().isEmpty()
            ? u"Sessions that start by themselves, every day or on a date you pick."_s
            : u"All schedules are off. Tap to turn one on."_s;
    }
    setText(m_title);
    setAccessibleName(m_title + u". "_s + m_subtitle);
    // A new subtitle can wrap to a different number of lines, so the layout must ask for the
    // height again; a repaint alone would keep the old one.
    updateGeometry();
    update();
}

QStringList NextVorezCard::subtitleLinesAt(int width) const
{
    return clampedLines(m_subtitle, nextSubtitleFont(), textWidthAt(width), nextCardSubtitleLines);
}

int NextVorezCard::heightForWidth(int width) const
{
    // At least one subtitle line is counted, even if clamping returns none. The tile sets the
    // minimum: 2 * 16 + 44 = 76 pixels, and taller text grows the card. Rounding up keeps a
    // fractional font height from being cut.
    const double lines = QFontMetricsF(nextTitleFont()).height() + nextCardLineGap
        + double(qMax<qsizetype>(1, subtitleLinesAt(width).size())) * QFontMetricsF(nextSubtitleFont()).lineSpacing();
    return 2 * nextCardPadding + int(std::ceil(qMax(nextCardTile, lines)));
}

QSize NextVorezCard::sizeHint() const
{
    return {300, heightForWidth(300)};
}

void NextVorezCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_colors.border(), 1));
    painter.setBrush(m_colors.card());
    painter.drawRoundedRect(box, nextCardRadius, nextCardRadius);
    if (isDown())
        painter.fillRect(box, QColor(0x80, 0x80, 0x80, 20));

    const QRectF tile(nextCardPadding, (height() - nextCardTile) / 2, nextCardTile, nextCardTile);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::pick(0xFF0A1328, 0xFFF1F5F9));
    painter.drawRoundedRect(tile, 12, 12);
    MaterialIcons::paint(painter, tile, m_glyph, 22, m_colors.muted());

    const QRectF chevronBox(width() - nextCardPadding - nextCardChevron, 0, nextCardChevron, height());
    MaterialIcons::paint(painter, chevronBox, MaterialIcons::chevronRight, nextCardChevron, m_colors.muted());

    const double textWidth = textWidthAt(width());
    const QFontMetricsF titleMetrics(nextTitleFont());
    const QFontMetricsF subtitleMetrics(nextSubtitleFont());
    const QStringList subtitle = subtitleLinesAt(width());
    const double linesHeight
        = titleMetrics.height() + nextCardLineGap + double(subtitle.size()) * subtitleMetrics.lineSpacing();
    // Title and subtitle are centred as one block, then top moves down line by line.
    double top = (height() - linesHeight) / 2;
    painter.setFont(nextTitleFont());
    painter.setPen(m_colors.title());
    painter.drawText(QRectF(nextCardTextLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    top += titleMetrics.height() + nextCardLineGap;
    painter.setFont(nextSubtitleFont());
    painter.setPen(m_colors.muted());
    for (const QString &line : subtitle) {
        painter.drawText(QRectF(nextCardTextLeft, top, textWidth, subtitleMetrics.lineSpacing()),
            Qt::AlignLeft | Qt::AlignVCenter, line);
        top += subtitleMetrics.lineSpacing();
    }
}
