#include "await.h"
#include "in_memory_document_store.h"
#include "models/instant_text.h"
#include "platform/not_configured_cloud_document_store.h"
#include "services/firestore_service.h"
#include "test_environment.h"

using namespace Qt::StringLiterals;

namespace {

class Firestore : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        auto owned = std::make_unique<InMemoryDocumentStore>();
        store = owned.get();
        FirestoreService::resetForTests(std::move(owned), std::chrono::seconds(4));
    }
    void TearDown() override
    {
        FirestoreService::resetForTests(std::make_unique<NotConfiguredCloudDocumentStore>(), std::chrono::seconds(4));
        TestEnvironment::TearDown();
    }
    static UserProfile sync(
        std::optional<QString> email, std::optional<QString> name, std::optional<QString> phone = {})
    {
        return awaitOrFail(
            FirestoreService::instance().syncUserOnAuth(u"email"_s, std::nullopt, email, name, phone, u"uid1"_s));
    }

    InMemoryDocumentStore *store = nullptr;
};

TEST_F(Firestore, NewUsersAreNamedFromWhatIsKnown)
{
    EXPECT_EQ(sync(u"kit.smith@example.com"_s, std::nullopt).name, u"kit.smith"_s);
    const Json &document = store->documents.at(u"users/uid1"_s);
    EXPECT_EQ(json::readString(document, "authProvider"), u"email"_s);
    // The store's time is written in its place, and reads back as the profile's creation time.
    EXPECT_TRUE(parseInstantText(json::readString(document, "createdAt")).has_value()) << document.dump();
    store->documents.clear();
    const UserProfile phoneOnly = sync(std::nullopt, std::nullopt, u"+15551234"_s);
    EXPECT_EQ(phoneOnly.name, u"User"_s);
    EXPECT_EQ(phoneOnly.totalXp, 100);
    EXPECT_EQ(phoneOnly.streakDays, 1);
}

TEST_F(Firestore, ReturningUserKeepsAChosenName)
{
    store->documents[u"users/uid1"_s] = Json{{"id", "uid1"}, {"name", "User"}, {"totalXp", 340}};
    EXPECT_EQ(sync(u"a@example.com"_s, u"Ada"_s).name, u"Ada"_s);
    EXPECT_EQ(sync(u"a@example.com"_s, u"Someone"_s).name, u"Ada"_s);
    EXPECT_EQ(sync(u"a@example.com"_s, u"Someone"_s).totalXp, 340);
}

TEST_F(Firestore, UnreachableStoreStillGivesAProfileAndWritesOnlyLog)
{
    store->reachable = false;
    const UserProfile profile = sync(u"a@example.com"_s, std::nullopt);
    EXPECT_EQ(profile.name, u"User"_s);
    EXPECT_EQ(profile.totalXp, 100);
    EXPECT_TRUE(loggedStartingWith(u"[FirestoreService] syncUserOnAuth error: "_s));
    awaitOrFail(FirestoreService::instance().updateOnboarding(u"25"_s, {}, u"A"_s, u"uid1"_s));
    EXPECT_TRUE(loggedStartingWith(u"[FirestoreService] updateOnboarding error: "_s));
}

TEST_F(Firestore, DesktopFormWritesFailAtOnceWithTheirLogLines)
{
    FirestoreService::resetForTests(std::make_unique<NotConfiguredCloudDocumentStore>(), std::chrono::seconds(4));
    VorezSession session;
    session.id = u"s1"_s;
    awaitOrFail(FirestoreService::instance().recordVorezSession(u"u"_s, session));
    awaitOrFail(FirestoreService::instance().updateUserStats(3, 50, 400, u"u"_s));
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_TRUE(loggedStartingWith(u"[FirestoreService] recordVorezSession error: "_s));
    EXPECT_TRUE(loggedStartingWith(u"[FirestoreService] updateUserStats error: "_s));
}

TEST_F(Firestore, DeleteUserDataRemovesSessionsThenTheUser)
{
    store->documents[u"users/uid1"_s] = Json{{"id", "uid1"}};
    store->documents[u"users/uid1/sessions/a"_s] = Json::object();
    store->documents[u"users/uid1/sessions/b"_s] = Json::object();
    store->documents[u"users/uid2"_s] = Json::object();
    awaitOrFail(FirestoreService::instance().deleteUserData(u"uid1"_s));
    EXPECT_EQ(store->documents.size(), 1u);
}

} // namespace
