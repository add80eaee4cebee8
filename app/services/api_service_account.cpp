// The account endpoints of ApiService, under "/auth/".
#include "debug_log.h"
#include "services/api_exception.h"
#include "services/api_service.h"
#include "services/api_transport_error.h"
#include "services/http_sender.h"

namespace {

QByteArray bodyText(const Json &body)
{
    return json::dump(body).toUtf8();
}

QString accountErrorText(const std::exception &error)
{
    return QString::fromStdString(error.what());
}

void putWhenPresent(Json &body, const char *key, const std::optional<QString> &value)
{
    // An absent value and an empty one are treated alike: the key is left out.
    if (value && !value->isEmpty())
        body[key] = json::str(*value);
}

} // namespace

// Exchanges a Firebase identity for a session and returns the whole reply. A refusal throws
// ApiException with the server's status; a 200 without a token, or a token that could not be
// stored, throws a plain runtime_error. Transport errors pass through after being logged.
QCoro::Task<Json> ApiService::firebaseLogin(FirebaseIdentity identity, bool createIfMissing)
{
    // Checked outside the try block, so this refusal is thrown without a log line or a request.
    if (identity.idToken.isEmpty())
        throw ApiException(400, QStringLiteral("Missing Firebase ID token"));
    try {
        Json body = Json::object();
        body["firebaseUid"] = json::str(identity.firebaseUid);
        body["authProvider"] = json::str(identity.authProvider);
        body["idToken"] = json::str(identity.idToken);
        body["createIfMissing"] = createIfMissing;
        putWhenPresent(body, "phoneNumber", identity.phoneNumber);
        putWhenPresent(body, "email", identity.email);
        putWhenPresent(body, "name", identity.name);
        putWhenPresent(body, "avatarUrl", identity.avatarUrl);
        // Sent with neither bearer nor session marker, so a 401 is the answer to this sign-in and
        // does not start a refresh.
        auto sending = safePost(url(QStringLiteral("/auth/firebase-login")), bodyText(body), headers(false));
        const HttpResponse response = co_await sending;
        // A body that is not JSON becomes a null value. The object checks below then fall back, so
        // a 502 with an HTML page still gives an ApiException with status 502 and the default
        // text.
        const Json reply = json::parse(response.body).value_or(Json());
        if (response.statusCode == 200) {
            const std::optional<QString> newToken
                = reply.is_object() ? json::readOptString(reply, "token") : std::nullopt;
            if (!newToken) {
                // A success without a token ends the session held in memory; the stored token is
                // not touched here.
                m_token.reset();
                throw std::runtime_error("The sign-in reply holds no token");
            }
            auto adopting = adoptToken(*newToken);
            co_await adopting;
            co_return reply;
        }
        const QString error = reply.is_object() ? json::readString(reply, "error") : QString();
        // Thrown inside the try block, so the handler below logs it as well.
        throw ApiException(response.statusCode,
            error.isEmpty() ? QStringLiteral("Firebase authentication failed") : error,
            reply.is_object() ? json::readOptString(reply, "code") : std::nullopt);
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("API firebaseLogin error: ") + accountErrorText(error));
        // Rethrows the same object, so callers can still catch ApiException and read its status
        // and code.
        throw;
    }
}

QCoro::Task<MeResult> ApiService::fetchMe()
{
    // Without a token no request is made, and the caller gets the same default result as after a
    // transport error.
    if (!m_token)
        co_return MeResult{};
    try {
        auto sending = safeGet(url(QStringLiteral("/auth/me")), headers());
        const HttpResponse response = co_await sending;
        // The status is passed on without a profile, so callers can tell a server refusal from no
        // answer. A 401 here has already been through sendWithAuth's refresh.
        if (response.statusCode != 200)
            co_return MeResult{response.statusCode, std::nullopt};
        const std::optional<Json> reply = json::parse(response.body);
        if (!reply || !reply->is_object())
            throw std::runtime_error("The profile reply is not a JSON object");
        co_return MeResult{200, *reply};
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("API getMe error: ") + accountErrorText(error));
        co_return MeResult{};
    }
}

// Shared by the email sign-in, sign-up and password-reset calls. It goes straight to HttpSender
// with its own time limit, bypassing sendWithAuth: a 401 means the server refused this request, so
// there is no refresh, retry or account-gone report.
QCoro::Task<EmailAuthReply> ApiService::emailAuth(QString path, Json body)
{
    try {
        auto sending = HttpSender::send(m_network, "POST", url(QStringLiteral("/auth/") + path), headers(false),
            bodyText(body), m_limits.emailAuth);
        const HttpResponse response = co_await sending;
        const std::optional<Json> parsed = json::parse(response.body);
        // Anything but a JSON object is replaced by an empty one, so readers of the body can look
        // up keys without checking its kind.
        EmailAuthReply reply{response.statusCode, parsed && parsed->is_object() ? *parsed : Json::object()};
        const std::optional<QString> newToken = json::readOptString(reply.body, "token");
        // Both conditions matter: a success without a token, or a refusal, leaves the current
        // session as it was.
        if ((response.statusCode == 200 || response.statusCode == 201) && newToken) {
            auto adopting = adoptToken(*newToken);
            // If the token cannot be stored this throws, and the caller gets the empty reply below
            // although the server accepted the request.
            co_await adopting;
        }
        co_return reply;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[ApiService] auth/%1 failed: %2").arg(path, accountErrorText(error)));
        co_return EmailAuthReply{};
    }
}

// When the server accepts and sends a token, the session has been adopted by the time this
// returns.
QCoro::Task<EmailAuthReply> ApiService::login(QString email, QString password)
{
    auto sending
        = emailAuth(QStringLiteral("login"), Json{{"email", json::str(email)}, {"password", json::str(password)}});
    co_return co_await sending;
}

QCoro::Task<EmailAuthReply> ApiService::registerAccount(QString email, QString name, QString password)
{
    auto sending = emailAuth(QStringLiteral("register"),
        Json{{"email", json::str(email)}, {"password", json::str(password)}, {"name", json::str(name)}});
    co_return co_await sending;
}

QCoro::Task<EmailAuthReply> ApiService::sendSignupCode(QString email, QString password)
{
    auto sending = emailAuth(
        QStringLiteral("email-code/send"), Json{{"email", json::str(email)}, {"password", json::str(password)}});
    co_return co_await sending;
}

QCoro::Task<EmailAuthReply> ApiService::verifySignupCode(QString email, QString password, QString code)
{
    auto sending = emailAuth(QStringLiteral("email-code/verify"),
        Json{{"email", json::str(email)}, {"password", json::str(password)}, {"code", json::str(code)}});
    co_return co_await sending;
}

QCoro::Task<EmailAuthReply> ApiService::sendPasswordResetCode(QString email)
{
    auto sending = emailAuth(QStringLiteral("password-reset/send"), Json{{"email", json::str(email)}});
    co_return co_await sending;
}

QCoro::Task<EmailAuthReply> ApiService::verifyPasswordResetCode(QString email, QString code)
{
    auto sending = emailAuth(
        QStringLiteral("password-reset/verify"), Json{{"email", json::str(email)}, {"code", json::str(code)}});
    co_return co_await sending;
}

QCoro::Task<EmailAuthReply> ApiService::completePasswordReset(QString email, QString code, QString newPassword)
{
    // The new password travels under the key "password", not under the parameter's name.
    auto sending = emailAuth(QStringLiteral("password-reset/complete"),
        Json{{"email", json::str(email)}, {"code", json::str(code)}, {"password", json::str(newPassword)}});
    co_return co_await sending;
}

QCoro::Task<Json> ApiService::submitOnboarding(QString age, QStringList improvements, QString name)
{
    try {
        const Json body{
            {"name", json::str(name)}, {"age", json::str(age)}, {"improvements", json::fromStringList(improvements)}};
        auto sending = safePost(url(QStringLiteral("/auth/onboarding")), bodyText(body), headers());
        const HttpResponse response = co_await sending;
        // A 200 whose body is not JSON still counts as success and gives a null value.
        const Json reply = json::parse(response.body).value_or(Json());
        if (response.statusCode == 200)
            co_return reply;
        const QString error = reply.is_object() ? json::readString(reply, "error") : QString();
        // The server's own text is preferred; the status code is not passed on.
        throw std::runtime_error(
            (error.isEmpty() ? QStringLiteral("Failed to submit onboarding") : error).toStdString());
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("API submitOnboarding error: ") + accountErrorText(error));
        throw;
    }
}

// Deletes the account and reports the outcome in the result, with a text for the user when it
// failed. The local token is not cleared here.
QCoro::Task<DeleteAccountResult> ApiService::deleteAccount(std::optional<QString> idToken)
{
    const DeleteAccountResult unreachable{false, QStringLiteral("unknown"),
        QStringLiteral("Could not reach the server. Check your connection and try again.")};
    // Deleting needs a session, so a missing one is fetched first. If that fails nothing is sent,
    // and the user gets the connection text.
    if (!m_token) {
        auto refreshing = refreshToken();
        if (!co_await refreshing)
            co_return unreachable;
    }
    try {
        Json body = Json::object();
        // Unlike putWhenPresent, this sends an empty string too; only an absent token leaves out
        // the key.
        if (idToken)
            body["idToken"] = json::str(*idToken);
        // The last argument turns off the account-gone report, because a 410 is an expected
        // outcome here and is handled below. The refresh and retry on 401 still apply.
        auto sending
            = sendWithAuth(headers(), step("DELETE", url(QStringLiteral("/auth/account")), bodyText(body)), false);
        const HttpResponse response = co_await sending;
        if (response.statusCode == 200) {
            const std::optional<Json> reply = json::parse(response.body);
            if (!reply || !reply->is_object())
                throw std::runtime_error("The deletion reply is not a JSON object");
            // The status alone does not settle it: the reply's "deleted" field decides, so a 200
            // can still report that the account was not deleted.
            co_return DeleteAccountResult{json::readBool(*reply, "deleted"),
                json::readString(*reply, "firebaseSignIn", QStringLiteral("unknown")), {}};
        }
        // An account that is already gone counts as deleted, so repeating a deletion whose first
        // answer got lost ends in success.
        if (isAccountDeletedResponse(response))
            co_return DeleteAccountResult{true, QStringLiteral("unknown"), {}};
        // Reached when the refresh failed or the retry was refused too, so signing in again is
        // what remains.
        if (response.statusCode == 401)
            co_return DeleteAccountResult{false, QStringLiteral("unknown"),
                QStringLiteral("Your session expired. Sign in again, then delete your account.")};
        co_return DeleteAccountResult{false, QStringLiteral("unknown"),
            QStringLiteral("The server could not delete your account (error %1). Please try again.")
                .arg(response.statusCode)};
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("API deleteAccount error: ") + accountErrorText(error));
        // A 200 with an unreadable body ends here as well, so this result does not prove that the
        // account still exists.
        co_return unreachable;
    }
}
