/*
 * Shows one day's heading by copying a kept pixmap. setDay stores the date and drops the pixmap,
 * the next paintEvent has draw() rebuild it, and later paints only copy it. The pixmap also counts
 * as stale once its size, pixel ratio or theme differs from the widget's, so those changes need no
 * call to setDay.
 */
#include "desktop/schedule/schedule_day_header.h"

#include "desktop/schedule/desk_schedule_texts.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"

#include <QPainter>

ScheduleDayHeader::ScheduleDayHeader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("schedule_day_header"));
}

void ScheduleDayHeader::setDay(const QDate &date, bool today)
{
    if (m_date == date && m_today == today)
        return;
    m_date = date;
    m_today = today;
    setAccessibleName(DeskScheduleTexts::dayLabel(date, today));
    // A null pixmap marks the text as stale; the other checks in paintEvent compare neither date
    // nor today flag and would keep the old day on screen.
    m_drawn = QPixmap();
    update();
}

void ScheduleDayHeader::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const bool dark = AppColors::isDark();
    // The pixmap is measured in device pixels: a widget of 100 by 40 at ratio 1.5 needs 150 by 60.
    if (m_drawn.isNull() || m_drawn.size() != size() * ratio || m_drawn.devicePixelRatio() != ratio
        || m_drawnDark != dark) {
        m_drawn = QPixmap(size() * ratio);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        m_drawnDark = dark;
        QPainter painter(&m_drawn);
        draw(painter);
    }
    QPainter(this).drawPixmap(0, 0, m_drawn);
}

void ScheduleDayHeader::draw(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_today) {
        QColor tint = QColor::fromRgba(0xFF0066FF);
        tint.setAlphaF(AppColors::isDark() ? 0.16F : 0.10F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    // At height 48 the weekday's box runs from 4 to 26 and the number's from 24 to 46.
    const QRect top(0, 4, width(), height() / 2 - 2);
    const QRect bottom(0, height() / 2, width(), height() / 2 - 2);
    painter.setFont(deskButtonText(m_today ? 600 : 500, 12));
    painter.setPen(m_today ? AppColors::pick(0xFF60A5FA, 0xFF0047D4) : Desk::mutedText());
    painter.drawText(top, Qt::AlignCenter, DeskScheduleTexts::shortWeekday(m_date));
    painter.setFont(deskButtonText(600, 15));
    painter.setPen(m_today ? AppColors::pick(0xFF60A5FA, 0xFF0047D4) : Desk::text());
    painter.drawText(bottom, Qt::AlignCenter, QString::number(m_date.day()));
}
