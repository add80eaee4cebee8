/*
 * Handles real files for the tests: write() and setMtimeUs() report failures as test failures,
 * while read() answers an unreadable file with empty bytes and readJson() answers unparsable
 * content with a default Json.
 */
#include "notes_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <sys/stat.h>

namespace notes_files {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

Json readJson(const QString &path)
{
    return json::parse(read(path)).value_or(Json());
}

bool exists(const QString &path)
{
    // lstat looks at a link itself, so a link whose target is gone still counts as existing.
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void setMtimeUs(const QString &path, qint64 us)
{
    // Sets access and modification time alike: 1,500,000 µs becomes 1 s and 500,000,000 ns.
    const timespec times[2] = {{us / 1'000'000, (us % 1'000'000) * 1000}, {us / 1'000'000, (us % 1'000'000) * 1000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QStringList list(const QString &dir)
{
    // System adds sockets, pipes and dangling links to the listing.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray pngOf(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace notes_files
