#pragma once

#include "json.h"
#include "models/cognitive_game_result.h"
#include "models/progress_stats.h"

#include <array>
#include <optional>
#include <QDate>
#include <QList>
#include <QSet>

// What the progress views show, derived from the totals on every read. Days are calendar days of
// the local time zone, so a day that daylight saving shortens or lengthens is still one day.
namespace progress_statistics {

// Completed records that started at or after the start of `today`.
int minutesToday(const QList<SessionRecord> &history, const QDate &today);
int sessionsToday(const QList<SessionRecord> &history, const QDate &today);

// Oldest first, today last; raised to the back end's "dailyMinutes" when it holds exactly seven.
std::array<int, 7> minutesLast7Days(
    const QList<SessionRecord> &history, const QDate &today, const std::optional<Json> &weeklyProgress);
// The two halves of minutesLast7Days, for views that keep the walk over the history and take the
// back end's days afresh.
std::array<int, 7> historyMinutesLast7Days(const QList<SessionRecord> &history, const QDate &today);
std::array<int, 7> raisedToServerDays(std::array<int, 7> minutes, const std::optional<Json> &weeklyProgress);

// Dates of completed sessions, of brain-training results and of the stored active-day keys.
QSet<QDate> activeDays(const ProgressStats &stats, const QList<CognitiveGameResult> &results);

// The back end's streak; while it is 0, 1 on a day with activity.
int displayStreakDays(int streakDays, bool activeToday);
// The longest run of consecutive dates, never below the displayed streak.
int bestStreakDays(const QSet<QDate> &days, int displayStreak);
// Monday to Sunday of the week of `today`.
std::array<bool, 7> weekActivity(const QSet<QDate> &days, const QDate &today);

} // namespace progress_statistics
