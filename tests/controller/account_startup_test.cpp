/*
 * Follows an account through start-up and sign-in, with a scripted back end behind the controller.
 * A test first adopts an account or signs in, then scripts the replies, and only then calls init()
 * or loginWithServerAccount(), because these calls consume the replies. drain() lets leftover work
 * finish before the stored document is inspected or the test ends.
 */
#include "account_fixture.h"

#include "await.h"
#include "state/vorez_controller.h"

namespace {

using AccountStartupTest = AccountFixture;

TEST_F(AccountStartupTest, AStoredUserTheBackEndNoLongerKnowsIsSignedOut)
{
    adoptAccount();
    backend->expireTokens();

    awaitOrFail(controller().init());
    // The user is polled for, since the sign-out need not be complete when init() returns.
    EXPECT_TRUE(waitUntil([] { return !controller().user(); })) << "the device was not signed out";
    drain();

    EXPECT_EQ(storedDocument(), (Json{{"dark_mode_enabled", true}}));
    EXPECT_FALSE(controller().onboardingCompleted());
}

TEST_F(AccountStartupTest, AStoredUserTakesTheServersTotals)
{
    adoptAccount();
    backend->script("GET", QStringLiteral("/api/auth/me"),
        {.body = Json{{"user",
             Json{{"id", json::str(controller().user()->id)}, {"totalXp", 640}, {"totalVorezMin", 95},
                 {"avatarUrl", ""}}}}});

    // The wallet repeats the 640 of the user record, so the total is the same whichever reply is
    // applied last.
    backend->script("GET", QStringLiteral("/api/xp/wallet"), {.body = Json{{"lifetime", 640}, {"spent", 40}}});

    awaitOrFail(controller().init());
    EXPECT_TRUE(waitUntil([] { return controller().stats().totalXp == 640; }));
    drain();

    EXPECT_EQ(controller().stats().streakDays, 1) << "a record without a streak reads as 1";
    EXPECT_EQ(controller().stats().totalVorezMinutes, 95);
    EXPECT_EQ(controller().user()->totalVorezMin, 95);
    EXPECT_EQ(storedDocument()["saved_user_profile"]["totalXp"], 640);
}

TEST_F(AccountStartupTest, AServerRecordWithoutAvatarKeepsTheDevicesOne)
{
    signIn();
    UserProfile profile;
    profile.id = QStringLiteral("u-avatar");
    profile.avatarUrl = QStringLiteral("https://example.com/ada.png");
    profile.totalXp = 300;
    // An empty avatarUrl and a missing one count alike. The profile brings 300 XP, yet 100 is
    // expected below, so the total is not taken from the profile passed in.
    for (const char *serverUser : {R"({"avatarUrl": ""})", R"({})"}) {
        awaitOrFail(
            controller().loginWithServerAccount(profile, Json::parse(serverUser), controller().accountReadStarted()));
        EXPECT_EQ(controller().user()->avatarUrl, profile.avatarUrl) << serverUser;
        EXPECT_EQ(controller().user()->streakDays, 1) << serverUser;
        EXPECT_EQ(controller().user()->totalXp, 100) << serverUser;
    }
    awaitOrFail(controller().loginWithServerAccount(
        profile, Json{{"avatarUrl", "https://example.com/new.png"}}, controller().accountReadStarted()));
    EXPECT_EQ(controller().user()->avatarUrl, QStringLiteral("https://example.com/new.png"));
    drain();
}

} // namespace
