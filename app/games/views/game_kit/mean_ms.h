#pragma once

#include <QList>

// The mean of a run's times in whole milliseconds (halves away from zero), or `fallback` when it
// has none.
int meanMs(const QList<int> &times, int fallback);
