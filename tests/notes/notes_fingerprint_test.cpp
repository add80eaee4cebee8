/*
 * Compares file fingerprints with a plain reimplementation of the hash, and one of them with a
 * fixed value. The hash covers the size in decimal, then the first MiB, then up to one MiB from
 * the end. Both the asynchronous and the synchronous call are used.
 */
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_fingerprint.h"

#include "notes_await.h"
#include "notes_files.h"
#include "test_environment.h"

namespace {

class NotesFingerprintTest : public TestEnvironment
{
protected:
    QString file(const QByteArray &bytes)
    {
        // The counter gives each call its own file, so contents of different sizes never overwrite
        // one another.
        const QString path = dataDir() + QStringLiteral("/f") + QString::number(++m_count);
        notes_files::write(path, bytes);
        return path;
    }

    // The documented hash over the given parts, computed plainly.
    static QString expected(const QList<QByteArray> &parts)
    {
        // The 64-bit FNV-1a offset basis; the multiplier below is its prime. The parts are hashed
        // as one stream.
        quint64 h = 0xcbf29ce484222325ULL;
        for (const QByteArray &part : parts) {
            for (const char c : part) {
                h ^= quint8(c);
                h *= 0x100000001b3ULL;
            }
        }
        // The hash is printed as a signed number. When the top bit is set, 0 - h gives the
        // magnitude after the minus sign.
        const qint64 s = qint64(h);
        return QStringLiteral("fnv64s:") + (s < 0 ? u'-' + QString::number(0 - h, 16) : QString::number(h, 16));
    }

    int m_count = 0;
};

TEST_F(NotesFingerprintTest, KnownValue)
{
    EXPECT_EQ(awaitOrFail(fingerprintFile(file("abc"))), u"fnv64s:-4821d5ff4053df7a");
    // An empty file still hashes its size, the single character 0.
    EXPECT_EQ(fingerprintFileSync(file("")), expected({"0"}));
}

TEST_F(NotesFingerprintTest, LargeFilesHashTheirFirstAndLastMiB)
{
    constexpr qsizetype mib = 1'048'576;
    QByteArray bytes(3 * mib, Qt::Uninitialized);
    // Without i / 4099 the bytes would repeat every 256 and all three MiB would be equal, hiding a
    // wrong offset.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4099);
    for (const qsizetype size : {mib, mib + 1, 2 * mib, 3 * mib}) {
        const QByteArray content = bytes.left(size);
        QList<QByteArray> parts{QByteArray::number(size), content.left(mib)};
        // At one MiB plus one byte the tail is that single byte, so nothing is hashed twice. At
        // three MiB it starts at two MiB and the middle is skipped.
        if (size > mib)
            parts.append(content.mid(size <= 2 * mib ? mib : size - mib, mib));
        EXPECT_EQ(fingerprintFileSync(file(content)), expected(parts)) << size;
    }
}

TEST_F(NotesFingerprintTest, MissingFileFails)
{
    EXPECT_TRUE(awaitThrows<NotesFileError>(fingerprintFile(dataDir() + QStringLiteral("/none"))));
}

} // namespace
