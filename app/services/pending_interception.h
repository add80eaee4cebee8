#pragma once

#include <optional>
#include <QString>

// A blocked launch the platform kept for the app to pick up.
struct PendingInterception
{
    std::optional<QString> packageName;
    std::optional<QString> appName;
    std::optional<QString> navigateTo;

    bool operator==(const PendingInterception &) const = default;
};
