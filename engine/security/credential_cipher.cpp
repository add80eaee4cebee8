/*
 * Seals byte arrays with libsodium and opens them again, both directions relying on one layout: 24
 * bytes of nonce, the ciphertext, then 16 bytes of tag.
 */
#include "security/credential_cipher.h"

#include "security/secure_random.h"

#include <sodium.h>

namespace {

static_assert(CredentialCipher::keySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
constexpr qsizetype nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype tagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const auto *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

QByteArray CredentialCipher::newKey()
{
    return SecureRandom::bytes(keySize);
}

bool CredentialCipher::isKey(const QByteArray &key)
{
    // Only the length is tested, so any 32 bytes pass.
    return key.size() == keySize;
}

QByteArray CredentialCipher::seal(const QByteArray &key, const QByteArray &plain, const QByteArray &associated)
{
    Q_ASSERT(isKey(key));
    // Drawn anew for each value, since a nonce must not repeat under one key; this call also
    // initialises libsodium for the encryption below. The resize keeps these bytes at the front.
    // Ten plain bytes give 24 + 10 + 16 = 50.
    QByteArray sealed = SecureRandom::bytes(nonceBytes);
    sealed.resize(nonceBytes + plain.size() + tagBytes);
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + nonceBytes, &written, bytesOf(plain),
        (unsigned long long)plain.size(), bytesOf(associated), (unsigned long long)associated.size(), nullptr, out,
        bytesOf(key));
    return sealed;
}

std::optional<QByteArray> CredentialCipher::open(
    const QByteArray &key, const QByteArray &sealed, const QByteArray &associated)
{
    // The length check keeps the size computed below from going negative. Exactly 40 bytes is
    // allowed and can yield an empty value, which is not the same as none.
    if (sodium_init() < 0 || !isKey(key) || sealed.size() < nonceBytes + tagBytes)
        return std::nullopt;
    QByteArray plain(sealed.size() - nonceBytes - tagBytes, Qt::Uninitialized);
    unsigned long long written = 0;
    const auto *in = bytesOf(sealed);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char *>(plain.data()), &written, nullptr,
            in + nonceBytes, (unsigned long long)(sealed.size() - nonceBytes), bytesOf(associated),
            (unsigned long long)associated.size(), in, bytesOf(key))
        != 0)
        return std::nullopt;
    return plain;
}
