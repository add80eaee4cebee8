#pragma once

#include <QDate>
#include <QString>

// The desktop engine's day key: like the local store's, but the year padded to four digits (0987-03-05).
QString desktopDayKey(const QDate &date);

// The minutes of the longest day, the one the clocks go back on: no stored count of a day's use
// or extra time goes past it.
constexpr int longestDayMinutes = 25 * 60;
