#pragma once

#include "widgets/dialog_surface.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QTime>

class TimeField;

// Picks a time of day to the minute, in the 12-hour form of the program's texts ("7:05 PM"):
// hour, minute and AM/PM fields, typed or stepped with Up and Down.
class TimePickerDialog final : public DialogSurface
{
    Q_OBJECT

public:
    explicit TimePickerDialog(QTime initial, QWidget *parent = nullptr);

    // The chosen time, or none when cancelled or dismissed. An invalid start reads as midnight.
    static QCoro::Task<std::optional<QTime>> pick(QWidget *context, QTime initial);

    QTime time() const { return m_time; }
    TimeField *hourField() const { return m_hour; }
    TimeField *minuteField() const { return m_minute; }
    TimeField *meridiemField() const { return m_meridiem; }

private:
    void setTime(QTime time);
    void setHour12(int hour);
    void setPm(bool pm);
    void accept();

    QTime m_time;
    TimeField *m_hour;
    TimeField *m_minute;
    TimeField *m_meridiem;
};
