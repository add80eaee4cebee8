/*
 * Builds the folder of one made-up process under a given root, so that a process scan can run
 * without real processes.
 */
#include "fake_proc_tree.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

} // namespace

void addFakeProcess(const QString &root, qint64 pid, const QString &exe, const QString &comm, uint uid, qint64 parent)
{
    const QString folder = root + QLatin1Char('/') + QString::number(pid);
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!exe.isEmpty()) {
        // The target need not exist: a symbolic link may dangle, and the scan needs only its text.
        ASSERT_TRUE(QFile::link(exe, folder + QStringLiteral("/exe")));
    }
    writeText(folder + QStringLiteral("/comm"), comm + QLatin1Char('\n'));
    writeText(folder + QStringLiteral("/status"),
        QStringLiteral("Name:\t%1\nPPid:\t%2\nUid:\t%3\t%3\t%3\t%3\n").arg(comm).arg(parent).arg(uid));
}
