/*
 * Checks that a user record can be built from incomplete or wrongly typed data, with a default
 * standing in for each unusable value, and that a full record from the back end survives a write
 * and a second read.
 */
#include "models/user_profile.h"

#include <gtest/gtest.h>

namespace {

TEST(UserProfile, MissingValuesReadAsDefaults)
{
    // Null, missing and wrongly typed values are treated alike: the null name becomes "User" and
    // the text "many" gives the default 100 points.
    const UserProfile read = UserProfile::fromJson(Json::parse(R"({"id":null,"name":null,"totalXp":"many"})"));
    EXPECT_EQ(read.toJson().dump(),
        R"({"id":"","email":"","phoneNumber":null,"name":"User","avatarUrl":null,"streakDays":1,)"
        R"("totalVorezMin":0,"totalXp":100,"xpSpent":0,"age":null,"improvements":[],"isOnboarded":false,)"
        R"("createdAt":null})");
    // Even a record that is not an object yields a usable profile instead of an exception.
    EXPECT_EQ(UserProfile::fromJson(Json::array()).name, QStringLiteral("User"));
}

TEST(UserProfile, ReadsTheBackEndsRecord)
{
    const UserProfile read = UserProfile::fromJson(Json::parse(R"({
        "id":"u1","email":"ada@example.org","phoneNumber":"+4412","name":"Ada","avatarUrl":"https://a/b.png",
        "streakDays":4,"totalVorezMin":95.8,"totalXp":300,"xpSpent":20,"age":"25-34",
        "improvements":["focus",3,true,null],"isOnboarded":true,"createdAt":"2025-01-02T03:04:05.123456"})"));
    // Fractions of a minute are cut, not rounded, so 95.8 gives 95.
    EXPECT_EQ(read.totalVorezMin, 95);
    // List entries that are not text are kept as their JSON text, so null becomes the word "null"
    // and no entry is lost.
    EXPECT_EQ(read.improvements,
        (QStringList{QStringLiteral("focus"), QStringLiteral("3"), QStringLiteral("true"), QStringLiteral("null")}));
    EXPECT_EQ(read.createdAt, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 123)));
    EXPECT_EQ(read.toJson().dump(),
        R"({"id":"u1","email":"ada@example.org","phoneNumber":"+4412","name":"Ada","avatarUrl":"https://a/b.png",)"
        R"("streakDays":4,"totalVorezMin":95,"totalXp":300,"xpSpent":20,"age":"25-34",)"
        R"("improvements":["focus","3","true","null"],"isOnboarded":true,"createdAt":"2025-01-02T03:04:05.123"})");
    // The first read already cut the minutes and the microseconds, so a second pass must change
    // nothing more.
    EXPECT_EQ(UserProfile::fromJson(read.toJson()).toJson(), read.toJson());
    EXPECT_EQ(UserProfile::fromJson(Json::parse(R"({"createdAt":"last year"})")).createdAt, std::nullopt);
}

} // namespace
