// How the service's changes reach the disk: one helper per kind of record, each keeping the retry
// set, so that a write that failed (a full disk) is written again in its current form.
#include "services/notes/notes_service.h"

#include "debug_log.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_repository.h"
#include "services/notes/notes_storage_full_exception.h"

#include <QPointer>

namespace {

// Writes the service's records through the repository and books each outcome in m_retry. The
// persist helpers remember the generation before they wait, touch the retry set only if the same
// load of the store is still current, and then throw the failure on to their caller. persistAll
// combines them, and writeRetries feeds it from the retry set and logs errors instead of passing
// them on. For closing, pendingRetries copies the outstanding records out of memory, and
// closeDetached writes such a set and closes the repository without using the service's members.
void logRetryFailure(const std::exception &error)
{
    debugLog(QStringLiteral("[NotesService] retry write failed: ") + QString::fromStdString(error.what()));
}

} // namespace

// A batch of one, so that the retry bookkeeping for notes lives in persistNotes alone.
QCoro::Task<void> NotesService::persistNote(std::shared_ptr<NotesRepository> repository, Note note)
{
    auto writing = persistNotes(std::move(repository), {note});
    co_await writing;
}

// One batch, so the notes folder is synced once for all of them; each note's outcome is kept as
// if it had been written alone, and the first failure is thrown once every note was attempted.
QCoro::Task<void> NotesService::persistNotes(std::shared_ptr<NotesRepository> repository, QList<Note> notes)
{
    // Must be read before the wait; read afterwards it would equal the current value and show no
    // change.
    const quint64 generation = m_generation;
    const QPointer<NotesService> self(this);
    QList<NoteWriteResult> results;
    try {
        auto writing = repository->writeNotes(notes);
        results = co_await writing;
    } catch (...) {
        // A throw for the whole batch becomes one failed result per note, so the loop below can
        // treat both kinds of failure alike and put each note in the retry set.
        results = QList<NoteWriteResult>(notes.size(), NoteWriteResult{std::nullopt, std::current_exception()});
    }
    std::exception_ptr first;
    // The order matters: m_generation may be read only once self is known to be alive.
    const bool current = self && generation == m_generation;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const Note &note = notes[i];
        // Results are matched by position, so writeNotes has to return one for each note, in the
        // order given.
        const NoteWriteResult &result = results[i];
        // The retry set is gone or belongs to another load by now. Only the first error is still
        // gathered for the caller.
        if (!current) {
            if (result.error && !first)
                first = result.error;
            continue;
        }
        if (result.error) {
            // Keeps an id listed once, however often its write fails.
            if (!m_retry.notes.contains(note.id))
                m_retry.notes.append(note.id);
            const bool full = NotesFileSystem::isStorageFull(result.error);
            if (full)
                setStorageFull(true);
            // A full disk reaches the caller as NotesStorageFullException with the note's id,
            // whatever the original error was; other errors pass unchanged.
            if (!first)
                first = full ? std::make_exception_ptr(NotesStorageFullException(note.id)) : result.error;
            continue;
        }
        m_retry.notes.removeAll(note.id);
        if (result.mtime)
            m_notes.setFileTime(note.id, *result.mtime);
        // A successful write shows that there is room again. Within a batch the later result
        // decides: a full disk at the first note and a success at the second leave the flag
        // cleared.
        setStorageFull(false);
        scheduleIndex();
    }
    // Thrown only now, so that the notes after a failed one are booked too.
    if (first)
        std::rethrow_exception(first);
}

QCoro::Task<void> NotesService::persistFileMeta(std::shared_ptr<NotesRepository> repository, VaultFile file)
{
    const quint64 generation = m_generation;
    const QPointer<NotesService> self(this);
    std::exception_ptr failure;
    try {
        auto writing = repository->writeFileMeta(file);
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && generation == m_generation) {
        // Removing first and adding back on failure keeps the id in the list at most once, and a
        // success leaves it out.
        m_retry.files.removeAll(file.id);
        if (failure)
            m_retry.files.append(file.id);
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> NotesService::persistFolders(std::shared_ptr<NotesRepository> repository)
{
    const quint64 generation = m_generation;
    const QPointer<NotesService> self(this);
    std::exception_ptr failure;
    try {
        // The folders are written as one whole list, which is why a single flag is enough for the
        // retry where notes and files need ids.
        auto writing = repository->writeFolders(m_folders.values());
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    // Assigned either way, so a later success also clears the mark of an earlier failure.
    if (self && generation == m_generation)
        m_retry.folders = bool(failure);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> NotesService::persistSettings(std::shared_ptr<NotesRepository> repository)
{
    const quint64 generation = m_generation;
    const QPointer<NotesService> self(this);
    std::exception_ptr failure;
    try {
        // Takes the settings as they are when the write starts, so a retry stores the latest ones
        // and not those that failed.
        auto writing = repository->writeSettings(m_settings);
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && generation == m_generation)
        m_retry.settings = bool(failure);
    if (failure)
        std::rethrow_exception(failure);
}

// Attempts every write so that memory and disk do not part; the first error is reported at the end.
QCoro::Task<void> NotesService::persistAll(
    std::shared_ptr<NotesRepository> repository, ChangedItems items, bool folders)
{
    std::exception_ptr first;
    if (folders) {
        try {
            auto writing = persistFolders(repository);
            co_await writing;
        } catch (...) {
            first = std::current_exception();
        }
    }
    if (!items.notes.isEmpty()) {
        try {
            auto writing = persistNotes(repository, items.notes);
            co_await writing;
        } catch (...) {
            // Keeps the earliest error: if the folders and then a note fail, the caller gets the
            // folders' error.
            if (!first)
                first = std::current_exception();
        }
    }
    for (const VaultFile &file : items.files) {
        // Each file has its own try, so one that fails does not hold up those after it.
        try {
            auto writing = persistFileMeta(repository, file);
            co_await writing;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// Tries once more what is in the retry set. The note named by exceptNoteId is not written here but
// keeps its place in the set.
QCoro::Task<void> NotesService::writeRetries(std::shared_ptr<NotesRepository> repository, QString exceptNoteId)
{
    if (m_retry.isEmpty())
        co_return;
    const QPointer<NotesService> self(this);
    // Items deleted for good meanwhile are dropped: their files are never recreated.
    m_retry.notes.removeIf([&](const QString &id) { return !m_notes.contains(id); });
    m_retry.files.removeIf([&](const QString &id) { return !m_files.contains(id); });
    ChangedItems items;
    // The ids missing from the maps were removed just above and nothing waits in between, so find
    // cannot come back empty here or for the files.
    for (const QString &id : m_retry.notes) {
        if (id != exceptNoteId)
            items.notes.append(*m_notes.find(id));
    }
    for (const QString &id : m_retry.files)
        items.files.append(*m_files.find(id));
    // Both flags are copied before the first wait, as the helpers change m_retry and the service
    // may be gone afterwards.
    const bool folders = m_retry.folders;
    const bool settings = m_retry.settings;
    try {
        auto writing = persistAll(repository, items, folders);
        co_await writing;
    } catch (const std::exception &error) {
        // Logging is enough here: for the current load, the helper that failed has already kept
        // its record in the retry set.
        logRetryFailure(error);
    }
    // persistSettings reads members of the service, so it may be called only if the service
    // survived the wait above.
    if (settings && self) {
        try {
            auto writing = persistSettings(repository);
            co_await writing;
        } catch (const std::exception &error) {
            logRetryFailure(error);
        }
    }
}

// Copies the records themselves and not their ids, so the result stays usable after the maps
// change. Ids no longer in the maps are passed over, and the retry set is left as it is.
NotesService::PendingWrites NotesService::pendingRetries() const
{
    PendingWrites writes;
    for (const QString &id : m_retry.notes) {
        if (const Note *note = m_notes.find(id))
            writes.notes.append(*note);
    }
    for (const QString &id : m_retry.files) {
        if (const VaultFile *file = m_files.find(id))
            writes.files.append(*file);
    }
    // Folders and settings stay unset unless their last write failed, and closeDetached then
    // leaves them alone.
    if (m_retry.folders)
        writes.folders = m_folders.values();
    if (m_retry.settings)
        writes.settings = m_settings;
    return writes;
}

// Takes all it needs as arguments and reads no member, so it can run on after the service is gone.
QCoro::Task<void> NotesService::closeDetached(std::shared_ptr<NotesRepository> repository, PendingWrites writes)
{
    try {
        auto writingNotes = repository->writeNotes(writes.notes);
        const QList<NoteWriteResult> results = co_await writingNotes;
        for (const NoteWriteResult &result : results) {
            // writeNotes reports a note's failure in its result, so it has to be thrown here to
            // reach the log. It also ends the remaining writes, which share this try block.
            if (result.error)
                std::rethrow_exception(result.error);
        }
        for (const VaultFile &file : writes.files) {
            auto writing = repository->writeFileMeta(file);
            co_await writing;
        }
        if (writes.folders) {
            auto writing = repository->writeFolders(*writes.folders);
            co_await writing;
        }
        if (writes.settings) {
            auto writing = repository->writeSettings(*writes.settings);
            co_await writing;
        }
    } catch (const std::exception &error) {
        logRetryFailure(error);
    }
    // Has its own try block, so the repository is closed even when one of the writes above failed
    // with a std::exception.
    try {
        auto closing = repository->close();
        co_await closing;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[NotesService] close flush failed: ") + QString::fromStdString(error.what()));
    }
}
