/*
 * Builds an entry from a JSON object, requiring a package name and showing it when the name is
 * empty.
 */
#include "models/essential_app.h"

std::optional<EssentialApp> EssentialApp::fromMap(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const QString packageName = json::readString(value, "packageName");
    if (packageName.isEmpty())
        return std::nullopt;
    const QString name = json::readString(value, "name");
    return EssentialApp{packageName, name.isEmpty() ? packageName : name};
}
