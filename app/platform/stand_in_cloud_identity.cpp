#include "platform/stand_in_cloud_identity.h"

#include "json.h"
#include "platform/cloud_identity_exception.h"
#include "services/api_transport_error.h"
#include "services/http_sender.h"

#include <QNetworkAccessManager>

namespace {

const QString notOffered = QStringLiteral("operation-not-allowed");

CloudIdentityException notOfferedHere()
{
    return CloudIdentityException(notOffered, QStringLiteral("This sign-in is not offered on this device."));
}

std::optional<QString> identityText(const Json &reply, const char *key)
{
    std::optional<QString> text = json::readOptString(reply, key);
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

StandInCloudIdentity::StandInCloudIdentity(QString tokenHost, std::chrono::milliseconds timeLimit)
    : m_tokenHost(std::move(tokenHost))
    , m_timeLimit(timeLimit)
    , m_network(new QNetworkAccessManager(this))
{ }

std::optional<CloudIdentityUser> StandInCloudIdentity::currentUser() const
{
    return m_user;
}

QCoro::Task<QString> StandInCloudIdentity::idToken(bool)
{
    if (!m_user)
        throw CloudIdentityException(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in."));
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
        throw CloudIdentityException(QStringLiteral("network-request-failed"), QString::fromUtf8(error.what()));
    }
    const std::optional<Json> parsed = json::parse(response.body);
    const Json reply = parsed && parsed->is_object() ? *parsed : Json::object();
    const std::optional<QString> uid = identityText(reply, "user_id");
    const std::optional<QString> idToken = identityText(reply, "id_token");
    if (response.statusCode != 200 || !uid || !idToken)
        throw CloudIdentityException(QStringLiteral("invalid-custom-token"),
            QStringLiteral("The identity host refused the token (%1).").arg(response.statusCode));
    m_user = CloudIdentityUser{*uid, identityText(reply, "email"), identityText(reply, "display_name"), std::nullopt,
        std::nullopt, {QStringLiteral("password")}};
    m_idToken = *idToken;
    co_return std::optional<CloudIdentityUser>(m_user);
}

QCoro::Task<std::optional<CloudIdentityUser>> StandInCloudIdentity::signInWithCredential(CloudCredential)
{
    throw notOfferedHere();
    co_return std::nullopt;
}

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

QCoro::Task<void> StandInCloudIdentity::deleteCurrentUser()
{
    m_user.reset();
    m_idToken.clear();
    co_return;
}

QCoro::Task<void> StandInCloudIdentity::signOut()
{
    m_user.reset();
    m_idToken.clear();
    co_return;
}
