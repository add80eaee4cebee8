#pragma once

#include "services/notes/notes_file_system.h"
#include "services/notes/notes_snapshot.h"

#include <exception>
#include <optional>
#include <utility>

// Reads one account folder in a single synchronous pass, built to open a damaged folder: it trusts
// the index only for unchanged note files, sets unreadable notes aside, rebuilds lost file records
// and clears old staging leftovers. Runs in a background worker on copied values.
class NotesDiskLoader final
{
public:
    NotesDiskLoader() = delete;

    // now is the load's one time stamp (milliseconds) for every age test and quarantine name.
    // A failure to list or create a folder throws NotesFileError, also when a link or anything but a
    // folder stands in place of notes/ or files/.
    static NotesSnapshot loadSync(const QString &root, qint64 now);

private:
    // A note file to read, at its position among the notes found; the note stays none when the file
    // holds no readable note of its own id.
    struct FileReading
    {
        qsizetype at = 0;
        QString path;
        std::optional<Note> note;
        NoteSearchText searchText;

        // Follows no link below the account folder.
        void read(const QString &root, const QString &id);
    };

    static void removeTemporaryFiles(const QString &dir);
    static std::optional<QList<NoteFolder>> readFolders(const QString &file);
    // All but the notes: temporary files, folders, settings and stored files.
    static void loadRest(const QString &root, qint64 now, NotesSnapshot &snapshot);
    static void loadNotes(const QString &root, qint64 now, NotesSnapshot &snapshot);
    static void loadFiles(const QString &root, qint64 now, NotesSnapshot &snapshot);
    static std::optional<VaultFile> readFileRecord(const QString &root, const QString &folder, const QString &id);
    static std::optional<VaultFile> rebuildFileRecord(const QString &folder, const QString &id, qint64 now);
    // Creates root/name unless it is there; throws NotesFileError when a link or anything but a
    // folder is in its place.
    static QString makeFolder(const QString &root, const QString &name);
    static void quarantine(const QString &file, const QString &root, qint64 now);
    static void cleanStaging(const QString &folder, qint64 now);
    static bool olderThanAnHour(qint64 mtimeUs, qint64 now);
    static void tryDelete(const QString &path);
};
