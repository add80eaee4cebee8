/*
 * Keeps user profiles and their sessions in a document store, at users/<uid> and
 * users/<uid>/sessions/<id>. One lazily made service owns the store, and its short time limit
 * scales the limits of the sync and update calls. Profile sync, onboarding, totals and session
 * writes log their errors and carry on, so the cloud copy can lag without stopping the caller.
 * Deletion has no time limit and passes its errors on.
 */
#include "services/firestore_service.h"

#include "app_paths.h"
#include "clock.h"
#include "debug_log.h"
#include "platform/local_cloud_document_store.h"
#include "platform/not_configured_cloud_document_store.h"
#include "platform/platform_caps.h"
#include "services/time_limited.h"

namespace {

// A function-local static is built on first use, and instance() and both resets share it.
std::unique_ptr<FirestoreService> &firestoreSlot()
{
    static std::unique_ptr<FirestoreService> instance;
    return instance;
}

QString storeErrorText(const std::exception &error)
{
    return QString::fromStdString(error.what());
}

// Gives a void task a result, so that after withinTimeLimit an empty optional can only mean that
// time ran out.
QCoro::Task<bool> completed(QCoro::Task<void> task)
{
    co_await task;
    co_return true;
}

UserProfile freshProfile(const QString &uid, const std::optional<QString> &email, const std::optional<QString> &phone,
    const QString &name, const std::optional<QString> &avatarUrl)
{
    UserProfile profile;
    profile.id = uid;
    profile.email = email.value_or(QString());
    profile.phoneNumber = phone;
    profile.name = name;
    profile.avatarUrl = avatarUrl;
    profile.createdAt = Clock::now();
    return profile; // streak 1, 0 minutes, 100 XP, not onboarded by default
}

bool presentField(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace

FirestoreService &FirestoreService::instance()
{
    if (!firestoreSlot()) {
        // This machine has no phone platform: the phone form keeps its documents in the data
        // folder, as a phone's store keeps them across sign-outs and restarts.
        std::unique_ptr<CloudDocumentStore> store;
        if (PlatformCaps::hasFirebase())
            store = std::make_unique<LocalCloudDocumentStore>(
                AppPaths::dataDir() + QLatin1Char('/') + LocalCloudDocumentStore::fileName);
        else
            store = std::make_unique<NotConfiguredCloudDocumentStore>();
        // The constructor is private, so std::make_unique could not call it.
        firestoreSlot().reset(new FirestoreService(std::move(store), std::chrono::seconds(4)));
    }
    return *firestoreSlot();
}

void FirestoreService::resetForTests()
{
    // Destroys the service, so a reference taken earlier from instance() must not be used
    // afterwards.
    firestoreSlot().reset();
}

void FirestoreService::resetForTests(std::unique_ptr<CloudDocumentStore> store, std::chrono::milliseconds shortLimit)
{
    firestoreSlot().reset(new FirestoreService(std::move(store), shortLimit));
}

FirestoreService::FirestoreService(std::unique_ptr<CloudDocumentStore> store, std::chrono::milliseconds shortLimit)
    : m_store(std::move(store))
    , m_shortLimit(shortLimit)
{ }

// Defined here because the header only forward-declares CloudDocumentStore, and unique_ptr needs
// the complete type to delete it.
FirestoreService::~FirestoreService() = default;

// Turns a timeout into an exception, so callers handle a slow write and a failed one in the same
// catch. The arguments are taken by value because the coroutine can outlive the caller's own.
QCoro::Task<void> FirestoreService::writeWithin(QString path, Json data, bool merge, std::chrono::milliseconds limit)
{
    auto writing = withinTimeLimit(completed(m_store->set(path, std::move(data), merge)), limit);
    if (!co_await writing)
        throw std::runtime_error("TimeoutException: the write did not finish in time");
}

QCoro::Task<UserProfile> FirestoreService::syncUserOnAuth(QString authProvider, std::optional<QString> avatarUrl,
    std::optional<QString> email, std::optional<QString> name, std::optional<QString> phoneNumber, QString uid)
{
    const QString path = usersRef() + QLatin1Char('/') + uid;
    // The read and the write after it each get this limit: with 4 s as the short limit, 8 s each
    // and up to 16 s together.
    const auto longLimit = m_shortLimit * 2;
    try {
        auto reading = withinTimeLimit(m_store->get(path), longLimit);
        // Two layers: the outer optional is empty on a timeout, the inner one when the store has
        // no such document. Only the second may lead to a new profile being written, since that
        // write replaces the whole document.
        const std::optional<std::optional<Json>> read = co_await reading;
        if (!read)
            throw std::runtime_error("TimeoutException: the profile read did not finish in time");
        const std::optional<Json> &stored = *read;
        // An empty or non-object document counts as no profile and is written afresh below.
        if (stored && stored->is_object() && !stored->empty()) {
            Json update{
                {"lastLoginAt", CloudDocumentStore::serverTimestamp()}, {"authProvider", json::str(authProvider)}};
            if (presentField(email))
                update["email"] = json::str(*email);
            if (presentField(phoneNumber))
                update["phoneNumber"] = json::str(*phoneNumber);
            const std::optional<QString> storedName = json::readOptString(*stored, "name");
            // A name the user already has is kept; only a missing one or the default "User" gives
            // way to the provider's.
            if (presentField(name) && (!storedName || *storedName == QStringLiteral("User")))
                update["name"] = json::str(*name);
            if (presentField(avatarUrl))
                update["avatarUrl"] = json::str(*avatarUrl);
            auto merging = withinTimeLimit(completed(m_store->set(path, update, true)), longLimit);
            co_await merging; // a write past its limit goes on without an error
            // Applies the same changes to the copy already read, which saves a second read.
            // lastLoginAt stays as it was read.
            Json merged = *stored;
            for (const auto &item : update.items()) {
                if (item.key() != "lastLoginAt")
                    merged[item.key()] = item.value();
            }
            co_return UserProfile::fromJson(merged);
        }
        // Falls back from the given name to the part of the e-mail before the "@", then to "User",
        // which also covers an address with nothing before the "@".
        QString chosen = presentField(name) ? *name : QString();
        if (chosen.isEmpty() && email && email->contains(QLatin1Char('@')))
            chosen = email->section(QLatin1Char('@'), 0, 0);
        if (chosen.isEmpty())
            chosen = QStringLiteral("User");
        const UserProfile profile = freshProfile(uid, email, phoneNumber, chosen, avatarUrl);
        Json document = profile.toJson();
        // The stored document takes the server's time, while the returned profile keeps the local
        // clock time set by freshProfile.
        document["createdAt"] = CloudDocumentStore::serverTimestamp();
        document["lastLoginAt"] = CloudDocumentStore::serverTimestamp();
        document["authProvider"] = json::str(authProvider);
        // The result is not checked, so a slow write still returns the new profile; a write that
        // throws goes to the catch.
        auto writing = withinTimeLimit(completed(m_store->set(path, document, false)), longLimit);
        co_await writing;
        co_return profile;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[FirestoreService] syncUserOnAuth error: ") + storeErrorText(error));
    }
    // Reached only after a caught error: the caller still gets a usable profile, built from the
    // sign-in data alone and not written to the store.
    co_return freshProfile(uid, email, phoneNumber, presentField(name) ? *name : QStringLiteral("User"), avatarUrl);
}

// Merging leaves the profile's other fields, such as the totals, untouched.
QCoro::Task<void> FirestoreService::updateOnboarding(QString age, QStringList improvements, QString name, QString uid)
{
    try {
        const Json update{{"name", json::str(name)}, {"age", json::str(age)},
            {"improvements", json::fromStringList(improvements)}, {"isOnboarded", true},
            {"updatedAt", CloudDocumentStore::serverTimestamp()}};
        auto writing = writeWithin(usersRef() + QLatin1Char('/') + uid, update, true, m_shortLimit);
        co_await writing;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[FirestoreService] updateOnboarding error: ") + storeErrorText(error));
    }
}

// Takes absolute totals, not increments, so repeating a call with the same values does not count
// anything twice.
QCoro::Task<void> FirestoreService::updateUserStats(int streakDays, int totalVorezMin, int totalXp, QString uid)
{
    try {
        const Json update{{"totalVorezMin", totalVorezMin}, {"streakDays", streakDays}, {"totalXp", totalXp},
            {"updatedAt", CloudDocumentStore::serverTimestamp()}};
        auto writing = writeWithin(usersRef() + QLatin1Char('/') + uid, update, true, m_shortLimit * 2);
        co_await writing;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[FirestoreService] updateUserStats error: ") + storeErrorText(error));
    }
}

QCoro::Task<void> FirestoreService::recordVorezSession(QString uid, VorezSession session)
{
    try {
        // The session's id names the document, so recording the same session again replaces it
        // instead of adding another.
        auto writing = writeWithin(usersRef() + QLatin1Char('/') + uid + QStringLiteral("/sessions/") + session.id,
            session.toJson(), false, m_shortLimit * 2);
        co_await writing;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[FirestoreService] recordVorezSession error: ") + storeErrorText(error));
    }
}

QCoro::Task<void> FirestoreService::deleteUserData(QString uid)
{
    const QString user = usersRef() + QLatin1Char('/') + uid;
    // Sessions go first because Firestore does not delete a document's subcollections with it. If
    // a removal throws, the user document is still there and a repeated call lists whatever
    // sessions remain.
    auto listing = m_store->list(user + QStringLiteral("/sessions"));
    const QStringList sessions = co_await listing;
    for (const QString &id : sessions) {
        auto removing = m_store->remove(user + QStringLiteral("/sessions/") + id);
        co_await removing;
    }
    auto removing = m_store->remove(user);
    co_await removing;
}
