/*
 * Fetches the key on a worker thread while a coroutine waits on the event loop, and remembers it
 * after the first success. The worker looks the key up and, if asked, makes and stores a new one.
 * A time-out or the destructor's shutdown reaches the worker through a stop source made for each
 * fetch.
 */
#include "security/secret_service_key.h"

#include "debug_log.h"
#include "security/credential_cipher.h"
#include "security/secure_random.h"
#include "signal_wait.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct Answer
{
    // Key and error are both empty when no usable key is stored and none was made; fetch logs
    // nothing then.
    std::optional<QByteArray> key;
    QString error;
};

// Runs on the worker thread.
Answer fetchOnWorker(SecretServiceClient &client, bool create, const std::stop_token &stop)
{
    SecretServiceClient::Lookup found = client.lookupKey(stop);
    if (found.outcome == SecretServiceClient::Outcome::failed)
        return {std::nullopt, found.error};
    // A stored value that is not a key of ours protects nothing; creating replaces it.
    if (found.outcome == SecretServiceClient::Outcome::found && CredentialCipher::isKey(found.key))
        return {found.key, {}};
    if (!create || stop.stop_requested())
        return {};
    const QByteArray key = CredentialCipher::newKey();
    const QString error = client.storeKey(key, stop);
    if (!error.isEmpty())
        return {std::nullopt, error};
    // Handed out only once stored, so that nothing is sealed under a key the service never
    // accepted.
    return {key, {}};
}

} // namespace

SecretServiceKey::SecretServiceKey(std::unique_ptr<SecretServiceClient> client, std::chrono::milliseconds timeLimit)
    : m_client(std::move(client))
    , m_timeLimit(timeLimit)
{
    // With two threads, two creating fetches could both find nothing and store different keys.
    m_worker.setMaxThreadCount(1);
}

SecretServiceKey::~SecretServiceKey()
{
    // Pending calls end so that the worker can be joined.
    m_shutdown.request_stop();
    m_worker.waitForDone();
}

QCoro::Task<std::optional<QByteArray>> SecretServiceKey::fetch(bool create)
{
    // QCoro 0.8 moves from a non-const lvalue given to co_return: hand it a copy.
    if (m_key)
        co_return std::optional<QByteArray>(m_key);
    QPointer<SecretServiceKey> self(this);
    std::stop_source stop;
    const std::stop_callback onShutdown(m_shutdown.get_token(), [&stop] { stop.request_stop(); });
    QFuture<Answer> future = QtConcurrent::run(&m_worker,
        [client = m_client, create, token = stop.get_token()] { return fetchOnWorker(*client, create, token); });
    QFutureWatcher<Answer> watcher;
    watcher.setFuture(future);
    SignalWait finished(&watcher, &QFutureWatcherBase::finished, m_timeLimit);
    const bool answered = co_await finished;
    // The destructor may have run during the wait; members, the time limit included, are gone
    // then.
    if (!self)
        co_return std::nullopt;
    if (!answered) {
        // Asks the pending call to end, since it occupies the only worker thread and later fetches
        // queue behind it. A key that still arrives is not remembered here.
        stop.request_stop();
        debugLog(QStringLiteral("[CredentialProtection] Secret Service did not answer within %1 ms")
                     .arg(m_timeLimit.count()));
        co_return std::nullopt;
    }
    const Answer answer = future.result();
    if (!answer.error.isEmpty())
        debugLog(QStringLiteral("[CredentialProtection] Secret Service failed: ") + answer.error);
    if (answer.key)
        m_key = answer.key;
    co_return answer.key;
}
