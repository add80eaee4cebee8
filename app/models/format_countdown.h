#pragma once

#include <QString>

// Countdown text of a whole, non-negative number of seconds: "mm:ss" below an hour, else
// "h:mm:ss" with the hours unpadded and no day part (86400 gives 24:00:00).
QString formatCountdown(qint64 seconds);
