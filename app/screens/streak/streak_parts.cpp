/*
 * Holds the colours and the small painted widgets of the streak views. Some colours are fixed,
 * others are asked from AppColors at each call. The widgets draw their shapes from stored values,
 * and the setters of the icon disc and the day cell store new ones and ask for a repaint. The day
 * cell is told which day is today and works out its look while painting.
 */
#include "screens/streak/streak_parts.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QPainter>

namespace StreakTone {

QColor amber()
{
    return QColor::fromRgba(0xFFF59E0B);
}
QColor amberText()
{
    // Amber as text goes through AppColors::ink, unlike the fixed amber for fills, so the two may
    // differ.
    return AppColors::ink(0xFFF59E0B);
}
QColor blue()
{
    return QColor::fromRgba(0xFF0066FF);
}
QColor green()
{
    return QColor::fromRgba(0xFF10B981);
}
QColor grey()
{
    return QColor::fromRgba(0xFF64748B);
}
QColor card()
{
    // Picked at each call and not stored, so a repaint gets the colour that holds at that moment.
    return AppColors::pick(0xFF0F172A, 0xFFFFFFFF);
}
QColor border()
{
    return AppColors::pick(0xFF1E293B, 0xFFE2E8F0);
}

} // namespace StreakTone

namespace {

// Takes the colour by value, so the caller's colour keeps its own alpha.
QColor streakWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

StreakIconDisc::StreakIconDisc(int side, double iconSize, bool round, QWidget *parent)
    : QWidget(parent)
    , m_iconSize(iconSize)
    , m_round(round)
{
    setFixedSize(side, side);
}

// Takes icon and colours together, so one repaint shows them all and no mix of old and new
// appears.
void StreakIconDisc::setIcon(char16_t icon, const QColor &color, const QColor &fill)
{
    m_icon = icon;
    m_color = color;
    m_fill = fill;
    update();
}

void StreakIconDisc::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    if (m_round)
        painter.drawEllipse(QRectF(rect()));
    else
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    MaterialIcons::paint(painter, QRectF(rect()), m_icon, m_iconSize, m_color);
}

StreakTimeLeftChip::StreakTimeLeftChip(QWidget *parent)
    : QWidget(parent)
    , m_text(new DeskTextLabel(QString(), Fonts::text(13, 700), &StreakTone::amberText))
{
    setObjectName(QStringLiteral("streak_time_left_chip"));
    // Keeps the chip at the size its content asks for, so a layout doesn't stretch its background.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(4);
    auto *clock = new IconView(MaterialIcons::schedule, 14, StreakTone::amber());
    clock->setObjectName(QStringLiteral("streak_time_left_icon"));
    row->addWidget(clock);
    m_text->setObjectName(QStringLiteral("streak_time_left"));
    m_text->setWordWrap(false);
    row->addWidget(m_text);
}

void StreakTimeLeftChip::setText(const QString &text)
{
    m_text->setText(text);
}

// Paints just the tinted background; Qt draws the child icon and label on top afterwards.
void StreakTimeLeftChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(streakWithAlpha(StreakTone::amber(), 0.15));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

StreakLegendMark::StreakLegendMark(bool filled, QWidget *parent)
    : QWidget(parent)
    , m_filled(filled)
{
    setFixedSize(10, 10);
}

void StreakLegendMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(StreakTone::amber());
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    } else {
        painter.setPen(QPen(StreakTone::amber(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half of the 1.5-pixel pen, so the outline covers the same 10 by 10 pixels
        // as the filled mark.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    }
}

StreakDayCell::StreakDayCell(Look look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    setFixedHeight(38);
    // The week look needs a square cell, or its ellipse would not be a circle. The other look
    // fixes the height alone and takes its width from the layout.
    if (look == Look::weekCircle)
        setFixedWidth(38);
    // The colours are read while painting, so a repaint is enough to follow a change. qOverload
    // picks the update() without arguments.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void StreakDayCell::setDay(const QDate &day, const QDate &today, bool active)
{
    m_day = day;
    m_today = today;
    m_active = active;
    update();
}

void StreakDayCell::paintEvent(QPaintEvent *)
{
    // A cell without a valid date keeps its place in the layout and paints nothing.
    if (!m_day.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool today = m_day == m_today;
    const bool future = m_day > m_today;
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Active is tested before today, so an active today shows the flame and no ring. This look has
    // no number, hence the return before the text is drawn.
    if (m_look == Look::weekCircle) {
        if (m_active) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(StreakTone::amber());
            painter.drawEllipse(box);
            MaterialIcons::paint(painter, box, MaterialIcons::localFireDepartment, 18, QColor::fromRgba(0xFF111827));
        } else if (today) {
            painter.setPen(QPen(StreakTone::amber(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            painter.setPen(QPen(StreakTone::border(), 1));
            // A coming day is an empty ring; a past day without activity is filled with the card
            // colour.
            painter.setBrush(future ? QColor(Qt::transparent) : StreakTone::card());
            painter.drawEllipse(box);
        }
        return;
    }
    // The defaults for the number; the branches below change them where a day should stand out or
    // fade.
    QColor number = Desk::mutedText();
    QFont font = Fonts::text(13);
    if (m_active) {
        if (today) {
            // The ring's pen reaches 1.75 pixels into the box and the fill below starts 3 pixels
            // in, which leaves a gap of 1.25 between them. It sets an active today apart from
            // other active days.
            painter.setPen(QPen(StreakTone::amber(), 3.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 10, 10);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(StreakTone::amber());
        // On other days the fill takes the whole box, as there is no ring to leave room for.
        painter.drawRoundedRect(today ? box.adjusted(3, 3, -3, -3) : box, 10, 10);
        number = QColor::fromRgba(0xFF111827);
        font = Fonts::text(13, 700);
    } else if (today) {
        painter.setPen(QPen(StreakTone::amber(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 10, 10);
        number = Desk::text();
        font = Fonts::text(13, 700);
    } else if (future) {
        // Coming days get a paler number and no background, while past days without activity get a
        // faint tile in the next branch.
        number = streakWithAlpha(Desk::mutedText(), 0.45);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(0.04));
        painter.drawRoundedRect(box, 10, 10);
    }
    painter.setFont(font);
    painter.setPen(number);
    // Shared by all branches of this look, so it comes last and the number lies on top of the
    // fills.
    painter.drawText(box, Qt::AlignCenter, QString::number(m_day.day()));
}
