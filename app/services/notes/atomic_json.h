#pragma once

#include "json.h"

#include <optional>
#include <QString>

// JSON files that hold their old or their new content at every moment: written to "<file>.tmp",
// synced, renamed over the target. Syncing the folder, which makes the rename durable, is left to
// the caller where a batch of writes shares one sync of its folder.
class AtomicJson final
{
public:
    AtomicJson() = delete;

    // Leaves the folder to the caller, who syncs it after the batch's last rename
    // (NotesFileSystem::syncDir). A full disk fails with NotesStorageFullException naming the file;
    // other failures pass unchanged. With keepBackup the previous content is first kept in
    // "<file>.bak".
    static void writeInBatch(const QString &file, const Json &map, bool keepBackup = false);
    // The same write without backup and without mapping failures, its folder synced, for background
    // workers.
    static void writeSync(const QString &file, const Json &map);
    // None when the file is missing, unreadable or malformed, or is not a regular file reached
    // without a link below `base` (none: the file's own folder); never fails.
    static std::optional<Json> readSync(const QString &file, const QString &base = {});
};
