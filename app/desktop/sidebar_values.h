#pragma once

#include <optional>
#include <QString>

// What the desktop sidebar shows, read from the application state at each refresh.
struct SidebarValues
{
    int selectedIndex = 0;
    // Time left of an effectively active session; none otherwise.
    std::optional<qint64> sessionRemainingMs;
    std::optional<QString> userName;
    int streakDays = 0;
    qint64 xp = 0;

    bool operator==(const SidebarValues &) const = default;
};
