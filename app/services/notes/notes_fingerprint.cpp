/*
 * Builds a fingerprint from a file's length and at most 2 MiB of its content, directly or in a
 * worker. In larger files a change in the middle that keeps the length goes unnoticed.
 */
#include "services/notes/notes_fingerprint.h"

#include "services/notes/notes_file_system.h"
#include "services/notes/notes_worker.h"

namespace {

constexpr qint64 mib = 1'048'576;
constexpr quint64 offsetBasis = 0xcbf29ce484222325ULL;
constexpr quint64 prime = 0x100000001b3ULL;

void mix(quint64 &hash, QByteArrayView bytes)
{
    for (const char byte : bytes) {
        hash ^= quint64(quint8(byte));
        hash *= prime;
    }
}

QString signedHex(quint64 hash)
{
    if (qint64(hash) >= 0)
        return QString::number(hash, 16);
    // Prints the hash as a signed number: all 64 bits set gives "-1".
    return u'-' + QString::number(quint64(0) - hash, 16);
}

} // namespace

QString fingerprintFileSync(const QString &path)
{
    NotesFileSystem::Reader reader(path);
    const qint64 length = reader.size();
    quint64 hash = offsetBasis;
    mix(hash, QByteArray::number(length));
    mix(hash, reader.readAt(0, qMin(length, mib)));
    // A file of 1.5 MiB is read whole, one of 5 MiB only in its first and last MiB.
    if (length > mib)
        mix(hash, reader.readAt(length <= 2 * mib ? mib : length - mib, mib));
    return QStringLiteral("fnv64s:") + signedHex(hash);
}

QCoro::Task<QString> fingerprintFile(QString path)
{
    auto work = runInWorker(&fingerprintFileSync, path);
    co_return co_await work;
}
