/*
 * Opens, closes and erases an account's notes vault and holds its contents in memory in between.
 * Opening first closes what is open, then loads a snapshot, adopts it, writes recovered notes
 * back, purges old trash and releases the latch that ready() waits on. After a wait,
 * openAccount(), close() and deleteAccountData() compare their generation with m_generation before
 * they touch shared state. Erasing renames the account folder aside and removes it in a worker,
 * and a sweep at the next open picks up leftovers.
 */
#include "services/notes/notes_service.h"

#include "app_paths.h"
#include "clock.h"
#include "debug_log.h"
#include "error_text.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_ready_latch.h"
#include "services/notes/notes_repository.h"
#include "services/notes/notes_storage_full_exception.h"
#include "services/notes/notes_thread_pools.h"
#include "services/notes/notes_unavailable_error.h"

#include <cerrno>
#include <QPointer>
#include <QThreadPool>

namespace {

const QString logPrefix = QStringLiteral("[NotesService] ");

} // namespace

// The latch exists from the start, so ready(), clearMemory() and the destructor find m_ready set
// even when no account was ever opened.
NotesService::NotesService(QObject *parent)
    : ChangeNotifier(parent)
    , m_ready(std::make_shared<NotesReadyLatch>())
{ }

NotesService::~NotesService()
{
    // A wait for an opening of a store that is gone would never end.
    m_ready->complete();
}

QCoro::Task<void> NotesService::ready() const
{
    // The coroutine holds its own reference: openAccount() replaces m_ready, and the service
    // itself may be gone when the wait ends. No member is touched after the co_await.
    const std::shared_ptr<NotesReadyLatch> latch = m_ready;
    auto waiting = latch->wait();
    co_await waiting;
}

// Answers with a copy, so the caller's note does not change or vanish with later edits in memory.
std::optional<Note> NotesService::noteById(const QString &id) const
{
    const Note *note = m_notes.find(id);
    return note ? std::optional<Note>(*note) : std::nullopt;
}

std::optional<VaultFile> NotesService::fileById(const QString &id) const
{
    const VaultFile *file = m_files.find(id);
    return file ? std::optional<VaultFile>(*file) : std::nullopt;
}

std::optional<NoteFolder> NotesService::folderById(const std::optional<QString> &id) const
{
    const NoteFolder *folder = id ? m_folders.find(*id) : nullptr;
    return folder ? std::optional<NoteFolder>(*folder) : std::nullopt;
}

bool NotesService::isOpen() const
{
    return m_status == NotesStatus::ready && m_repository;
}

// A second call for the account that is already open or loading joins that opening. Another key,
// or the same key after an error, closes first and loads anew. A failed load ends as a status, not
// as an exception, so callers have to look at status() afterwards.
QCoro::Task<void> NotesService::openAccount(QString key)
{
    if (m_accountKey == key && (m_status == NotesStatus::ready || m_status == NotesStatus::loading)) {
        const std::shared_ptr<NotesReadyLatch> latch = m_ready;
        auto waiting = latch->wait();
        co_await waiting;
        co_return;
    }
    const QPointer<NotesService> self(this);
    auto closing = close();
    co_await closing;
    if (!self)
        co_return;

    // Taken after close(), which raises the counter too; a number taken earlier would already be
    // out of date here.
    const quint64 generation = ++m_generation;
    m_accountKey = key;
    m_status = NotesStatus::loading;
    // The previous latch may have been completed by clearMemory() and would let ready() return at
    // once, so this opening gets its own.
    m_ready = std::make_shared<NotesReadyLatch>();
    const std::shared_ptr<NotesReadyLatch> latch = m_ready;
    notifyListeners();

    // Kept until the generation has been checked, so that an opening overtaken by another cannot
    // put its error on the newer account.
    std::exception_ptr failure;
    try {
        // Inside the try on purpose: notesRoot() throws when there is no data directory, and that
        // has to become a status.
        const QString root = notesRoot();
        sweepDeleting(root);
        const auto repository = std::make_shared<NotesRepository>(accountFolder(root, key));
        auto loading = repository->load();
        NotesSnapshot snapshot = co_await loading;
        if (!self)
            co_return;
        // Overtaken during the load. This repository never reached m_repository, so no close()
        // would find it; its pending work is cancelled here and the snapshot is dropped.
        if (generation != m_generation) {
            auto cancelling = repository->cancelPending();
            co_await cancelling;
            co_return;
        }
        // Copied out first, because the snapshot is moved from in the next step. adopt() has to
        // precede the write-back and the purge, which read m_notes and m_repository.
        const QStringList recovered = snapshot.recovered;
        adopt(repository, std::move(snapshot));
        auto recovering = writeBackRecovered(repository, recovered);
        co_await recovering;
        if (self && generation == m_generation) {
            auto purging = purgeExpiredTrash();
            co_await purging;
        }
        if (self && generation == m_generation)
            scheduleIndex();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const NotesUnavailableError &) {
            // Covers the missing data directory reported by notesRoot(). It has its own status and
            // is not logged as a failed load.
            m_status = NotesStatus::unavailable;
        } catch (...) {
            debugLog(logPrefix + QStringLiteral("load failed: ") + errorText(failure));
            m_status = NotesStatus::error;
        }
    }
    // Completed after a failure as well, or those waiting in ready() and in a joined openAccount()
    // would hang.
    latch->complete();
    notifyListeners();
}

// Swaps in the loaded data without a co_await in between, so no other coroutine on this thread
// sees half of it. Retry and storage-full state of the former account is dropped. The status is
// set directly, without telling listeners; openAccount() notifies at its end.
void NotesService::adopt(const std::shared_ptr<NotesRepository> &repository, NotesSnapshot snapshot)
{
    m_repository = repository;
    m_notes = std::move(snapshot.notes);
    m_folders.clear();
    for (NoteFolder &folder : snapshot.folders)
        m_folders.put(std::move(folder));
    m_files.clear();
    for (VaultFile &file : snapshot.files)
        m_files.put(std::move(file));
    m_settings = std::move(snapshot.settings);
    m_unreadableCount = snapshot.unreadable;
    m_storageFull = false;
    m_retry.clear();
    m_status = NotesStatus::ready;
}

// A note rescued from the index has no file of its own any more: give it one, so it outlasts
// the next load. Its unreadable file stays set aside.
QCoro::Task<void> NotesService::writeBackRecovered(std::shared_ptr<NotesRepository> repository, QStringList ids)
{
    for (const QString &id : ids) {
        // Looked up anew in each round, since the note may have been deleted while an earlier
        // write was awaited.
        const Note *note = m_notes.find(id);
        if (!note)
            continue;
        try {
            auto writing = persistNote(repository, *note);
            co_await writing;
        } catch (const std::exception &error) {
            // A failed write is logged and the loop goes on, so one note cannot turn the whole
            // opening into an error.
            debugLog(logPrefix + QStringLiteral("restoring note ") + id + QStringLiteral(" failed: ")
                + QString::fromStdString(error.what()));
        }
    }
}

QCoro::Task<void> NotesService::close()
{
    const quint64 generation = ++m_generation;
    const QPointer<NotesService> self(this);
    // Emptying the member first makes isOpen() false at once and keeps a second close() from
    // closing the same repository again. Failed writes are retried before repository->close(),
    // while it can still take them.
    if (const auto repository = std::exchange(m_repository, nullptr)) {
        auto retries = writeRetries(repository);
        co_await retries;
        try {
            auto closing = repository->close();
            co_await closing;
        } catch (const std::exception &error) {
            debugLog(logPrefix + QStringLiteral("close flush failed: ") + QString::fromStdString(error.what()));
        }
    }
    // A later open, close or erase owns the state now.
    if (!self || generation != m_generation)
        co_return;
    // Cleared before the status changes, so listeners told of the closing find the maps empty and
    // no account key.
    clearMemory();
    setStatus(NotesStatus::closed);
}

QCoro::Task<void> NotesService::flush()
{
    // The local pointer keeps the repository alive if a close() empties the member during the
    // waits.
    const auto repository = m_repository;
    if (!repository)
        co_return;
    auto retries = writeRetries(repository);
    co_await retries;
    try {
        auto flushing = repository->flush();
        co_await flushing;
    } catch (const std::exception &error) {
        debugLog(logPrefix + QStringLiteral("flush failed: ") + QString::fromStdString(error.what()));
    }
}

QCoro::Task<void> NotesService::deleteAccountData(QString key)
{
    const QPointer<NotesService> self(this);
    if (m_accountKey == key) {
        const quint64 generation = ++m_generation;
        if (const auto repository = std::exchange(m_repository, nullptr)) {
            // Pending writes are cancelled here, where close() would flush them, and this is
            // awaited before the folder is moved.
            auto cancelling = repository->cancelPending();
            co_await cancelling;
        }
        // The disk part below runs whether or not this holds, and also for an account that is not
        // open. It uses static functions and locals only, so it does not need a living service.
        if (self && generation == m_generation) {
            clearMemory();
            setStatus(NotesStatus::closed);
        }
    }
    const QString root = notesRoot();
    const QString folder = accountFolder(root, key);
    if (!NotesFileSystem::status(folder).exists())
        co_return;
    // With the directory name abc at time 5000 the target is _deleting_abc_5000. It lies directly
    // under the root because sweepDeleting() lists only that level, and the time keeps repeated
    // erasures of one account apart.
    const QString erased = root + QStringLiteral("/_deleting_") + accountDirName(key) + u'_' + QString::number(now());
    if (!isInside(root, erased))
        throw NotesFileError("rename", erased, EACCES);
    NotesFileSystem::rename(folder, erased);
    // Removal goes on in the background; whatever it leaves is swept at the next open.
    NotesThreadPools::jobs().start([erased] {
        // The job captures the path alone, so it may outlive the service.
        try {
            NotesFileSystem::removeTree(erased);
        } catch (const NotesFileError &) { }
    });
}

void NotesService::dispose()
{
    // dispose() cannot wait, so a static coroutine finishes the closing. pendingRetries() copies
    // the unsaved records now, while the maps still hold them.
    if (const auto repository = std::exchange(m_repository, nullptr))
        closeDetached(repository, pendingRetries());
    m_importProgress.reset();
}

QString NotesService::notesRoot()
{
    const QString data = AppPaths::dataDir();
    // An empty path must stop here, or the result would be /notes at the top of the file system.
    if (data.isEmpty())
        throw NotesUnavailableError();
    return data + QStringLiteral("/notes");
}

QString NotesService::accountFolder(const QString &root, const QString &key)
{
    return root + QStringLiteral("/accounts/") + accountDirName(key);
}

void NotesService::sweepDeleting(const QString &root)
{
    // Before the first write there may be no root folder, and then there is nothing to list.
    if (NotesFileSystem::status(root).type != NotesFileType::directory)
        return;
    for (const QString &name : NotesFileSystem::list(root)) {
        const QString path = root + u'/' + name;
        // Both tests guard a recursive removal: the name must carry the erase prefix and the path
        // must lie inside the root.
        if (!name.startsWith(u"_deleting_") || !isInside(root, path))
            continue;
        try {
            if (NotesFileSystem::status(path).type == NotesFileType::directory)
                NotesFileSystem::removeTree(path);
        } catch (const NotesFileError &) { }
    }
}

void NotesService::clearMemory()
{
    m_notes.clear();
    m_folders.clear();
    m_files.clear();
    m_settings = NotesSettings{};
    m_unreadableCount = 0;
    m_storageFull = false;
    m_accountKey.reset();
    m_retry.clear();
    // An overtaken openAccount() returns without completing its latch, so those waiting on it are
    // released here.
    m_ready->complete();
    setImportProgress(std::nullopt);
}

void NotesService::setStatus(NotesStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    notifyListeners();
}

void NotesService::setImportProgress(std::optional<ImportProgress> progress)
{
    // Clearing absent progress stays silent, while a new value is signalled even if it equals the
    // last one.
    if (!progress && !m_importProgress)
        return;
    m_importProgress = std::move(progress);
    Q_EMIT importProgressChanged();
}

void NotesService::setStorageFull(bool full)
{
    if (m_storageFull == full)
        return;
    m_storageFull = full;
    notifyListeners();
}

void NotesService::scheduleIndex()
{
    if (!m_repository)
        return;
    const QPointer<NotesService> self(this);
    // A service gone by writing time leaves an index of no notes: every note is read from its file.
    m_repository->scheduleIndexWrite([self] { return self ? self->indexContent() : NotesIndexContent(); });
}

// Copies of the notes only: the document itself is made in the repository's worker.
NotesIndexContent NotesService::indexContent() const
{
    // The two lists run in parallel: entry i of mtimes belongs to entry i of notes, so both are
    // appended in the same callback.
    NotesIndexContent content;
    content.notes.reserve(m_notes.size());
    content.mtimes.reserve(m_notes.size());
    m_notes.forEachWithFileTime([&content](const Note &note, qint64 time) {
        content.notes.append(note);
        content.mtimes.append(time);
    });
    content.generatedAt = now();
    return content;
}

qint64 NotesService::now()
{
    return Clock::nowMs();
}
