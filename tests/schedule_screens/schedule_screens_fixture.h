/*
 * Gives tests a fixed Berlin time without building a page or a controller. The zone is held from
 * SetUp to TearDown, and at() and window() make local times that are read in it, so they belong
 * inside a running test.
 */
#pragma once

#include "local_time_zone.h"
#include "models/vorez_schedule.h"
#include "test_environment.h"

#include <optional>

// Berlin, whose clock goes forward on 2025-03-30 and back on 2025-10-26; Monday 3 March 2025
// 08:15 as the present.
class ScheduleScreensTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        m_zone.emplace("Europe/Berlin");
        // Set after the zone, since at() means local time.
        clock->set(at(2025, 3, 3, 8, 15));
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

    // The id doubles as the name, and createdAt is the same fixed moment for each result, so
    // windows differ only in what the caller passes.
    static VorezSchedule window(
        const QString &id, QTime start, QTime end, ScheduleRepeat repeat = ScheduleRepeat::daily)
    {
        VorezSchedule made;
        made.id = id;
        made.name = id;
        made.start = start;
        made.end = end;
        made.repeat = repeat;
        made.createdAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
        return made;
    }

private:
    std::optional<LocalTimeZone> m_zone;
};
