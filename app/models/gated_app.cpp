/*
 * Converts a gated program between its JSON record and the struct. Names are read strictly, while
 * a limit outside its range is dropped without rejecting the record. Writing puts out all four
 * keys.
 */
#include "models/gated_app.h"

#include "models/record_format_error.h"
#include "models/record_json.h"

namespace {

constexpr std::string_view gatedAppRecord = "GatedApp";

} // namespace

GatedApp GatedApp::fromJson(const Json &object)
{
    if (!object.is_object())
        throw RecordFormatError(QStringLiteral("GatedApp: not an object"));
    GatedApp app;
    // A missing name becomes an empty text, so callers can get a GatedApp without a package name.
    app.packageName = record::strictOptString(object, "packageName", gatedAppRecord).value_or(QString());
    app.appName = record::strictOptString(object, "appName", gatedAppRecord).value_or(QString());
    const std::optional<int> opens = record::readTruncatedInt(object, "dailyOpenLimit");
    // Zero and negative limits mean no limit, not a program that may never be opened.
    if (opens && *opens > 0)
        app.dailyOpenLimit = opens;
    const std::optional<int> minutes = record::readTruncatedInt(object, "dailyMinutesLimit");
    // 1440 minutes, a full day, is still kept; 1441 reads as no limit.
    if (minutes && *minutes > 0 && *minutes <= maxMinutesLimit)
        app.dailyMinutesLimit = minutes;
    return app;
}

Json GatedApp::toJson() const
{
    Json out = Json::object();
    out["packageName"] = json::str(packageName);
    out["appName"] = json::str(appName);
    out["dailyOpenLimit"] = record::valueOrNull(dailyOpenLimit);
    out["dailyMinutesLimit"] = record::valueOrNull(dailyMinutesLimit);
    return out;
}
