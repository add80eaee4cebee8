#pragma once

#include "security/secret_service_client.h"

#include <chrono>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QThreadPool>
#include <stop_token>

// The per-user key kept in the Secret Service. The service is asked on one worker thread, so
// that look-up and creation never interleave, and the event loop waits at most the time limit:
// a locked keyring that prompts, or a service that never answers, must not hold up start-up.
class SecretServiceKey final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecretServiceKey)

public:
    SecretServiceKey(std::unique_ptr<SecretServiceClient> client, std::chrono::milliseconds timeLimit);
    ~SecretServiceKey() override;

    // The stored key; with create, a new key is stored when there is none. None when the service
    // failed, did not answer within the time limit, or holds no key and create is false.
    QCoro::Task<std::optional<QByteArray>> fetch(bool create);

private:
    std::shared_ptr<SecretServiceClient> m_client;
    std::chrono::milliseconds m_timeLimit;
    std::optional<QByteArray> m_key;
    std::stop_source m_shutdown;
    QThreadPool m_worker;
};
