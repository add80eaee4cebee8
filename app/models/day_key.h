#pragma once

#include <QDate>
#include <QString>

// The local store's day key: the year in plain decimal, month and day in two digits (2025-03-07).
// Keys of one era compare as text in date order.
QString dayKey(const QDate &date);
