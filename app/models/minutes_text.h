#pragma once

#include <QString>

// A whole number of minutes as "45m", "2h" or "1h 5m".
QString formatMinutes(qint64 minutes);
