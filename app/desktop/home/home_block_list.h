#pragma once

#include "models/app_info.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which programs the Home page's block list shows, read from the controller's program list.
namespace HomeBlockList {

inline constexpr int gridLimit = 11;

// The programs carrying the blocked mark, in list order.
QList<AppInfo> picked(const QList<AppInfo> &apps);
// Unmarked programs of the distracting categories, in list order.
QList<AppInfo> suggestions(const QList<AppInfo> &apps);
// The user's websites to block: the extension bridge's list on the desktop, none in the phone form.
QStringList sites();
// The picked programs, then the suggestions, at most gridLimit.
QList<AppInfo> gridContent(const QList<AppInfo> &apps);
// The picker's rows for a search text: matches by name or package name, marked first, then the
// known distracting programs, then by lower-case name.
QList<AppInfo> pickerRows(const QList<AppInfo> &apps, const QString &search);

} // namespace HomeBlockList
