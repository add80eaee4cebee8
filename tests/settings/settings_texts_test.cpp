/*
 * Checks the text and number helpers behind the settings page, the rank titles and the avatar
 * button, with no screen or storage running. The tests pass hand-made profiles and numbers to
 * static functions and compare exact results, often from small tables where a new edge case is one
 * more row. They share no state, so their order does not matter.
 */
#include "models/xp_rank.h"
#include "screens/settings/settings_texts.h"
#include "widgets/profile_avatar_button/avatar_identity.h"
#include "widgets/profile_avatar_button/profile_avatar_button.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

UserProfile profileWith(const QString &name, const QString &email, std::optional<QString> phone = std::nullopt)
{
    UserProfile profile;
    profile.name = name;
    profile.email = email;
    profile.phoneNumber = std::move(phone);
    return profile;
}

TEST(SettingsTexts, NamesAndAccountLines)
{
    EXPECT_EQ(SettingsTexts::displayName(std::nullopt), u"Vorez Champion"_s);
    EXPECT_EQ(SettingsTexts::displayName(profileWith(u"  \t"_s, {})), u"Vorez Champion"_s);
    EXPECT_EQ(SettingsTexts::displayName(profileWith(u" Ada "_s, {})), u"Ada"_s);

    // A row holds a profile, its account line and its sign-in method without Google. The email is
    // trimmed, a phone-domain address gives way to the stored number, and a users-domain address
    // reads Member, as does a blank phone with no email.
    const std::tuple<std::optional<UserProfile>, QString, QString> lines[] = {
        {profileWith(u"A"_s, u" ada@example.com "_s), u"ada@example.com"_s, u"email"_s},
        {profileWith(u"A"_s, u"4915112345@phone.stellwick.app"_s, u"+49 151 12345"_s), u"+49 151 12345"_s, u"phone"_s},
        {profileWith(u"A"_s, u"x1@users.stellwick.app"_s), u"Member"_s, u"email"_s},
        {profileWith(u"A"_s, QString(), u"  "_s), u"Member"_s, u"email"_s},
        {std::nullopt, u"Member"_s, u"email"_s},
    };
    for (const auto &[user, line, method] : lines) {
        EXPECT_EQ(SettingsTexts::accountLine(user), line) << line.toStdString();
        EXPECT_EQ(SettingsTexts::signInMethod(user, false), method) << line.toStdString();
        EXPECT_EQ(SettingsTexts::signInMethod(user, true), u"Google"_s);
    }
    EXPECT_EQ(SettingsTexts::logOutSubtitle(profileWith(u"A"_s, u"ada@example.com"_s), false),
        u"Signed in with email. Your notes stay on this phone."_s);
}

TEST(SettingsTexts, RewardsSubtitleLevelsAndRanks)
{
    // The second argument sets the level: 99 is still level 1, 100 opens level 2, 300 level 3 and
    // 1000 level 5, because the step grows by 100 at each level.
    EXPECT_EQ(SettingsTexts::rewardsSubtitle(50, 99), u"50 XP to spend · Level 1 · Beginner"_s);
    EXPECT_EQ(SettingsTexts::rewardsSubtitle(50, 100), u"50 XP to spend · Level 2 · Beginner"_s);
    EXPECT_EQ(SettingsTexts::rewardsSubtitle(240, 300), u"240 XP to spend · Level 3 · Beginner"_s);
    // Without a balance (no wallet known yet) only the level shows.
    EXPECT_EQ(SettingsTexts::rewardsSubtitle(std::nullopt, 1000), u"Level 5 · Focused"_s);

    const std::pair<int, QString> ranks[]
        = {{1, u"Beginner"_s}, {4, u"Beginner"_s}, {5, u"Focused"_s}, {9, u"Focused"_s}, {10, u"Disciplined"_s},
            {19, u"Disciplined"_s}, {20, u"Deep Worker"_s}, {34, u"Deep Worker"_s}, {35, u"Vorez Master"_s}};
    for (const auto &[level, title] : ranks)
        EXPECT_EQ(XpRank::title(level), title) << level;
}

TEST(SettingsTexts, SideMarginsKeepAColumn760Wide)
{
    // Half of what is left beyond 760: (1000 - 760) / 2 = 120. A width of 801 leaves 41, halved to
    // 20 without the fraction, and narrower pages keep the minimum of 20.
    EXPECT_EQ(SettingsTexts::sidePadding(1000), 120);
    EXPECT_EQ(SettingsTexts::sidePadding(801), 20);
    EXPECT_EQ(SettingsTexts::sidePadding(800), 20);
    EXPECT_EQ(SettingsTexts::sidePadding(400), 20);
}

TEST(AvatarIdentityTest, InitialsPhotoAndGoogleLook)
{
    // First and last words give the initials, so the middle word is skipped. A letter with its
    // combining accent, or an emoji made of two UTF-16 units, must stay whole.
    const std::pair<std::optional<QString>, QString> initials[] = {{u"deep work fan"_s, u"DF"_s},
        {u"Vorez Champion"_s, u"VC"_s}, {u"clara"_s, u"C"_s}, {u"   "_s, QString()}, {std::nullopt, QString()},
        {u"e\u0301mile zola"_s, u"E\u0301Z"_s}, {u"\U0001F600 smile"_s, u"\U0001F600S"_s}};
    for (const auto &[name, shown] : initials)
        EXPECT_EQ(ProfileAvatarButton::initialsFor(name), shown) << shown.toStdString();

    UserProfile user;
    user.avatarUrl = u"  "_s;
    // A blank avatar address counts as none, so the second address is used, trimmed. Further down
    // the user's own address wins over it.
    EXPECT_EQ(AvatarIdentity::photoAddress(user, u" https://a/p.png "_s), u"https://a/p.png"_s);
    EXPECT_EQ(AvatarIdentity::photoAddress(user, u""_s), std::nullopt);
    user.avatarUrl = u"https://own/p.png"_s;
    EXPECT_EQ(AvatarIdentity::photoAddress(user, u"https://a/p.png"_s), u"https://own/p.png"_s);

    EXPECT_TRUE(AvatarIdentity::googleLook(true, std::nullopt));
    EXPECT_TRUE(AvatarIdentity::googleLook(false, u"https://lh3.googleusercontent.com/a/x"_s));
    EXPECT_FALSE(AvatarIdentity::googleLook(false, u"https://example.com/me.png"_s));
    EXPECT_FALSE(AvatarIdentity::googleLook(false, std::nullopt));
}

} // namespace
