#pragma once

#include <QDate>
#include <QString>

// The desktop engine's day key: like the local store's, but the year padded to four digits (0987-03-05).
QString desktopDayKey(const QDate &date);
