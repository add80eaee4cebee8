#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QSet>
#include <QString>

// One running process as the process folder shows it.
struct ScannedProcess
{
    qint64 pid = 0;
    QString exeName; // file name of the executable, without " (deleted)"
    QString comm; // the process name, trimmed
};

// Finds and ends blocked processes through the process folder. The folder and the signal are seams,
// so tests run against a fake tree and a signal function that only reaches their own children.
class LinuxProcessScan final
{
public:
    using Terminate = std::function<bool(qint64 pid)>;

    // Sends the termination signal.
    static bool terminateProcess(qint64 pid);

    LinuxProcessScan();
    LinuxProcessScan(QString procRoot, qint64 ownPid, uint ownUid, Terminate terminate);

    // Ends every process that `shouldEnd` picks, but only processes of this user (real uid), never
    // this program nor its ancestors; gives the processes it ended. Throws when the folder cannot be
    // listed.
    QList<ScannedProcess> endMatching(const std::function<bool(const ScannedProcess &)> &shouldEnd) const;

private:
    struct Status
    {
        uint realUid = 0;
        qint64 parentPid = 0;
    };

    std::optional<ScannedProcess> read(qint64 pid) const;
    std::optional<Status> status(qint64 pid) const;
    QSet<qint64> ancestors() const;

    QString m_procRoot;
    qint64 m_ownPid;
    uint m_ownUid;
    Terminate m_terminate;
};
