#pragma once

#include <optional>
#include <QString>

// One gated program as "setGateApps" gives it.
struct DesktopGateApp
{
    QString packageName; // lower-case, not empty
    std::optional<int> dailyOpenLimit; // 1 to 100
    std::optional<int> dailyMinutesLimit; // 1 to 1440

    bool operator==(const DesktopGateApp &) const = default;
};
