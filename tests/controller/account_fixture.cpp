/*
 * Prepares the local store and signs accounts in for the controller tests. Setup loads the storage
 * service before making the controller the account host, and adopting an account then runs
 * sign-in, profile fetch and login in that order.
 */
#include "account_fixture.h"

#include "await.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_service.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "storage/settings_store.h"

void AccountFixture::SetUp()
{
    ControllerFixture::SetUp();
    awaitOrFail(StorageService::instance().init());
    AuthService::instance().setAccountHost(&controller());
}

Json AccountFixture::adoptAccount(const QString &email)
{
    signIn(email);
    // Taken before the request goes out and handed to the login afterwards, so the handle spans
    // the whole read of the account.
    PendingXp::ReadHandle read = controller().accountReadStarted();
    const MeResult me = awaitOrFail(ApiService::instance().fetchMe());
    EXPECT_EQ(me.statusCode, 200);
    // A reply without a body or a user gives an empty object, not an exception.
    const Json serverUser = me.body ? me.body->value("user", Json::object()) : Json::object();
    awaitOrFail(controller().loginWithServerAccount(UserProfile::fromJson(serverUser), serverUser, std::move(read)));
    drain();
    return serverUser;
}

void AccountFixture::waitForNotes()
{
    EXPECT_TRUE(waitUntil([] { return controller().notes().status() == NotesStatus::ready; }))
        << "the notes store did not open";
}

QString AccountFixture::notesFolderOf(const QString &accountId) const
{
    return dataDir() + QStringLiteral("/notes/accounts/") + accountDirName(accountId);
}

Json AccountFixture::storedDocument()
{
    // A missing or unparsable document comes back as a null value, so callers can compare it
    // without a check.
    return json::parse(SettingsStore::instance().getString(StorageService::storeKey).value_or(QString()))
        .value_or(Json());
}
