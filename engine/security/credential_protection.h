#pragma once

#include "security/secret_service_client.h"

#include <chrono>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class SecretServiceKey;

// Credentials stored for the current user (the bearer token, the Google refresh token) are kept
// in protected form: text "enc:v1:<method>:" followed by the base64 of the value sealed under a
// per-user key. The method names where that key lives:
//   "secretservice"  the session's Secret Service (asked with a time limit),
//   "keyfile"        a file only the user can read, used when no Secret Service answers.
// Another system's method (its own protection of user data) would add a prefix of its own.
// Any value starting with "enc:" is in protected form, so one that can no longer be unprotected
// reads as none and is never taken for a plain value.
class CredentialProtection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CredentialProtection)

public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{2000};

    // Outside tests it asks the session's Secret Service; in Qt's test mode only the key file is
    // used, so tests never touch the keyring of the machine's real session.
    static CredentialProtection &instance();
    ~CredentialProtection() override;
    // Test hook: a fresh instance asking the given Secret Service (none: the key file alone).
    static void resetForTests(std::unique_ptr<SecretServiceClient> secretService = {},
        std::chrono::milliseconds timeLimit = defaultTimeLimit);

    static bool isProtected(const QString &stored);
    // Both take their text by value: the coroutine may outlive a caller's temporary.
    // None when no key could be had (logged): the caller must then not store the value.
    QCoro::Task<std::optional<QString>> protect(QString plain);
    // None when stored is not in protected form or can no longer be unprotected (another key,
    // a changed value, an unknown method, a Secret Service that did not answer in time).
    QCoro::Task<std::optional<QString>> unprotect(QString stored);

private:
    CredentialProtection(std::unique_ptr<SecretServiceClient> secretService, std::chrono::milliseconds timeLimit);

    std::unique_ptr<SecretServiceKey> m_secretService; // null when no Secret Service is asked
    bool m_secretServiceFailed = false; // later values of this run go to the key file at once
};
