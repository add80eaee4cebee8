/*
 * Checks LinuxProcessScan on a made-up process folder, where the test picks pids, users and
 * parents, and on the real one with a single child process. A scan is given the folder, its own
 * pid, a user id and a function that signals a pid; endMatching then asks a predicate about the
 * processes and returns those it ended. Since signalling goes through that function, made-up pids
 * are only recorded.
 */
#include "fake_proc_tree.h"
#include "platform/desktop/linux_process_scan.h"
#include "test_environment.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class LinuxProcessScanTest : public TestEnvironment
{
protected:
    void addProcess(qint64 pid, const QString &exe, const QString &comm, uint uid, qint64 parent)
    {
        addFakeProcess(procRoot(), pid, exe, comm, uid, parent);
    }
    QString procRoot() const { return tempDir() + u"/proc"_s; }
};

TEST_F(LinuxProcessScanTest, EndsOnlyChosenProcessesOfThisUserOutsideItsOwnLine)
{
    const uint me = 1000;
    const qint64 ownPid = 50;
    addProcess(1, u"/sbin/init"_s, u"systemd"_s, 0, 0);
    addProcess(20, u"/usr/bin/steam"_s, u"steam"_s, me, 1); // our ancestor: a blocked name, still spared
    addProcess(ownPid, u"/opt/stellwick/stellwick_app"_s, u"stellwick_app"_s, me, 20);
    addProcess(100, u"/usr/bin/steam"_s, u"steam"_s, me, 1);
    addProcess(101, u"/usr/bin/steam"_s, u"steam"_s, me + 1, 1); // another user's
    // Linux adds " (deleted)" to the link of a program whose file is gone. The predicate expects
    // plain "Game.bin", so the scan has to cut the suffix off.
    addProcess(102, u"/opt/game/Game.bin (deleted)"_s, u"game-main"_s, me, 1);
    addProcess(103, u"/usr/bin/gedit"_s, u"gedit"_s, me, 1);
    addProcess(104, QString(), u"steam"_s, me, 1); // exe unreadable
    // A folder whose name is not a number, as in the real process folder, must be passed over.
    ASSERT_TRUE(QDir().mkpath(procRoot() + u"/self"_s));

    QList<qint64> signalled;
    QList<ScannedProcess> seen;
    const LinuxProcessScan scan(procRoot(), ownPid, me, [&](qint64 pid) {
        signalled.append(pid);
        return true;
    });
    const QList<ScannedProcess> ended = scan.endMatching([&](const ScannedProcess &process) {
        seen.append(process);
        return process.exeName == u"steam"_s || process.exeName == u"Game.bin"_s;
    });

    std::sort(signalled.begin(), signalled.end());
    EXPECT_EQ(signalled, (QList<qint64>{100, 102}));
    ASSERT_EQ(ended.size(), 2);
    QStringList names;
    for (const ScannedProcess &process : seen)
        names.append(QString::number(process.pid) + u'=' + process.exeName + u'/' + process.comm);
    // Sorted as text, so "100=" comes before "1=": the digit 0 sorts ahead of the equals sign.
    names.sort();
    // The predicate is also asked about the ancestor 20 and the other user's 101, so it is the
    // scan itself that spares them after a match. Its own pid 50 and the linkless 104 are not
    // offered at all.
    EXPECT_EQ(names,
        (QStringList{u"100=steam/steam"_s, u"101=steam/steam"_s, u"102=Game.bin/game-main"_s, u"103=gedit/gedit"_s,
            u"1=init/systemd"_s, u"20=steam/steam"_s}));
}

TEST_F(LinuxProcessScanTest, MissingFolderThrows)
{
    // A missing folder is an error and not an empty list, so a failed scan can be told from one
    // that found nothing.
    const LinuxProcessScan scan(tempDir() + u"/none"_s, 1, 1000, [](qint64) { return false; });
    EXPECT_THROW(scan.endMatching([](const ScannedProcess &) { return true; }), std::runtime_error);
}

// A real child under a blocked program's name, found in the real process folder; the signal function
// refuses every other pid, so nothing but the child can be reached.
TEST_F(LinuxProcessScanTest, RealChildReceivesTermination)
{
    const QString copy = tempDir() + u"/blockedgame"_s;
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
    QProcess child;
    child.start(copy, {u"60"_s});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 childPid = child.processId();

    QList<qint64> refused;
    const LinuxProcessScan scan(u"/proc"_s, ::getpid(), ::getuid(), [&](qint64 pid) {
        if (pid != childPid) {
            refused.append(pid);
            return false;
        }
        return LinuxProcessScan::terminateProcess(pid);
    });
    const QList<ScannedProcess> ended
        = scan.endMatching([](const ScannedProcess &process) { return process.exeName == u"blockedgame"_s; });

    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.first().pid, childPid);
    EXPECT_EQ(ended.first().comm, u"blockedgame"_s);
    EXPECT_TRUE(refused.isEmpty());
    // The wait is shorter than the child's 60 seconds, so the child cannot simply have run out.
    ASSERT_TRUE(child.waitForFinished(10'000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // For a child ended by a signal, QProcess on Unix reports the signal's number here, which
    // tells SIGTERM from a harder kill.
    EXPECT_EQ(child.exitCode(), SIGTERM);
}

} // namespace
