/*
 * Turns credential text into a prefixed, sealed form and back, the prefix deciding which key
 * source opens it. Protecting tries the Secret Service key first and falls back to the key file;
 * unprotecting goes only to the source the prefix names. Both are coroutines on one shared
 * instance, which is created on first use and may be replaced while a call is suspended.
 */
#include "security/credential_protection.h"

#include "debug_log.h"
#include "security/credential_cipher.h"
#include "security/credential_key_file.h"
#include "security/libsecret_client.h"
#include "security/secret_service_key.h"

#include <QPointer>
#include <QStandardPaths>

namespace {

// Each method prefix must start with this mark, or isProtected would miss its values.
const QString protectedMark = QStringLiteral("enc:");
const QString secretServicePrefix = QStringLiteral("enc:v1:secretservice:");
const QString keyFilePrefix = QStringLiteral("enc:v1:keyfile:");

std::unique_ptr<CredentialProtection> &protectionHolder()
{
    static std::unique_ptr<CredentialProtection> protection;
    return protection;
}

QString seal(const QString &prefix, const QByteArray &key, const QString &plain)
{
    // The prefix serves as associated data, so a value moved under the other prefix fails to open
    // even with the same key.
    const QByteArray sealed = CredentialCipher::seal(key, plain.toUtf8(), prefix.toLatin1());
    return prefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> open(const QString &prefix, const std::optional<QByteArray> &key, const QString &stored)
{
    // Decoding starts after the prefix, 15 characters for "enc:v1:keyfile:", and a stray character
    // makes it fail instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(
        QStringView(stored).mid(prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (key && decoded) {
        if (const auto plain = CredentialCipher::open(*key, decoded.decoded, prefix.toLatin1()))
            return QString::fromUtf8(*plain);
    }
    debugLog(QStringLiteral("[CredentialProtection] a stored credential could not be unprotected (") + prefix + u')');
    return std::nullopt;
}

} // namespace

CredentialProtection &CredentialProtection::instance()
{
    auto &protection = protectionHolder();
    if (!protection) {
        std::unique_ptr<SecretServiceClient> secretService;
        if (!QStandardPaths::isTestModeEnabled())
            secretService = std::make_unique<LibsecretClient>();
        // The constructor is private, so make_unique could not call it.
        protection.reset(new CredentialProtection(std::move(secretService), defaultTimeLimit));
    }
    return *protection;
}

void CredentialProtection::resetForTests(
    std::unique_ptr<SecretServiceClient> secretService, std::chrono::milliseconds timeLimit)
{
    protectionHolder().reset(new CredentialProtection(std::move(secretService), timeLimit));
}

CredentialProtection::CredentialProtection(
    std::unique_ptr<SecretServiceClient> secretService, std::chrono::milliseconds timeLimit)
{
    if (secretService)
        m_secretService = std::make_unique<SecretServiceKey>(std::move(secretService), timeLimit);
}

CredentialProtection::~CredentialProtection() = default;

bool CredentialProtection::isProtected(const QString &stored)
{
    return stored.startsWith(protectedMark);
}

QCoro::Task<std::optional<QString>> CredentialProtection::protect(QString plain)
{
    if (m_secretService && !m_secretServiceFailed) {
        QPointer<CredentialProtection> self(this);
        auto fetching = m_secretService->fetch(true);
        const std::optional<QByteArray> secretKey = co_await fetching;
        // The instance may have been destroyed during the wait, and setting the flag below would
        // then write to freed memory.
        if (!self)
            co_return std::nullopt;
        if (secretKey)
            co_return seal(secretServicePrefix, *secretKey, plain);
        // Set after a time-out too, so that later calls do not each wait out the limit. unprotect
        // ignores this flag, because its values open with the Secret Service key alone.
        m_secretServiceFailed = true;
    }
    const std::optional<QByteArray> key = CredentialKeyFile::readOrCreate();
    if (!key)
        co_return std::nullopt;
    co_return seal(keyFilePrefix, *key, plain);
}

QCoro::Task<std::optional<QString>> CredentialProtection::unprotect(QString stored)
{
    if (stored.startsWith(keyFilePrefix))
        co_return open(keyFilePrefix, CredentialKeyFile::read(), stored);
    if (stored.startsWith(secretServicePrefix)) {
        std::optional<QByteArray> key;
        if (m_secretService) {
            // Asks without creating: a new key could not open a value sealed under an earlier one.
            auto fetching = m_secretService->fetch(false);
            key = co_await fetching;
        }
        co_return open(secretServicePrefix, key, stored);
    }
    // Text without the mark also gives none, but leaves no log entry.
    if (isProtected(stored))
        debugLog(QStringLiteral("[CredentialProtection] a stored credential has an unknown form"));
    co_return std::nullopt;
}
