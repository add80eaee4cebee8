#pragma once

#include <QString>

// The block screen's quote of the moment: one table of short lines that nudge towards a small
// first step. Consecutive minutes step `step` entries apart, so each entry shows once in every run
// of `count` minutes, and everyone sees the same line in the same minute.
namespace BlockQuotes {
inline constexpr int count = 1025;
inline constexpr int step = 7919;

// Entry 0..count-1; empty outside the table.
QString at(int index);
// The entry of the minute holding this instant, for instants before the epoch too.
int indexAt(qint64 epochMs);
} // namespace BlockQuotes
