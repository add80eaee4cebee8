#pragma once

#include <QString>

// One entry of a Schulte tap sequence.
struct SchulteItem
{
    QString label;
    // Drawn in red (the counting-down half of the two-colour mode).
    bool red;

    bool operator==(const SchulteItem &) const = default;
};
