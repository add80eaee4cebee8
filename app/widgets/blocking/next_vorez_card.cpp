#include "widgets/blocking/next_vorez_card.h"

#include "models/next_vorez_labels.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/blocking/limit_glyphs.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
constexpr double nextCardRadius = 18;
constexpr double nextCardTile = 44;
constexpr int nextCardPadding = 16;
} // namespace

NextVorezCard::NextVorezCard(
    const VorezController &controller, Colors colors, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_controller(controller)
    , m_colors(std::move(colors))
{
    setObjectName(u"next_vorez_card"_s);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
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
        m_subtitle = NextVorezLabels::dayLabel(next->start) + u' ' + VorezSchedule::formatTime(next->schedule.start)
            + u" \u2022 "_s + NextVorezLabels::relativeLabel(next->start) + u" \u2022 "_s
            + QString::number(next->schedule.durationMinutes()) + u" min"_s;
    } else {
        m_glyph = LimitGlyphs::alarm;
        m_title = u"Set a vorez alarm"_s;
        m_subtitle = service.schedules().isEmpty()
            ? u"Sessions that start by themselves, every day or on a date you pick."_s
            : u"All schedules are off. Tap to turn one on."_s;
    }
    setText(m_title);
    setAccessibleName(m_title + u". "_s + m_subtitle);
    update();
}

QSize NextVorezCard::sizeHint() const
{
    return {300, static_cast<int>(nextCardTile) + 2 * nextCardPadding};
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

    const double chevron = 20;
    const QRectF chevronBox(width() - nextCardPadding - chevron, 0, chevron, height());
    MaterialIcons::paint(painter, chevronBox, MaterialIcons::chevronRight, chevron, m_colors.muted());

    const double textLeft = tile.right() + 14;
    const double textWidth = qMax(0.0, chevronBox.left() - 8 - textLeft);
    const QFont titleFont = Fonts::text(15, 700);
    const QFont subtitleFont = Fonts::text(12.5);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const double linesHeight = titleMetrics.height() + 3 + subtitleMetrics.height();
    const double top = (height() - linesHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(m_colors.title());
    painter.drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont);
    painter.setPen(m_colors.muted());
    painter.drawText(QRectF(textLeft, top + titleMetrics.height() + 3, textWidth, subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));
}
