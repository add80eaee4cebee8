#pragma once

#include <QFont>
#include <QString>

// Local time of day of an epoch-milliseconds instant, in the clock format the system asks for.
QString deskClock(qint64 instant);
// Whole minutes as a short duration: "0m", "45m", "2h", "1h 05m".
QString deskMinutes(int minutes);
// The text face of the desk buttons at the given weight and size.
QFont deskButtonText(int weight, double size);
