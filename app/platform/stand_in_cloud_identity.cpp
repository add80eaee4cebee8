/*
 * Signs a user in by posting a custom token to the identity host, and keeps the session in memory
 * and in the settings store. The constructor restores the user's record at once, while the ID
 * token is read back only when idToken() first needs it. A sign-in sets the user and token in
 * memory, then keepSession() stores them; forgetSession() clears memory first and the store after.
 * Since other calls can run while a coroutine waits, idToken() and keepSession() check after their
 * waits that the object still exists and the same user is signed in.
 */
#include "platform/stand_in_cloud_identity.h"

#include "json.h"
#include "platform/cloud_identity_exception.h"
#include "services/api_transport_error.h"
#include "services/http_sender.h"
#include "services/stored_credential.h"
#include "storage/settings_store.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace {

const QString notOffered = QStringLiteral("operation-not-allowed");

CloudIdentityException notOfferedHere()
{
    return CloudIdentityException(notOffered, QStringLiteral("This sign-in is not offered on this device."));
}

// An empty text counts as missing, so callers need to test for one case only.
std::optional<QString> identityText(const Json &reply, const char *key)
{
    std::optional<QString> text = json::readOptString(reply, key);
    return text && !text->isEmpty() ? text : std::nullopt;
}

// A missing text becomes JSON null, so the record holds the same keys for every user.
Json identityRecordText(const std::optional<QString> &text)
{
    return text ? Json(json::str(*text)) : Json();
}

QString identityRecordOf(const CloudIdentityUser &user)
{
    const Json record{{"uid", json::str(user.uid)}, {"email", identityRecordText(user.email)},
        {"displayName", identityRecordText(user.displayName)}, {"phoneNumber", identityRecordText(user.phoneNumber)},
        {"photoUrl", identityRecordText(user.photoUrl)}, {"providerIds", json::fromStringList(user.providerIds)}};
    return json::dump(record);
}

// Gives no user when nothing is stored, the text does not parse, it is not an object or it lacks a
// uid. The uid is the only field required; the other texts may be missing.
std::optional<CloudIdentityUser> identityUserOfRecord(const std::optional<QString> &stored)
{
    const std::optional<Json> record = stored ? json::parse(*stored) : std::nullopt;
    if (!record || !record->is_object())
        return std::nullopt;
    const std::optional<QString> uid = identityText(*record, "uid");
    if (!uid)
        return std::nullopt;
    return CloudIdentityUser{*uid, identityText(*record, "email"), identityText(*record, "displayName"),
        identityText(*record, "phoneNumber"), identityText(*record, "photoUrl"),
        json::readStringList(*record, "providerIds")};
}

CloudIdentityException noCurrentUser()
{
    return CloudIdentityException(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in."));
}

} // namespace

// Only the record is read here, so currentUser() can answer straight away without waiting for the
// protected token.
StandInCloudIdentity::StandInCloudIdentity(QString tokenHost, std::chrono::milliseconds timeLimit)
    : m_tokenHost(std::move(tokenHost))
    , m_timeLimit(timeLimit)
    , m_network(new QNetworkAccessManager(this))
    , m_user(identityUserOfRecord(SettingsStore::instance().getString(userKey)))
{ }

std::optional<CloudIdentityUser> StandInCloudIdentity::currentUser() const
{
    return m_user;
}

QCoro::Task<QString> StandInCloudIdentity::idToken(bool)
{
    if (!m_user)
        throw noCurrentUser();
    if (!m_idToken.isEmpty())
        co_return QString(m_idToken);
    // The user came from an earlier run: its token is read back on first need.
    const QPointer<StandInCloudIdentity> self(this);
    // Kept from before the wait: a sign-out, or a sign-in by someone else, may happen while the
    // token is read, and the token must not be given out for another user.
    const QString uid = m_user->uid;
    auto reading = StoredCredential::read(idTokenKey);
    const std::optional<QString> stored = co_await reading;
    // The object is tested first, because m_user can be touched only while it still exists.
    if (!self || !m_user || m_user->uid != uid)
        throw noCurrentUser();
    // A token that can no longer be read leaves a session the platform would call expired.
    if (!stored)
        throw CloudIdentityException(
            QStringLiteral("user-token-expired"), QStringLiteral("The stored session can no longer be read."));
    // A new sign-in by the same user may have set a token during the read; that newer one stays.
    if (m_idToken.isEmpty())
        m_idToken = *stored;
    co_return QString(m_idToken);
}

QCoro::Task<std::optional<CloudIdentityUser>> StandInCloudIdentity::signInWithCustomToken(QString token)
{
    const Json request{{"token", json::str(token)}};
    HttpResponse response;
    try {
        auto sending = HttpSender::send(m_network, "POST", QUrl(m_tokenHost + QStringLiteral("/v1/custom-token")),
            {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}},
            QByteArray::fromStdString(request.dump()), m_timeLimit);
        response = co_await sending;
    } catch (const ApiTransportError &error) {
        // A transport failure becomes the identity's own exception, so callers handle one type for
        // an unreachable host and a refused token.
        throw CloudIdentityException(QStringLiteral("network-request-failed"), QString::fromUtf8(error.what()));
    }
    const std::optional<Json> parsed = json::parse(response.body);
    // A body that is not a JSON object becomes an empty one, so its fields read as missing and the
    // check below refuses it.
    const Json reply = parsed && parsed->is_object() ? *parsed : Json::object();
    const std::optional<QString> uid = identityText(reply, "user_id");
    const std::optional<QString> idToken = identityText(reply, "id_token");
    // Status 200 alone is not enough: a 200 reply without id_token is refused too, and its message
    // ends in "(200)". The session in memory is changed only after this check, so a refused token
    // leaves an earlier user signed in.
    if (response.statusCode != 200 || !uid || !idToken)
        throw CloudIdentityException(QStringLiteral("invalid-custom-token"),
            QStringLiteral("The identity host refused the token (%1).").arg(response.statusCode));
    m_user = CloudIdentityUser{*uid, identityText(reply, "email"), identityText(reply, "display_name"), std::nullopt,
        std::nullopt, {QStringLiteral("password")}};
    m_idToken = *idToken;
    // Copied before the wait, so the caller gets the user this call signed in even if a sign-out
    // clears m_user meanwhile.
    const std::optional<CloudIdentityUser> user = m_user;
    auto keeping = keepSession();
    co_await keeping;
    co_return user;
}

// The co_return makes this a coroutine, so the exception is held in the task and reaches the
// caller when it awaits, not at the call itself. linkWithCredential() works the same way.
QCoro::Task<std::optional<CloudIdentityUser>> StandInCloudIdentity::signInWithCredential(CloudCredential)
{
    throw notOfferedHere();
    co_return std::nullopt;
}

// The handler is copied into a queued call, since the parameters may be gone when it runs on a
// later turn of the event loop. This object is the call's context, so the call is dropped if the
// object is destroyed first.
QCoro::Task<void> StandInCloudIdentity::verifyPhoneNumber(
    QString, std::optional<int>, PhoneVerificationHandlers handlers)
{
    // The request is handed over; its outcome comes later through the handlers, as on a phone.
    if (handlers.verificationFailed)
        QMetaObject::invokeMethod(
            this, [failed = handlers.verificationFailed] { failed(notOfferedHere()); }, Qt::QueuedConnection);
    co_return;
}

QCoro::Task<void> StandInCloudIdentity::linkWithCredential(CloudCredential)
{
    throw notOfferedHere();
    co_return;
}

// Ends the session on this machine exactly as signOut() does; no request goes to the identity
// host.
QCoro::Task<void> StandInCloudIdentity::deleteCurrentUser()
{
    auto forgetting = forgetSession();
    co_await forgetting;
}

QCoro::Task<void> StandInCloudIdentity::signOut()
{
    auto forgetting = forgetSession();
    co_await forgetting;
}

// Needs a signed-in user, as m_user is read at once. The uid and record are taken before the wait,
// because m_user may be cleared or replaced during it.
QCoro::Task<void> StandInCloudIdentity::keepSession()
{
    const QPointer<StandInCloudIdentity> self(this);
    const QString uid = m_user->uid;
    const QString record = identityRecordOf(*m_user);
    SettingsStore &settings = SettingsStore::instance();
    auto protecting = StoredCredential::write(idTokenKey, m_idToken);
    const bool tokenKept = co_await protecting;
    if (!self)
        co_return;
    // Signed out while the token was being protected: it must not outlive the sign-out.
    if (!m_user) {
        // forgetSession() may have removed this key before the write landed, so it is removed once
        // more.
        auto removing = settings.remove(idTokenKey);
        co_await removing;
        co_return;
    }
    // Someone else signed in during the wait; storing this record would bring back the wrong user
    // after a restart.
    if (m_user->uid != uid)
        co_return;
    // Without its token kept safe the user is kept for this run only: a record alone would come
    // back after a restart as a session that cannot be used.
    if (!tokenKept) {
        // A record from an earlier sign-in may still be stored, so it is removed, not just left
        // unwritten.
        auto removing = settings.remove(userKey);
        co_await removing;
        co_return;
    }
    // The record comes last, once its token is known to be kept.
    auto storing = settings.setString(userKey, record);
    co_await storing;
}

// Memory is cleared before the first wait, so currentUser() gives none at once and a waiting
// idToken() or keepSession() sees the sign-out. The record goes before the token: if the run ends
// between the two, the leftover token has no user and the next start finds nobody signed in. No
// member of the object is used after the first wait.
QCoro::Task<void> StandInCloudIdentity::forgetSession()
{
    m_user.reset();
    m_idToken.clear();
    SettingsStore &settings = SettingsStore::instance();
    auto removingUser = settings.remove(userKey);
    co_await removingUser;
    auto removingToken = settings.remove(idTokenKey);
    co_await removingToken;
}
