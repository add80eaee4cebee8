/*
 * Resolves the program's folders from the platform's standard locations or, while a test root is
 * set, from subfolders of it. Nothing is cached, so a new root counts from the next call.
 */
#include "app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

QString &testRoot()
{
    static QString root;
    return root;
}

QString ensurePrivateDir(const QString &path)
{
    QDir().mkpath(path);
    // Applied on each call, so a folder that already existed with wider rights is narrowed too;
    // parent folders keep their mode.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

QString AppPaths::dataDir()
{
    if (!testRoot().isEmpty())
        return ensurePrivateDir(testRoot() + QStringLiteral("/data"));
    // Not QStandardPaths::AppDataLocation: that follows QCoreApplication's names, which a
    // test runner or a second tool may set differently.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return ensurePrivateDir(base + u'/' + companyName + u'/' + productName);
}

QString AppPaths::tempDir()
{
    if (!testRoot().isEmpty()) {
        const QString path = testRoot() + QStringLiteral("/tmp");
        QDir().mkpath(path);
        return path;
    }
    return QDir::tempPath();
}

QString AppPaths::configDir()
{
    if (!testRoot().isEmpty())
        return ensurePrivateDir(testRoot() + QStringLiteral("/config"));
    // The user's other programs share this folder, so it is returned as it is, neither created nor
    // given a new mode.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void AppPaths::setTestRoot(const QString &root)
{
    testRoot() = root;
}
