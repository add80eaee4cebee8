#pragma once

#include "models/quick_start_settings.h"

#include <array>
#include <QString>

// The texts of the Home page that follow from the state it shows.
namespace HomeTexts {

// The four length choices before "Custom", in minutes.
inline constexpr std::array<int, 4> presetLengths{25, 50, 60, 120};

// "Block 2 programs and 1 site for 25 min", or "Pick a program or website to block".
QString startButtonLabel(int programs, int sites, int minutes);
// "1-day streak", "0-day streak", "12-day streak".
QString streakLabel(int days);
// "3 picked" or "None picked".
QString pickedLabel(int count);
// The activity's name; a learning session shows its topic ("AI Learning" without one).
QString activityLabel(const QuickStartSettings &settings);
// The fifth length choice: "Custom" for a preset length, else "Custom · " and the length.
QString customChoiceLabel(int minutes);
bool isPresetLength(int minutes);
// Where the custom-length slider starts: the minutes within 5..480, to the nearest 5.
int customLengthStart(int minutes);
// "Most blocked: Name (3)".
QString mostBlockedLine(const QString &name, int count);

} // namespace HomeTexts
