/*
 * Lays out and fills one schedule's card. The constructor builds the labels and places them beside
 * the switch and menu that come from the base class; setSchedule then writes every text and colour
 * that depends on the schedule and can be called again at any time. The frame is painted from the
 * stored schedule, so it follows the enabled state as well.
 */
#include "screens/schedule/phone_schedule_card.h"

#include "data/schedule_icons.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "screens/schedule/phone_schedule_rules.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/schedule_row/schedule_row_area.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb phoneCardAccent = Accent::indigo;
constexpr char16_t phoneCardMoreHoriz = 0xe5d3;

// A text line of the card. Plain text keeps markup characters in a schedule's name as typed, and
// letting the mouse through leaves clicks to the area beneath.
QLabel *phoneCardLine(double size, int weight)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::text(size, weight));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void phoneCardColor(QLabel *label, const QColor &color)
{
    // Inside a button a label would take the button's text role and miss this colour.
    label->setForegroundRole(QPalette::WindowText);
    // Changes one role in a copy of the label's palette, so its other colours stay as they are.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

PhoneScheduleCard::PhoneScheduleCard(const Actions &actions, QWidget *parent)
    : ScheduleRow(actions, phoneCardMoreHoriz, parent)
    , m_icon(new QLabel)
    , m_time(phoneCardLine(20, 800))
    , m_phoneOnly(new QLabel(QString(QChar(MaterialIcons::phone))))
    , m_name(phoneCardLine(14, 500))
    , m_statusLine(phoneCardLine(12, 500))
{
    setObjectName(u"phone_schedule_card"_s);
    m_statusLine->setObjectName(u"phone_schedule_status"_s);
    m_icon->setFixedSize(44, 44);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setFont(Fonts::icons(22));
    m_phoneOnly->setFont(Fonts::icons(16));
    // The badge, unlike the text lines, still receives the mouse, which its tooltip needs.
    m_phoneOnly->setToolTip(u"Blocks all apps"_s);
    phoneCardColor(m_phoneOnly, QColor::fromRgba(Accent::green));
    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(6);
    timeRow->addWidget(m_time);
    timeRow->addWidget(m_phoneOnly);
    // Takes up the spare width, so the badge stays right beside the time.
    timeRow->addStretch(1);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addLayout(timeRow);
    lines->addWidget(m_name);
    lines->addWidget(m_statusLine);
    m_main->setContent(m_icon, lines);
    m_menu->setObjectName(u"phone_schedule_menu"_s);
    // The track takes the card's accent; a disabled schedule's switch is off, so its track is grey.
    m_switch->setOnTrackColor(QColor::fromRgba(phoneCardAccent));
    auto *controls = new QVBoxLayout;
    controls->addWidget(m_switch);
    controls->addWidget(m_menu, 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 12, 14);
    // The main area gets all spare width, which keeps the switch and menu at the right edge.
    row->addWidget(m_main, 1);
    row->addLayout(controls);
}

void PhoneScheduleCard::setSchedule(const VorezSchedule &schedule, const QDateTime &now)
{
    m_schedule = schedule;
    // Worked out for the given moment only: a relative time in the text doesn't move on until the
    // next call.
    m_status = PhoneScheduleRules::status(schedule, now);
    const QColor accent = schedule.isEnabled ? QColor::fromRgba(phoneCardAccent) : Desk::mutedText();
    m_icon->setText(QString(ScheduleIcons::of(schedule.iconKey)));
    QColor tint = accent;
    tint.setAlphaF(0.12F);
    // The name must carry the alpha, as the plain form would drop it and fill the square with the
    // solid accent. The sheet sets no text colour; the icon's colour comes through the palette.
    m_icon->setStyleSheet(u"background: %1; border-radius: 12px;"_s.arg(tint.name(QColor::HexArgb)));
    phoneCardColor(m_icon, accent);
    m_time->setText(schedule.timeRangeLabel());
    phoneCardColor(m_time, schedule.isEnabled ? Desk::text() : Desk::mutedText());
    m_phoneOnly->setObjectName(u"schedule_phone_only_badge_"_s + schedule.id);
    m_phoneOnly->setVisible(schedule.phoneOnly);
    m_name->setText(schedule.name + u" \u2022 "_s + schedule.daysLabel());
    m_statusLine->setText(m_status.text);
    // Green while running, amber for a warning, and muted for everything else, such as an upcoming
    // or switched-off schedule.
    phoneCardColor(m_statusLine,
        m_status.tone == ScheduleTileStatus::Tone::running       ? QColor::fromRgba(Accent::green)
            : m_status.tone == ScheduleTileStatus::Tone::warning ? QColor::fromRgba(Accent::amber)
                                                                 : Desk::mutedText());
    m_switch->setChecked(schedule.isEnabled);
    m_switch->setAccessibleName(DeskScheduleTexts::nameOf(schedule));
    // The border depends on the enabled state and is drawn by the card itself, so changing the
    // labels alone wouldn't renew it.
    update();
}

void PhoneScheduleCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = QColor::fromRgba(phoneCardAccent);
    border.setAlphaF(0.35F);
    painter.setPen(QPen(m_schedule.isEnabled ? border : Desk::hairline(), 1));
    painter.setBrush(Desk::surface());
    // Half a pixel inwards, the one pixel wide border lies wholly inside the card and isn't
    // clipped at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}
