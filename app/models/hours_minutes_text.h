#pragma once

#include <QString>

// Minutes as "45m", "1h" or "1h 15m": the short length text of the session sheets and the
// rules. Not the desk's "1h 05m" nor the budget's "1 h 15 min".
QString hoursMinutesText(int minutes);
