/*
 * Checks that onboarding answers are stored on the device first and then reconciled with the
 * server's reply. Each test adopts an account, and most then submit answers and drain the pending
 * work, because the sync is still running when the submit call returns. The reply may be lost, may
 * replace the profile or may hold only some fields. The last test covers the completion flag
 * across a sign-out and a new sign-in.
 */
#include "account_fixture.h"

#include "await.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

namespace {

using AccountOnboardingTest = AccountFixture;

const QString onboardingPath = QStringLiteral("/api/auth/onboarding");
// Start of the log line written when the sync fails; the test counts the lines that contain it.
const QString noteLine = QStringLiteral("Backend onboarding API sync note: ");

TEST_F(AccountOnboardingTest, AnswersStayLocalWhenTheBackEndCannotBeReached)
{
    adoptAccount();
    // Has to come after the adoption, which needs the back end to answer.
    makeUnreachable();
    awaitOrFail(controller().submit3StepOnboarding(
        QStringLiteral("25-34"), {QStringLiteral("Focus"), QStringLiteral("Sleep")}, QStringLiteral("Ada")));
    drain();

    const UserProfile user = *controller().user();
    EXPECT_EQ(user.age, QStringLiteral("25-34"));
    EXPECT_EQ(user.improvements, (QStringList{QStringLiteral("Focus"), QStringLiteral("Sleep")}));
    EXPECT_TRUE(user.isOnboarded);
    Json stored = storedDocument();
    EXPECT_EQ(stored["saved_user_profile"]["isOnboarded"], true);
    EXPECT_EQ(stored["user_display_name"], "Ada");
    // The failed sync shows up only as one log line; the submit call itself succeeds.
    EXPECT_EQ(logLines().filter(noteLine).size(), 1);
}

TEST_F(AccountOnboardingTest, TheServersRecordWins)
{
    adoptAccount();
    // The reply starts from the stored profile so it is complete, and differs from it in the
    // fields set below.
    Json serverUser = storedDocument()["saved_user_profile"];
    serverUser["name"] = "Ada Lovelace";
    serverUser["totalXp"] = 180;
    serverUser["isOnboarded"] = true;
    backend->script("POST", onboardingPath, {.body = Json{{"user", serverUser}}});

    awaitOrFail(controller().submit3StepOnboarding(QStringLiteral("35-44"), {}, QStringLiteral("Ada")));
    // Must be read before drain(), since the reply then overwrites the name.
    EXPECT_EQ(controller().user()->name, QStringLiteral("Ada")) << "stored locally before the sync";
    drain();

    EXPECT_EQ(controller().user()->name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(controller().user()->totalXp, 180);
    EXPECT_EQ(storedDocument()["saved_user_profile"]["name"], "Ada Lovelace");
    const QList<BackendRequest> sent = backend->requestsTo(onboardingPath);
    ASSERT_EQ(sent.size(), 1);
    // With no improvements chosen, an empty array is sent; the field is not left out.
    EXPECT_EQ(sent.first().json(), (Json{{"name", "Ada"}, {"age", "35-44"}, {"improvements", Json::array()}}));
}

TEST_F(AccountOnboardingTest, FieldsTheReplyLeavesOutKeepTheStoredValues)
{
    adoptAccount();
    const int xp = controller().user()->totalXp;
    // The age is present but null, and the improvements, flag and XP are absent. Both forms keep
    // the stored value, while the name and the streak are taken from the reply.
    backend->script("POST", onboardingPath,
        {.body = Json{{"user", Json{{"name", "Ada Lovelace"}, {"age", nullptr}, {"streakDays", 3}}}}});

    awaitOrFail(
        controller().submit3StepOnboarding(QStringLiteral("25-34"), {QStringLiteral("Focus")}, QStringLiteral("Ada")));
    drain();

    const UserProfile user = *controller().user();
    EXPECT_EQ(user.name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(user.streakDays, 3);
    EXPECT_EQ(user.age, QStringLiteral("25-34"));
    EXPECT_EQ(user.improvements, QStringList{QStringLiteral("Focus")});
    EXPECT_TRUE(user.isOnboarded);
    EXPECT_EQ(user.totalXp, xp);
    const Json stored = storedDocument()["saved_user_profile"];
    EXPECT_EQ(stored["age"], "25-34");
    EXPECT_EQ(stored["isOnboarded"], true);
}

TEST_F(AccountOnboardingTest, CompletingAfterSignOutStillStoresTheFlag)
{
    adoptAccount();
    awaitOrFail(controller().logout());
    // There is no account at this point, so the flag goes to the controller and the local store
    // alone.
    awaitOrFail(controller().completeOnboarding());
    EXPECT_TRUE(controller().onboardingCompleted());
    EXPECT_TRUE(StorageService::instance().isOnboardingCompleted());

    // A different account signs in on the same device, and the flag left by the signed-out state
    // must not carry over to it.
    adoptAccount(QStringLiteral("grace@example.com"));
    EXPECT_FALSE(controller().onboardingCompleted()) << "the profile's flag replaces it";
}

} // namespace
