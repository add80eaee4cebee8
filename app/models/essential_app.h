#pragma once

#include "json.h"

#include <optional>
#include <QString>

// One app that stays usable while everything else is blocked (phone form).
struct EssentialApp
{
    QString packageName; // never empty
    QString name;

    // None unless the value is an object with a non-empty "packageName"; a missing, non-text or
    // empty "name" reads as the package name.
    static std::optional<EssentialApp> fromMap(const Json &value);

    bool sameAs(const EssentialApp &other) const { return packageName == other.packageName && name == other.name; }
};
