#pragma once

#include "json.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

// JSON files that hold their old or their new content at every moment: written to "<file>.tmp",
// synced, renamed over the target, then the folder is synced, which makes the rename durable.
class AtomicJson final
{
public:
    AtomicJson() = delete;

    // A full disk fails with NotesStorageFullException naming the file; other failures pass unchanged.
    // With keepBackup the previous content is first kept in "<file>.bak".
    static QCoro::Task<void> write(QString file, Json map, bool keepBackup = false);
    // The same write, without backup, leaving the folder to the caller: a batch of writes into one
    // folder syncs it once after its last rename (NotesFileSystem::syncDir) and only then ends.
    static void writeInBatch(const QString &file, const Json &map);
    // The same write without backup and without mapping failures, for background workers.
    static void writeSync(const QString &file, const Json &map);
    // None when the file is missing, unreadable or malformed; never fails.
    static std::optional<Json> readSync(const QString &file);
};
