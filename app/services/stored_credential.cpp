/*
 * Passes credentials between callers and SettingsStore through CredentialProtection, so write
 * stores only the protected form. A read that finds an unprotected value sends it through write
 * before returning it.
 */
#include "services/stored_credential.h"

#include "security/credential_protection.h"
#include "storage/settings_store.h"

QCoro::Task<std::optional<QString>> StoredCredential::read(QString key)
{
    const std::optional<QString> stored = SettingsStore::instance().getString(key);
    // An empty entry counts as no credential, just like a missing one.
    if (!stored || stored->isEmpty())
        co_return std::nullopt;
    if (CredentialProtection::isProtected(*stored)) {
        auto unprotecting = CredentialProtection::instance().unprotect(*stored);
        co_return co_await unprotecting;
    }
    const QString plain = *stored;
    auto writing = write(key, plain);
    // The outcome is ignored: the caller gets the plain value even when the write back fails.
    co_await writing;
    co_return plain;
}

QCoro::Task<bool> StoredCredential::write(QString key, QString value)
{
    auto protecting = CredentialProtection::instance().protect(value);
    const std::optional<QString> protectedValue = co_await protecting;
    if (!protectedValue)
        co_return false;
    auto storing = SettingsStore::instance().setString(key, *protectedValue);
    co_return co_await storing;
}
