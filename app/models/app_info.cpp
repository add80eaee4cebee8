/*
 * Turns app records into JSON and back, and supplies the default list of apps. toJson() writes the
 * same seven fields that fromJson() reads. defaultApps() chooses by platform: a desktop system
 * gets the list from DesktopPrograms, and otherwise the phone table in this file is used, whose
 * entries carry Android package names.
 */
#include "models/app_info.h"

#include "models/record_json.h"
#include "platform/desktop/desktop_programs.h"
#include "platform/platform_caps.h"

namespace {

constexpr std::string_view appInfoRecord = "AppInfo";

QList<AppInfo> phoneDefaultApps()
{
    // The table holds plain UTF-16 pointers so that it can be constexpr; the QString copies are
    // made when the list is built below. The system and blocked flags are not set there and keep
    // AppInfo's defaults.
    struct Row
    {
        const char16_t *id;
        const char16_t *name;
        const char16_t *packageName;
        const char16_t *category;
        const char16_t *emoji;
    };
    static constexpr Row rows[] = {
        {u"instagram", u"Instagram", u"com.instagram.android", u"Social Media", u"📸"},
        {u"youtube", u"YouTube", u"com.google.android.youtube", u"Video & Entertainment", u"▶️"},
        {u"tiktok", u"TikTok", u"com.zhiliaoapp.musically", u"Social Media", u"🎵"},
        {u"reddit", u"Reddit", u"com.reddit.frontpage", u"Social Media", u"🤖"},
        {u"twitter", u"X (Twitter)", u"com.twitter.android", u"Social Media", u"🐦"},
        {u"facebook", u"Facebook", u"com.facebook.katana", u"Social Media", u"📘"},
        {u"snapchat", u"Snapchat", u"com.snapchat.android", u"Social Media", u"👻"},
        {u"netflix", u"Netflix", u"com.netflix.mediaclient", u"Video & Entertainment", u"🎬"},
        {u"pubg", u"PUBG Mobile / Games", u"com.tencent.ig", u"Gaming", u"🎮"},
        {u"clash", u"Clash of Clans", u"com.supercell.clashofclans", u"Gaming", u"⚔️"},
        {u"amazon", u"Amazon Shopping", u"com.amazon.mShop.android.shopping", u"Shopping", u"🛍️"},
        {u"inshorts", u"Inshorts News", u"com.nis.app", u"News", u"📰"},
    };
    QList<AppInfo> apps;
    for (const Row &row : rows) {
        apps.append(AppInfo{
            .id = QString::fromUtf16(row.id),
            .name = QString::fromUtf16(row.name),
            .packageName = QString::fromUtf16(row.packageName),
            .category = QString::fromUtf16(row.category),
            .iconEmoji = QString::fromUtf16(row.emoji),
        });
    }
    return apps;
}

} // namespace

// The four fields that identify an app are required, while the emoji and the two flags are
// optional.
AppInfo AppInfo::fromJson(const Json &object)
{
    AppInfo app;
    app.id = record::requireString(object, "id", appInfoRecord);
    app.name = record::requireString(object, "name", appInfoRecord);
    app.packageName = record::requireString(object, "packageName", appInfoRecord);
    app.category = record::requireString(object, "category", appInfoRecord);
    // Passing the field's current value as the fallback keeps AppInfo's own default when the emoji
    // is missing.
    app.iconEmoji = json::readString(object, "iconEmoji", app.iconEmoji);
    app.isSystemApp = json::readBool(object, "isSystemApp");
    app.isBlocked = json::readBool(object, "isBlocked");
    return app;
}

// The keys must stay the same as those in fromJson(), so rename a key in both places.
Json AppInfo::toJson() const
{
    Json out = Json::object();
    out["id"] = json::str(id);
    out["name"] = json::str(name);
    out["packageName"] = json::str(packageName);
    out["category"] = json::str(category);
    out["iconEmoji"] = json::str(iconEmoji);
    out["isSystemApp"] = isSystemApp;
    out["isBlocked"] = isBlocked;
    return out;
}

QList<AppInfo> AppInfo::defaultApps()
{
    if (const std::optional<DesktopOs> os = PlatformCaps::desktopOs())
        return DesktopPrograms::defaultApps(*os);
    return phoneDefaultApps();
}
