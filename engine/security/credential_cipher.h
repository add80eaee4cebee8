#pragma once

#include <optional>
#include <QByteArray>

// Authenticated encryption of credentials (XChaCha20-Poly1305) under a per-user key.
// A sealed value is the random nonce followed by the ciphertext and its tag.
class CredentialCipher final
{
public:
    static constexpr qsizetype keySize = 32;

    CredentialCipher() = delete;

    static QByteArray newKey();
    static bool isKey(const QByteArray &key);
    // The associated data is authenticated, not encrypted: it binds a value to its stored form.
    static QByteArray seal(const QByteArray &key, const QByteArray &plain, const QByteArray &associated);
    // None when the value was changed, sealed under another key or with other associated data.
    static std::optional<QByteArray> open(
        const QByteArray &key, const QByteArray &sealed, const QByteArray &associated);
};
