#pragma once

#include <optional>
#include <QString>

// The texts the desktop sidebar shows, from plain values.
namespace SidebarText {

// "Ctrl" and the entry's position counted from 1.
QString keyHint(int pageIndex);
// The hint as assistive tools speak it: "Ctrl+1".
QString spokenKeyHint(int pageIndex);
// The user's name without surrounding blanks, or "You".
QString displayName(const std::optional<QString> &name);
// "1 day" or "<n> days", then " · " and the XP balance.
QString streakLine(int streakDays, qint64 xp);
// The running session's countdown, whole seconds rounded up; none without time left.
std::optional<QString> countdown(std::optional<qint64> remainingMs);

} // namespace SidebarText
