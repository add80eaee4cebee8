/*
 * Paints one agenda entry by hand on a button, so clicks and keyboard focus come from
 * QAbstractButton. setOccurrence() stores the schedule, start and hue, and each paint derives the
 * on state, times and badge from them, so a row can be given another occurrence at any time.
 */
#include "desktop/schedule/schedule_agenda_row.h"

#include "desktop/schedule/desk_schedule_texts.h"
#include "ui/app_colors.h"
#include "widgets/button_text.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"

#include <QPainter>

using namespace Qt::StringLiterals;

ScheduleAgendaRow::ScheduleAgendaRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(u"schedule_agenda_row"_s);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
}

void ScheduleAgendaRow::setOccurrence(const VorezSchedule &schedule, const QDateTime &start, const DeskScheduleHue &hue)
{
    m_schedule = schedule;
    m_start = start;
    m_hue = hue;
    setLiteralText(this, DeskScheduleTexts::nameOf(schedule));
    setAccessibleName(DeskScheduleTexts::occurrenceLabel(schedule, start));
    update();
}

bool ScheduleAgendaRow::on() const
{
    // The skip is tested for this row's start, so one skipped occurrence is greyed while other
    // rows of the same schedule keep their colour.
    return m_schedule.isEnabled && !m_schedule.isSkipped(m_start);
}

QString ScheduleAgendaRow::times() const
{
    return m_schedule.timeRangeLabel() + (m_schedule.crossesMidnight() ? u" (next day)"_s : QString());
}

QString ScheduleAgendaRow::badge() const
{
    // Skipped is tested first, so an occurrence that is skipped on a disabled schedule reads
    // "Skipped", not "Off".
    if (m_schedule.isSkipped(m_start))
        return u"Skipped"_s;
    return m_schedule.isEnabled ? QString() : u"Off"_s;
}

QSize ScheduleAgendaRow::sizeHint() const
{
    return {300, 48};
}

void ScheduleAgendaRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::controlFill());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    const QColor bar = on() ? m_hue.strong() : AppColors::pick(0xFF334155, 0xFFCBD5E1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawRoundedRect(QRectF(8, (height() - 30) / 2.0, 4, 30), 2, 2);

    const QString label = badge();
    const QFont badgeFont = deskButtonText(600, 11);
    // The 16 extra pixels are 8 of padding on each side of the label; 0 stands for no badge and
    // also suppresses the pill below.
    const int badgeWidth = label.isEmpty() ? 0 : QFontMetrics(badgeFont).horizontalAdvance(label) + 16;
    // Keeps the text clear of the bar and the pill. A label 44 wide gives a badge of 60: the text
    // ends 72 from the right edge and the pill starts at 68, leaving a gap of 4. Without a badge
    // the right margin is 12.
    const QRect text = rect().adjusted(22, 4, -(badgeWidth + 12), -4);
    const QFont nameFont = deskButtonText(600, 14);
    painter.setFont(nameFont);
    painter.setPen(on() ? Desk::text() : Desk::mutedText());
    const QFontMetrics nameMetrics(nameFont);
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignTop, nameMetrics.elidedText(this->text(), Qt::ElideRight, text.width()));
    painter.setFont(deskButtonText(400, 12));
    painter.setPen(Desk::mutedText());
    // The times line starts 2 pixels below the name's line height, so it moves with the font.
    painter.drawText(text.adjusted(0, nameMetrics.height() + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, times());
    if (badgeWidth > 0) {
        const QRectF pill(width() - badgeWidth - 8, (height() - 22) / 2.0, badgeWidth, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::sunkenFill());
        painter.drawRoundedRect(pill, 11, 11);
        painter.setFont(badgeFont);
        painter.setPen(Desk::mutedText());
        painter.drawText(pill, Qt::AlignCenter, label);
    }
}
