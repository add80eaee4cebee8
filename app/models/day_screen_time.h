#pragma once

#include <QString>

// One day of counted screen time, as the blocking service's history gives it.
struct DayScreenTime
{
    QString day; // day key
    int minutes = 0;
};
