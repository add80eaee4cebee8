#include "security/secure_random.h"

#include <QtGlobal>
#include <sodium.h>

namespace {

void ensureSodium()
{
    // Thread-safe and idempotent; a process without a secure source must not go on with a weaker one.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        qFatal("The system's secure random source is unavailable");
}

} // namespace

QByteArray SecureRandom::bytes(qsizetype count)
{
    ensureSodium();
    QByteArray out(qMax<qsizetype>(count, 0), Qt::Uninitialized);
    randombytes_buf(out.data(), size_t(out.size()));
    return out;
}

QString SecureRandom::hexId(qsizetype byteCount)
{
    return QString::fromLatin1(bytes(byteCount).toHex());
}

quint32 SecureRandom::below(quint32 upperBound)
{
    ensureSodium();
    return randombytes_uniform(upperBound);
}
