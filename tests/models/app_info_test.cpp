/*
 * Pins how an app record is read from JSON and written back, and which default apps the phone and
 * the desktop systems get. The JSON tests start from one complete record and vary it key by key.
 * The form is forced through a static call, so both tests of the defaults set it before asking for
 * the list.
 */
#include "models/app_info.h"
#include "models/record_format_error.h"
#include "platform/desktop/desktop_programs.h"
#include "platform/platform_caps.h"

#include <gtest/gtest.h>

namespace {

// Holds the four required texts and nothing else. Each call parses a new value, so a test can
// erase or replace keys freely.
Json complete()
{
    return Json::parse(R"({"id":"a","name":"A","packageName":"a.pkg","category":"Games"})");
}

TEST(AppInfo, RequiredTextsFailTheRead)
{
    for (const char *key : {"id", "name", "packageName", "category"}) {
        SCOPED_TRACE(key);
        Json missing = complete();
        missing.erase(key);
        EXPECT_THROW(AppInfo::fromJson(missing), RecordFormatError);
        Json number = complete();
        // A number is refused and not turned into the text "1".
        number[key] = 1;
        EXPECT_THROW(AppInfo::fromJson(number), RecordFormatError);
    }
}

TEST(AppInfo, OptionalValuesAndJsonText)
{
    const AppInfo app = AppInfo::fromJson(complete());
    EXPECT_EQ(app.iconEmoji, QStringLiteral("📱"));
    EXPECT_FALSE(app.isBlocked);
    // Comparing the dumped text also fixes the order of the keys and shows that defaults are
    // written out.
    EXPECT_EQ(app.toJson().dump(),
        R"({"id":"a","name":"A","packageName":"a.pkg","category":"Games",)"
        R"("iconEmoji":"📱","isSystemApp":false,"isBlocked":false})");
    const Json blocked = Json::parse(R"({"id":"a","name":"A","packageName":"a.pkg","category":"Games",)"
                                     R"("iconEmoji":"🎮","isSystemApp":true,"isBlocked":true})");
    // Each optional key differs from its default here, so a value lost on the way would show.
    EXPECT_EQ(AppInfo::fromJson(blocked).toJson(), blocked);
}

TEST(AppInfo, PhoneDefaultsAreTwelveFreshRecords)
{
    PlatformCaps::forceFormForTests(std::nullopt);
    QList<AppInfo> first = AppInfo::defaultApps();
    const QList<AppInfo> second = AppInfo::defaultApps();
    ASSERT_EQ(first.size(), 12);
    for (const AppInfo &app : first)
        EXPECT_FALSE(app.isBlocked || app.isSystemApp) << app.id.toStdString();
    EXPECT_EQ(first.first().packageName, QStringLiteral("com.instagram.android"));
    EXPECT_EQ(first.at(1).iconEmoji, QStringLiteral("▶\uFE0F"));
    EXPECT_EQ(first.at(9).iconEmoji, QStringLiteral("⚔\uFE0F"));
    EXPECT_EQ(first.at(10).iconEmoji, QStringLiteral("🛍\uFE0F"));
    EXPECT_EQ(first.last().packageName, QStringLiteral("com.nis.app"));
    // Changing one list must not reach a list fetched earlier or one fetched later.
    first[0].isBlocked = true;
    EXPECT_FALSE(second.first().isBlocked);
    EXPECT_FALSE(AppInfo::defaultApps().first().isBlocked);
}

TEST(AppInfo, DesktopDefaultsFollowTheSystem)
{
    for (DesktopOs os : {DesktopOs::windows, DesktopOs::macos, DesktopOs::linux}) {
        SCOPED_TRACE(enumName(os));
        PlatformCaps::forceFormForTests(os);
        const QList<AppInfo> apps = AppInfo::defaultApps();
        const QList<AppInfo> table = DesktopPrograms::defaultApps(os);
        // Sizes must match before the loop, which indexes both lists with the same i.
        ASSERT_EQ(apps.size(), table.size());
        for (qsizetype i = 0; i < apps.size(); ++i)
            EXPECT_EQ(apps.at(i).toJson(), table.at(i).toJson());
    }
}

} // namespace
