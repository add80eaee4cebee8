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

bool isStorageFull(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NotesStorageFullException &) {
        return true;
    } catch (const NotesFileError &fileError) {
        return NotesFileSystem::isStorageFull(fileError.code());
    } catch (...) {
        return false;
    }
}

void logRetryFailure(const std::exception &error)
{
    debugLog(QStringLiteral("[NotesService] retry write failed: ") + QString::fromStdString(error.what()));
}

} // namespace

QCoro::Task<void> NotesService::persistNote(std::shared_ptr<NotesRepository> repository, Note note)
{
    const quint64 generation = m_generation;
    const QPointer<NotesService> self(this);
    std::optional<qint64> mtime;
    std::exception_ptr failure;
    try {
        auto writing = repository->writeNote(note);
        mtime = co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        if (!m_retry.notes.contains(note.id))
            m_retry.notes.append(note.id);
        if (!isStorageFull(failure))
            std::rethrow_exception(failure);
        setStorageFull(true);
        throw NotesStorageFullException(note.id);
    }
    m_retry.notes.removeAll(note.id);
    if (mtime)
        m_noteTimes.insert(note.id, *mtime);
    setStorageFull(false);
    scheduleIndex();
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
        auto writing = repository->writeFolders(m_folders.values());
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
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
    for (const Note &note : items.notes) {
        try {
            auto writing = persistNote(repository, note);
            co_await writing;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    for (const VaultFile &file : items.files) {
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

QCoro::Task<void> NotesService::writeRetries(std::shared_ptr<NotesRepository> repository, QString exceptNoteId)
{
    if (m_retry.isEmpty())
        co_return;
    const QPointer<NotesService> self(this);
    // Items deleted for good meanwhile are dropped: their files are never recreated.
    m_retry.notes.removeIf([&](const QString &id) { return !m_notes.contains(id); });
    m_retry.files.removeIf([&](const QString &id) { return !m_files.contains(id); });
    ChangedItems items;
    for (const QString &id : m_retry.notes) {
        if (id != exceptNoteId)
            items.notes.append(*m_notes.find(id));
    }
    for (const QString &id : m_retry.files)
        items.files.append(*m_files.find(id));
    const bool folders = m_retry.folders;
    const bool settings = m_retry.settings;
    try {
        auto writing = persistAll(repository, items, folders);
        co_await writing;
    } catch (const std::exception &error) {
        logRetryFailure(error);
    }
    if (settings && self) {
        try {
            auto writing = persistSettings(repository);
            co_await writing;
        } catch (const std::exception &error) {
            logRetryFailure(error);
        }
    }
}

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
    if (m_retry.folders)
        writes.folders = m_folders.values();
    if (m_retry.settings)
        writes.settings = m_settings;
    return writes;
}

QCoro::Task<void> NotesService::closeDetached(std::shared_ptr<NotesRepository> repository, PendingWrites writes)
{
    try {
        for (const Note &note : writes.notes) {
            auto writing = repository->writeNote(note);
            co_await writing;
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
    try {
        auto closing = repository->close();
        co_await closing;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[NotesService] close flush failed: ") + QString::fromStdString(error.what()));
    }
}
