/*
 * Sends requests to the back end through one network manager and holds the bearer token they
 * carry. Each of safeGet, safePost and safeDelete packs its request into a repeatable step, which
 * sendWithAuth runs once and, after a 401 and a successful token refresh, a second time. Refreshes
 * asked for at the same time share one flight. init() loads the stored token, so requests made
 * before it carry none. Quitting aborts the waiting replies and makes later steps throw.
 */
#include "services/api_service.h"

#include "app_lifecycle.h"
#include "clock.h"
#include "debug_log.h"
#include "platform/platform_caps.h"
#include "security/secure_random.h"
#include "services/api_transport_error.h"
#include "services/backend_build_settings.h"
#include "services/http_sender.h"
#include "services/shared_flight.h"
#include "services/stored_credential.h"
#include "services/sync_queue_service.h"
#include "storage/settings_store.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QTimeZone>

namespace {

std::unique_ptr<ApiService> &apiSlot()
{
    static std::unique_ptr<ApiService> instance;
    return instance;
}

constexpr auto keepAliveInterval = std::chrono::seconds(300);

} // namespace

ApiService &ApiService::instance()
{
    if (!apiSlot())
        apiSlot().reset(new ApiService(backend_build_settings::baseUrl(), {}));
    return *apiSlot();
}

// Destroys the previous instance, so references taken from instance() before this call must not be
// used again.
void ApiService::resetForTests(const QString &buildBaseUrl, ApiTimeLimits limits)
{
    apiSlot().reset(new ApiService(buildBaseUrl, limits));
}

// m_baseUrl reads the member, not the parameter, which has been moved from by then; this relies on
// m_buildBaseUrl being declared first.
ApiService::ApiService(QString buildBaseUrl, ApiTimeLimits limits)
    : m_buildBaseUrl(std::move(buildBaseUrl))
    , m_limits(limits)
    , m_network(new QNetworkAccessManager(this))
    , m_baseUrl(m_buildBaseUrl)
{
    // The replies of requests still waiting would only arrive on the loop that is ending.
    connect(&AppLifecycle::instance(), &AppLifecycle::aboutToQuit, this, &ApiService::abortRequests);
}

ApiService::~ApiService()
{
    // Done here while the members still exist; the network manager, a child object, is destroyed
    // later by the QObject base.
    abortRequests();
}

void ApiService::abortRequests()
{
    // Set before the aborts, so a coroutine that wakes with an error and runs another step gets an
    // exception instead of opening a new request.
    m_quitting = true;
    delete m_keepAliveTimer;
    m_keepAliveTimer = nullptr;
    // Their coroutines finish with an error instead of waiting forever.
    for (QNetworkReply *reply : m_network->findChildren<QNetworkReply *>())
        reply->abort();
}

QCoro::Task<void> ApiService::init()
{
    auto loading = StoredCredential::read(tokenKey);
    m_token = co_await loading;
    SettingsStore &settings = SettingsStore::instance();
    // An address stored under the obsolete key has no effect: it is deleted, and the build-time
    // address is used.
    if (settings.contains(obsoleteBaseUrlKey)) {
        auto removing = settings.remove(obsoleteBaseUrlKey);
        co_await removing;
    }
    m_baseUrl = m_buildBaseUrl;
    // The result is unused; the call makes sure that an id is stored.
    auto ensuring = deviceId();
    co_await ensuring;
    SyncQueueService::instance().flushQueue(*this); // not awaited; never fails into us
    if (!PlatformCaps::underTest())
        startKeepAliveHeartbeat();
}

QCoro::Task<void> ApiService::clearAuth()
{
    // Dropped from memory before the wait, so requests built while the store is still working no
    // longer carry it.
    m_token.reset();
    auto removing = SettingsStore::instance().remove(tokenKey);
    co_await removing;
}

QCoro::Task<QString> ApiService::deviceId()
{
    const std::optional<QString> stored = SettingsStore::instance().getString(deviceIdKey);
    // A stored id under 32 characters counts as missing: one of 31 is replaced and stored anew,
    // one of 32 is returned as it is.
    if (stored && stored->size() >= 32)
        co_return *stored;
    const QString id = QStringLiteral("dev_") + SecureRandom::hexId(24);
    auto storing = SettingsStore::instance().setString(deviceIdKey, id);
    co_await storing;
    co_return id;
}

QString ApiService::newClientEventId()
{
    return SecureRandom::hexId(16);
}

void ApiService::startKeepAliveHeartbeat()
{
    if (m_quitting)
        return;
    // A second call replaces the timer, so there is one heartbeat at a time.
    delete m_keepAliveTimer;
    m_keepAliveTimer = new QTimer(this);
    m_keepAliveTimer->setInterval(keepAliveInterval);
    connect(m_keepAliveTimer, &QTimer::timeout, this, [this] { pingHealth(); });
    m_keepAliveTimer->start();
    // The timer first fires after 300 seconds, so one ping goes out now. Nobody awaits it;
    // pingHealth turns its errors into false.
    pingHealth();
}

QCoro::Task<bool> ApiService::pingHealth()
{
    const QString address = serverRoot() + QStringLiteral("/health");
    try {
        // Sent without headers, so neither a bearer nor the session marker is present and a 401
        // starts no refresh.
        auto sending = safeGet(QUrl(address));
        const HttpResponse response = co_await sending;
        if (response.statusCode != 200)
            co_return false;
        debugLog(QStringLiteral("💓 [KeepAlive] Pinged %1 successfully").arg(address));
        co_return true;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("💓 [KeepAlive] Ping deferred: ") + QString::fromStdString(error.what()));
        co_return false;
    }
}

int ApiService::tzOffsetMinutes()
{
    // The offset comes in seconds: 19800 gives 330, and -18000 gives -300.
    return Clock::now().offsetFromUtc() / 60;
}

HttpHeaders ApiService::headers(bool requireAuth) const
{
    HttpHeaders result{{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
        {QStringLiteral("Accept"), QStringLiteral("application/json")}};
    if (!requireAuth)
        return result;
    // With no token the request is marked instead, which lets sendWithAuth try for a session when
    // the server answers 401.
    if (m_token)
        result.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *m_token});
    else
        result.append({needsSessionHeader, QStringLiteral("1")});
    return result;
}

ApiService::SendStep ApiService::step(QByteArray method, QUrl url, QByteArray body)
{
    // Method, address and body are captured by value because the step may run twice and outlives
    // this call. The quit flag and the time limit are read at each run.
    return [this, method, url, body](HttpHeaders sent) {
        if (m_quitting)
            throw ApiTransportError("The program is quitting");
        return HttpSender::send(m_network, method, url, std::move(sent), body, m_limits.attempt);
    };
}

QCoro::Task<HttpResponse> ApiService::sendWithAuth(
    std::optional<HttpHeaders> givenHeaders, SendStep sendStep, bool reportGone)
{
    HttpHeaders sent = givenHeaders.value_or(HttpHeaders{});
    // The marker is for this method alone and is taken out before anything is sent.
    const bool wantedSession = http_headers::remove(sent, needsSessionHeader);
    auto first = sendStep(sent);
    HttpResponse response = co_await first;
    const bool authorised = http_headers::value(sent, QStringLiteral("Authorization")).has_value();

    // A request that neither carried a token nor wanted one gets its 401 back untouched. Otherwise
    // there is one retry: a marked request answered 401 is refreshed, sent again with the new
    // bearer, and a second 401 goes to the caller.
    if (response.statusCode == 401 && (authorised || wantedSession)) {
        auto refreshing = refreshToken();
        const bool refreshed = co_await refreshing;
        // A refresh may report success while no token is held; the first 401 then stands.
        if (refreshed && m_token) {
            HttpHeaders retried = sent;
            http_headers::set(retried, QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *m_token);
            auto second = sendStep(retried);
            response = co_await second;
        }
    }
    // Judges the final response, after any retry. A held token is enough, even if this request did
    // not carry it.
    if (reportGone && (authorised || m_token) && isAccountDeletedResponse(response))
        reportAccountGone();
    co_return response;
}

QCoro::Task<HttpResponse> ApiService::safeGet(QUrl address, std::optional<HttpHeaders> given)
{
    auto sending = sendWithAuth(std::move(given), step("GET", address));
    co_return co_await sending;
}

QCoro::Task<HttpResponse> ApiService::safePost(QUrl address, QByteArray body, HttpHeaders given)
{
    auto sending = sendWithAuth(std::move(given), step("POST", address, body));
    co_return co_await sending;
}

QCoro::Task<HttpResponse> ApiService::safeDelete(QUrl address, HttpHeaders given)
{
    auto sending = sendWithAuth(std::move(given), step("DELETE", address));
    co_return co_await sending;
}

QCoro::Task<bool> ApiService::refreshToken()
{
    if (!m_tokenRefresher)
        co_return false;
    // The first caller starts the refresh and those arriving meanwhile wait for the same one, so
    // several 401s at once cause one refresh.
    if (!m_refreshInFlight) {
        TokenRefresher refresher = m_tokenRefresher;
        m_refreshInFlight = SharedFlight::start([refresher] { return refresher(); });
    }
    // Kept locally because another waiter may clear the member, or a newer refresh may replace it,
    // during the wait.
    std::shared_ptr<SharedFlight> flight = m_refreshInFlight;
    bool refreshed = false;
    try {
        auto waiting = SharedFlight::wait(flight);
        refreshed = co_await waiting;
    } catch (const std::exception &error) {
        // The first waiter to wake still finds its flight in the member, logs and clears it; the
        // others find a mismatch and stay silent.
        if (m_refreshInFlight == flight)
            debugLog(QStringLiteral("API token refresh failed: ") + QString::fromStdString(error.what()));
    }
    // The comparison keeps a late waiter from clearing a newer refresh.
    if (m_refreshInFlight == flight)
        m_refreshInFlight.reset();
    co_return refreshed;
}

void ApiService::reportAccountGone()
{
    if (m_accountGoneReported)
        return;
    // Set before the callback, so a report made from inside it does not run it again. adoptToken
    // re-arms it.
    m_accountGoneReported = true;
    if (m_onAccountGone)
        m_onAccountGone();
}

bool ApiService::isAccountDeletedResponse(const HttpResponse &response)
{
    // A 410 alone is not enough; the body must also carry the code.
    if (response.statusCode != 410)
        return false;
    const std::optional<Json> body = json::parse(response.body);
    return body && body->is_object() && json::readString(*body, "code") == QStringLiteral("ACCOUNT_DELETED");
}

QCoro::Task<void> ApiService::adoptToken(QString newToken)
{
    // Held before it is stored: if storing fails this throws, yet the new token stays in use in
    // memory.
    m_token = newToken;
    m_accountGoneReported = false;
    auto storing = StoredCredential::write(tokenKey, newToken);
    if (!co_await storing)
        throw std::runtime_error("The session token could not be stored");
}

QUrl ApiService::url(const QString &path) const
{
    // Appended as text: resolving against a base without a trailing slash would drop "/api".
    return QUrl(m_baseUrl + path);
}

QString ApiService::serverRoot() const
{
    return QString(m_baseUrl).remove(QStringLiteral("/api"));
}
