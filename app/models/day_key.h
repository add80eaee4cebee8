#pragma once

#include <optional>
#include <QDate>
#include <QString>

// The local store's day key: the year in plain decimal, month and day in two digits (2025-03-07).
// Keys of one era compare as text in date order.
QString dayKey(const QDate &date);
// The date a day key names; none for text of another shape or a day that does not exist.
std::optional<QDate> parseDayKey(const QString &key);
