/*
 * Exchanges the stored refresh token for a fresh ID token and keeps the stored one current.
 * freshIdToken reads the credential, posts it to the token host, saves a rotated token and returns
 * the ID token with the user id. A refused request either ends the session through an exception or
 * gives no result, depending on the error message. One shared instance, created on first use,
 * holds the host, the key, the time limit and the network manager.
 */
#include "platform/desktop/google_desktop_sign_in.h"

#include "debug_log.h"
#include "json.h"
#include "platform/desktop/desktop_google_session_ended.h"
#include "platform/desktop/desktop_google_sign_in_exception.h"
#include "services/backend_build_settings.h"
#include "services/http_sender.h"
#include "services/stored_credential.h"
#include "storage/settings_store.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// The static sits inside a function so that it is built on first use, and instance() and
// resetForTests() share the same slot.
std::unique_ptr<GoogleDesktopSignIn> &googleSlot()
{
    static std::unique_ptr<GoogleDesktopSignIn> instance;
    return instance;
}

// A reply that is not a JSON object reads as an empty object.
Json replyJson(const QByteArray &text)
{
    std::optional<Json> parsed = json::parse(text);
    return parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
}

bool validApiKey(const QString &key)
{
    // An empty or truncated key fails this test, so no request is sent with it.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{39}$"));
    return pattern.match(key).hasMatch();
}

} // namespace

GoogleDesktopSignIn &GoogleDesktopSignIn::instance()
{
    if (!googleSlot())
        googleSlot().reset(new GoogleDesktopSignIn(
            backend_build_settings::tokenHost(), backend_build_settings::cloudApiKey(), std::chrono::seconds(30)));
    return *googleSlot();
}

void GoogleDesktopSignIn::resetForTests(
    const QString &tokenHost, const QString &apiKey, std::chrono::milliseconds timeLimit)
{
    // This destroys the previous instance, so a reference obtained from instance() earlier must
    // not be used afterwards.
    googleSlot().reset(new GoogleDesktopSignIn(tokenHost, apiKey, timeLimit));
}

GoogleDesktopSignIn::GoogleDesktopSignIn(QString tokenHost, QString apiKey, std::chrono::milliseconds timeLimit)
    : m_tokenHost(std::move(tokenHost))
    , m_apiKey(std::move(apiKey))
    , m_timeLimit(timeLimit)
    , m_network(new QNetworkAccessManager(this))
{ }

QCoro::Task<std::optional<GoogleDesktopSignIn::IdToken>> GoogleDesktopSignIn::freshIdToken()
{
    auto reading = StoredCredential::read(refreshTokenKey);
    const std::optional<QString> stored = co_await reading;
    // A missing and an empty credential both mean that there is no session, and nothing is sent.
    if (!stored || stored->isEmpty())
        co_return std::nullopt;
    // Checked after the credential is read, so the log line appears only when there is a session
    // that would need renewing.
    if (!validApiKey(m_apiKey) || m_tokenHost.isEmpty()) {
        debugLog(QStringLiteral("[GoogleDesktopSignIn] no cloud API key in this build; the session is not renewed"));
        co_return std::nullopt;
    }

    QUrl address(m_tokenHost + QStringLiteral("/v1/token"));
    address.setQuery(QUrlQuery{{QStringLiteral("key"), m_apiKey}});
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    // QUrlQuery leaves a "+" as it is, but in form data it means a space. Encoding the token
    // beforehand turns it into %2B, so the server receives the token unchanged.
    form.addQueryItem(QStringLiteral("refresh_token"), QString::fromLatin1(QUrl::toPercentEncoding(*stored)));
    auto sending = HttpSender::send(m_network, "POST", address,
        {{QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded")}},
        form.query(QUrl::FullyEncoded).toUtf8(), m_timeLimit);
    const HttpResponse response = co_await sending;
    const Json reply = replyJson(response.body);

    if (response.statusCode == 200) {
        // The reply may carry a replacement refresh token. It is saved before the other fields are
        // checked, so it is kept even when the ID token is missing; an unchanged token is not
        // written again.
        const std::optional<QString> rotated = json::readOptString(reply, "refresh_token");
        if (rotated && *rotated != *stored) {
            auto saving = saveRefreshToken(*rotated);
            co_await saving;
        }
        const std::optional<QString> idToken = json::readOptString(reply, "id_token");
        const std::optional<QString> uid = json::readOptString(reply, "user_id");
        if (idToken && uid)
            co_return IdToken{*idToken, *uid};
        co_return std::nullopt;
    }

    // A reply without an error object leaves the message empty, which matches none of the prefixes
    // below and ends in no result.
    const Json *error = json::member(reply, "error");
    const QString message = error && error->is_object() ? json::readString(*error, "message") : QString();
    debugLog(QStringLiteral("[GoogleDesktopSignIn] refresh %1: %2").arg(response.statusCode).arg(message));
    // Only the start of the message is compared, so detail text after the code does not prevent a
    // match.
    if (message.startsWith(QStringLiteral("USER_NOT_FOUND")))
        throw DesktopGoogleSessionEnded(DesktopGoogleSessionEnd::deleted);
    if (message.startsWith(QStringLiteral("USER_DISABLED")))
        throw DesktopGoogleSessionEnded(DesktopGoogleSessionEnd::disabled);
    if (message.startsWith(QStringLiteral("TOKEN_EXPIRED"))
        || message.startsWith(QStringLiteral("INVALID_REFRESH_TOKEN")))
        throw DesktopGoogleSessionEnded(DesktopGoogleSessionEnd::expired);
    // Other failures, such as a server error, leave the stored token alone, so a later call can
    // try again.
    co_return std::nullopt;
}

QCoro::Task<void> GoogleDesktopSignIn::saveRefreshToken(QString token)
{
    auto storing = StoredCredential::write(refreshTokenKey, token);
    // A failed write is only logged; freshIdToken still goes on to return the ID token it has
    // received.
    if (!co_await storing)
        debugLog(QStringLiteral("[GoogleDesktopSignIn] the refresh token could not be stored"));
}

QCoro::Task<void> GoogleDesktopSignIn::clear()
{
    cancel();
    auto removing = SettingsStore::instance().remove(refreshTokenKey);
    co_await removing;
}

QCoro::Task<void> GoogleDesktopSignIn::signIn()
{
    throw DesktopGoogleSignInException(QStringLiteral("Google sign-in is not set up in this build."));
    // Never reached, but it makes this function a coroutine: the exception is kept in the task and
    // surfaces where the task is awaited, not at the call.
    co_return;
}
