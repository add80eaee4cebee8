/*
 * Checks that only one instance holds the lock, that a client can reach it through its socket, and
 * that the remains of a dead process do not block a new start. The socket path depends on
 * XDG_RUNTIME_DIR and DISPLAY, so the fixture sets both before any instance is made.
 */
#include "single_instance.h"

#include "await.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class SingleInstanceTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because tempDir() is used right after it.
        TestEnvironment::SetUp();
        // The mode is set explicitly, since the one mkpath gives depends on the umask and a folder
        // open to others is refused.
        const QString runtime = tempDir() + u"/runtime"_s;
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        // Makes the socket name predictable: ":47" becomes "_47" in it.
        qputenv("DISPLAY", ":47");
    }
    void TearDown() override
    {
        qunsetenv("XDG_RUNTIME_DIR");
        TestEnvironment::TearDown();
    }
};

TEST_F(SingleInstanceTest, SecondAsksTheFirstToShowItself)
{
    SingleInstance first;
    ASSERT_TRUE(first.acquire());
    int shown = 0;
    int quits = 0;
    first.onShowRequested = [&] { ++shown; };
    first.onQuitRequested = [&] { ++quits; };
    EXPECT_TRUE(first.socketPath().endsWith(u"/runtime/stellwick-_47.socket"_s));

    // A real second process would block in sendToFirst; run the client on a helper process.
    QProcess second;
    // The client connects to the socket, sends "show" and a newline, and prints the reply.
    second.start(u"/usr/bin/python3"_s,
        {u"-c"_s,
            u"import socket,sys; s=socket.socket(socket.AF_UNIX); s.connect(sys.argv[1]); s.sendall(b'show\\n'); "
            "print(s.recv(16).decode(), end='')"_s,
            first.socketPath()});
    // The wait keeps the event loop running, which lets the first instance answer while the client
    // blocks on its read.
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.readAllStandardOutput(), "ok\n");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(quits, 0);

    // The first instance is still alive here, so the lock is taken.
    SingleInstance other;
    EXPECT_FALSE(other.acquire());
}

TEST_F(SingleInstanceTest, StaleLockAndSocketAfterACrashAreTakenOver)
{
    const QString socketPath = SingleInstance().socketPath();
    // A lock of a process that no longer runs, and a socket file nobody listens on.
    QProcess dead;
    dead.start(u"true"_s);
    ASSERT_TRUE(dead.waitForStarted());
    // Read before the process ends, because QProcess reports 0 afterwards.
    const qint64 deadPid = dead.processId();
    // Reaps the child, so that its pid no longer belongs to any process.
    dead.waitForFinished();
    QFile lock(socketPath + u".lock"_s);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nstellwick\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    {
        QLocalServer stale;
        ASSERT_TRUE(stale.listen(socketPath));
    }
    // Closing the server may already have removed its socket file; an ordinary file then takes its
    // place, so that something always blocks the path.
    QFile leftover(socketPath);
    if (!leftover.exists()) {
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }

    SingleInstance instance;
    EXPECT_TRUE(instance.acquire());
}

TEST_F(SingleInstanceTest, RuntimeFolderMustBePrivate)
{
    const QString open = tempDir() + u"/open"_s;
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    EXPECT_EQ(SingleInstance::runtimeDir(), QString());
    EXPECT_EQ(SingleInstance().socketPath(), QString());

    // With the variable unset a fallback folder is used, and it must be open to its owner only.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = SingleInstance::runtimeDir();
    ASSERT_FALSE(fallback.isEmpty());
    struct stat info
    {
    };
    // lstat looks at the entry itself and would not follow a symbolic link.
    ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
