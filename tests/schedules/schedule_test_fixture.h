#pragma once

#include "local_time_zone.h"
#include "models/vorez_schedule.h"
#include "test_environment.h"

#include <optional>

// Schedule tests run in Europe/Berlin, whose clock changes on 2025-03-30 (02:00 -> 03:00) and
// 2025-10-26 (03:00 -> 02:00).
class ScheduleTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        m_zone.emplace("Europe/Berlin");
        clock->set(at(2025, 3, 3, 9, 0)); // a Monday
    }
    void TearDown() override
    {
        m_zone.reset();
        TestEnvironment::TearDown();
    }

    static QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
    }

    static VorezSchedule schedule(QTime start, QTime end, ScheduleRepeat repeat)
    {
        VorezSchedule made;
        made.id = QStringLiteral("s1");
        made.name = QStringLiteral("Focus");
        made.start = start;
        made.end = end;
        made.repeat = repeat;
        return made;
    }

    // Local text with its offset, "none" when absent: tells the two 02:30s of an autumn night apart.
    static QString text(const std::optional<QDateTime> &when)
    {
        return when ? when->toOffsetFromUtc(when->offsetFromUtc()).toString(Qt::ISODate) : QStringLiteral("none");
    }

private:
    std::optional<LocalTimeZone> m_zone;
};
