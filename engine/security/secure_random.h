#pragma once

#include <QByteArray>
#include <QString>

// The system's cryptographically secure random source, for ids, tokens and keys.
// Safe to call from any thread.
class SecureRandom final
{
public:
    SecureRandom() = delete;

    static QByteArray bytes(qsizetype count);
    // Lower-case hexadecimal, two digits per byte: 32 digits for the default 16 bytes.
    static QString hexId(qsizetype byteCount = 16);
    // A uniform draw from 0 to upperBound - 1 (0 when upperBound is below 2), without modulo bias.
    static quint32 below(quint32 upperBound);
};
