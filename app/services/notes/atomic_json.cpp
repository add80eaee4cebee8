/*
 * Replaces a JSON file by writing a sibling temporary file and renaming it over the target, so a
 * failure before the rename leaves the old content in place. Both public writers go through
 * writeNow and differ in backup, folder sync and error mapping. The temporary name derives from
 * the target alone, so writes of one file must not overlap.
 */
#include "services/notes/atomic_json.h"

#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_storage_full_exception.h"

namespace {

void removeQuietly(const QString &path)
{
    // A failed removal is swallowed so that it cannot replace the error the callers are about to
    // rethrow.
    try {
        NotesFileSystem::remove(path);
    } catch (const NotesFileError &) { }
}

// Keeps the file's present content in "<file>.bak", itself replaced through a temporary file.
void keepBackupOf(const QString &file)
{
    const QString backup = file + QStringLiteral(".bak");
    const QString temp = backup + QStringLiteral(".tmp");
    try {
        NotesFileSystem::remove(temp);
        // The old backup stays until the rename, and the file itself is copied, not moved, so it
        // never goes missing.
        NotesFileSystem::copyFile(file, temp);
        NotesFileSystem::rename(temp, backup);
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
}

enum class FolderSync { now, byCaller };

void writeNow(const QString &file, const Json &map, bool keepBackup, FolderSync folderSync = FolderSync::now)
{
    const QString dir = file.left(file.lastIndexOf(u'/'));
    NotesFileSystem::makePath(dir);
    const std::string text = map.dump();
    const QString temp = file + QStringLiteral(".tmp");
    try {
        // A left-over temporary file, even a link, is replaced rather than written through.
        NotesFileSystem::remove(temp);
        NotesFileSystem::writeFile(temp, QByteArray::fromStdString(text));
        // On a first write there is nothing to back up. A failed backup abandons the write before
        // the target changes.
        if (keepBackup && NotesFileSystem::status(file).type == NotesFileType::regular)
            keepBackupOf(file);
        NotesFileSystem::rename(temp, file);
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
    if (folderSync == FolderSync::now)
        NotesFileSystem::syncDir(dir);
}

void mapStorageFull(const NotesFileError &error, const QString &file)
{
    if (NotesFileSystem::isStorageFull(error.code()))
        throw NotesStorageFullException(file);
}

} // namespace

void AtomicJson::writeInBatch(const QString &file, const Json &map, bool keepBackup)
{
    try {
        writeNow(file, map, keepBackup, FolderSync::byCaller);
    } catch (const NotesFileError &error) {
        // Returns for any error but a full disk, which then passes on unchanged.
        mapStorageFull(error, file);
        throw;
    }
}

void AtomicJson::writeSync(const QString &file, const Json &map)
{
    writeNow(file, map, false);
}

std::optional<Json> AtomicJson::readSync(const QString &file, const QString &base)
{
    const auto bytes = NotesFileSystem::readAll(file, base);
    if (!bytes)
        return std::nullopt;
    return json::parse(*bytes);
}
