// The phone form on this machine: an account that went through onboarding is still onboarded when
// it signs in again, whether after a sign-out, a password reset or a restart of the program, as
// the phone platform's document store remembers it.
#include "account_fixture.h"

#include "await.h"
#include "platform/not_configured_google_sign_in_client.h"
#include "platform/stand_in_cloud_identity.h"
#include "services/auth_service.h"
#include "services/firestore_service.h"
#include "state/vorez_controller.h"
#include "storage/settings_store.h"

using namespace Qt::StringLiterals;

namespace {

const QString address = u"returning@example.com"_s;
const QString password = u"first-pass"_s;

class ReturningAccount : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        usePhoneForm();
        start();
    }

    // The program starts: the stores read what the data folder holds.
    void start()
    {
        AuthService::resetForTests(std::make_unique<StandInCloudIdentity>(backend->rootUrl(), std::chrono::seconds(5)),
            std::make_unique<NotConfiguredGoogleSignInClient>());
        awaitOrFail(controller().init());
        drain();
    }

    void restart()
    {
        drain();
        controller().dispose();
        flushStore();
        usePhoneForm();
        SettingsStore::resetForTests();
        FirestoreService::resetForTests();
        start();
    }

    bool signInAs(const QString &email, const QString &secret)
    {
        awaitOrFail(AuthService::instance().signInWithEmailPassword(email, secret));
        drain();
        return controller().onboardingCompleted();
    }

    void signOut()
    {
        awaitOrFail(AuthService::instance().signOut());
        drain();
        EXPECT_FALSE(controller().user().has_value());
        EXPECT_FALSE(controller().onboardingCompleted());
    }
};

TEST_F(ReturningAccount, StaysOnboardedAfterSignOutPasswordResetAndRestart)
{
    backend->addVerifiedUser(address, password, u"Ada"_s);
    ASSERT_FALSE(signInAs(address, password)) << "a new account goes through onboarding";
    awaitOrFail(controller().submit3StepOnboarding(u"25 - 34"_s, {u"Brain Training"_s}, u"Ada"_s));
    awaitOrFail(controller().completeOnboarding());
    drain();

    signOut();
    EXPECT_TRUE(signInAs(address, password)) << "signed in again after a sign-out";
    EXPECT_EQ(controller().user()->age, u"25 - 34"_s);
    EXPECT_EQ(controller().user()->improvements, QStringList{u"Brain Training"_s});

    signOut();
    awaitOrFail(AuthService::instance().sendPasswordResetCode(address));
    const QString code = backend->lastCode(address).value();
    const QString newPassword = u"second-pass"_s;
    awaitOrFail(AuthService::instance().resetPasswordWithCode(address, code, newPassword));
    EXPECT_TRUE(signInAs(address, newPassword)) << "signed in after a password reset";

    restart();
    ASSERT_TRUE(controller().user().has_value()) << "the session outlives the restart";
    EXPECT_TRUE(controller().onboardingCompleted());
    signOut();
    EXPECT_TRUE(signInAs(address, newPassword)) << "signed in again after a restart";
    EXPECT_EQ(controller().user()->name, u"Ada"_s);

    // The flag belongs to the account: another one that never finished onboarding still starts it.
    signOut();
    backend->addVerifiedUser(u"newcomer@example.com"_s, password, u"Kit"_s);
    EXPECT_FALSE(signInAs(u"newcomer@example.com"_s, password));
}

} // namespace
