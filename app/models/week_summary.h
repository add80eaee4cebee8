#pragma once

#include "models/cognitive_game_result.h"
#include "models/progress_stats.h"

#include <array>
#include <QList>
#include <QString>
#include <utility>

// The current local week (from Monday 00:00) for the progress views, beside the same span of last
// week. Day bounds are calendar midnights, so a daylight-saving change moves no minutes.
struct WeekSummary
{
    std::array<int, 7> minutesByDay{}; // Monday first; days after today 0
    int todayIndex = 0; // 0 = Monday
    int minutesThisWeek = 0;
    int minutesLastWeekSoFar = 0; // last week's Monday up to the end of its weekday of today
    int sessionsThisWeek = 0;
    int gamesThisWeek = 0;
    int blockedThisWeek = 0;
    int blockedLastWeekSoFar = 0;
    QList<std::pair<QString, int>> topDistractions; // at most 3, highest first

    // For the week of the clock's now.
    static WeekSummary from(const QList<CognitiveGameResult> &results, const ProgressStats &stats);
};
