#pragma once

#include "models/vorez_activity_type.h"

#include <QString>
#include <QStringList>

struct AppInfo;

// The rules of the phone form's session setup pages that depend only on values.
namespace SessionSetupTexts {

// The category chips of the app selection, in their order; the first shows every app.
const QStringList &categoryChips();
// Whether the app shows under the search text (name or package, any letter case) and the chip
// (tested on the category as stored, letter case included).
bool showsApp(const AppInfo &app, const QString &search, const QString &chip);
// "1 app selected", else "<n> apps selected".
QString selectedCountText(int count);

// "45 minutes", "1 hour", "2 hours", "1 hour 30 min", "2 hour 30 min".
QString formatDuration(int minutes);
// The six learning goals of the confirmation, in their order.
const QStringList &goals();
// The stored track when it is one of the goals, else "General Deep Work".
QString goalFor(const QString &track);
VorezActivityType activityFor(const QString &goal);

} // namespace SessionSetupTexts
