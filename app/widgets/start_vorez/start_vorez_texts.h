#pragma once

#include <QString>
#include <QStringList>

// The texts and numbers of the session start card that depend only on values.
namespace StartVorezTexts {

// "45m", "1h", "1h 30m".
QString chipLabel(int minutes);
// "Block 1 app for 25 min", "Block 3 apps for 1 h".
QString blockAppsLabel(int apps, int minutes);
QString blockAllLabel(int minutes);
// "1 app blocked" or "<n> apps blocked".
QString appsRowTitle(int apps);
// "<first>, <second> +<n - 2>" past two names, else the names joined by ", ".
QString appsRowSubtitle(const QStringList &names);
// "Phone and Camera", or "Phone, Camera" with the pay apps and the user's own.
QString phoneOnlySubtitle(int payApps, int allowed);
// Where the length picker opens: clamped to 5..480, then to the nearest multiple of 5.
int pickerStart(int minutes);

} // namespace StartVorezTexts
