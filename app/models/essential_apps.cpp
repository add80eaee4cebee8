/*
 * Reads the essential-app report from JSON and compares two such reports. Reading collects the
 * listed packages first, then the phone, camera and payment apps, and finally folds the package
 * names of those apps into the set. Whoever checks one package therefore needs to look only at the
 * set.
 */
#include "models/essential_apps.h"

namespace {

bool sameApp(const std::optional<EssentialApp> &a, const std::optional<EssentialApp> &b)
{
    // Two absent apps count as equal and one absent app as a difference; past this point both hold
    // a value, so both can be dereferenced.
    if (!a || !b)
        return !a && !b;
    return a->sameAs(*b);
}

} // namespace

EssentialApps EssentialApps::fromMap(const Json &map)
{
    EssentialApps apps;
    if (!map.is_object())
        return apps;
    for (const QString &package : json::readStringList(map, "packages")) {
        if (!package.isEmpty())
            apps.packages.insert(package);
    }
    const auto appAt = [&map](std::string_view key) {
        const Json *value = json::member(map, key);
        return value ? EssentialApp::fromMap(*value) : std::nullopt;
    };
    apps.phone = appAt("phone");
    apps.camera = appAt("camera");
    if (const Json *payments = json::member(map, "payments"); payments && payments->is_array()) {
        for (const Json &entry : *payments) {
            if (std::optional<EssentialApp> app = EssentialApp::fromMap(entry))
                apps.payments.append(*app);
        }
    }
    // The report may name an app without listing its package; a package already in the set is not
    // added twice.
    for (const std::optional<EssentialApp> &app : {apps.phone, apps.camera}) {
        if (app)
            apps.packages.insert(app->packageName);
    }
    for (const EssentialApp &app : std::as_const(apps.payments))
        apps.packages.insert(app.packageName);
    return apps;
}

bool EssentialApps::sameAs(const EssentialApps &other) const
{
    if (!sameApp(phone, other.phone) || !sameApp(camera, other.camera) || payments.size() != other.payments.size())
        return false;
    // The sizes are equal here, so the index fits both lists. The same payment apps in another
    // order count as a change.
    for (qsizetype i = 0; i < payments.size(); ++i) {
        if (!payments.at(i).sameAs(other.payments.at(i)))
            return false;
    }
    return packages == other.packages;
}
