/*
 * Turns each change to a vault into a job on one serial queue. The write methods work out and
 * check their paths first, then hand run a job with the values it needs; run counts the jobs and
 * gathers the folders they name, and starts a background sync when the count is back at zero. The
 * index starts apart: its builder waits for the timer or a flush, and its write then joins the
 * same queue. Loading and summing the size go to a worker without joining the queue, so they are
 * not ordered against writes.
 */
#include "services/notes/notes_repository.h"

#include "clock.h"
#include "services/notes/atomic_json.h"
#include "services/notes/notes_disk_loader.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_staged_file_error.h"
#include "services/notes/notes_storage_full_exception.h"
#include "services/notes/notes_thread_pools.h"
#include "services/notes/notes_worker.h"
#include "services/notes/vault_path.h"

#include <cerrno>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

namespace {

qint64 usedBytesSync(const QString &root)
{
    if (NotesFileSystem::status(root).type != NotesFileType::directory)
        return 0;
    return NotesFileSystem::treeSize(root);
}

void removeFileQuietly(const QString &path)
{
    // Runs while another failure is being handled, which a failure here must not replace.
    try {
        NotesFileSystem::remove(path);
    } catch (const NotesFileError &) { }
}

QString parentOf(const QString &path)
{
    // "/v/files/a/b.bin" gives "/v/files/a"; without a slash the index is -1 and left returns the
    // whole path.
    return path.left(path.lastIndexOf(u'/'));
}

// Steps 2 to 4 of placing a blob: a rename when possible, else a copy through ".partial".
void moveIntoPlace(const QString &source, const QString &target)
{
    try {
        NotesFileSystem::rename(source, target);
        NotesFileSystem::syncDir(parentOf(target));
        return;
    } catch (const NotesFileError &) { }
    const QString partial = target + QStringLiteral(".partial");
    try {
        // The copy goes to the partial name, so the target never shows half a blob. The source is
        // removed last, so it is still there when an earlier step fails.
        NotesFileSystem::copyFile(source, partial);
        NotesFileSystem::rename(partial, target);
        NotesFileSystem::syncDir(parentOf(target));
        NotesFileSystem::remove(source);
    } catch (const NotesFileError &error) {
        removeFileQuietly(partial);
        if (NotesFileSystem::isStorageFull(error.code()))
            throw NotesStorageFullException(target);
        throw;
    }
}

} // namespace

// cleanPath drops a trailing slash, so the folder paths built by appending to the root can be
// compared as text in isStagedFile.
NotesRepository::NotesRepository(const QString &root, std::chrono::milliseconds indexDelay)
    : m_root(QDir::cleanPath(root))
{
    m_indexTimer.setSingleShot(true);
    m_indexTimer.setInterval(indexDelay);
    // Nobody awaits the task this starts, so writeIndexFromTimer itself keeps the repository alive
    // and handles the failure.
    connect(&m_indexTimer, &QTimer::timeout, this, [this] { writeIndexFromTimer(); });
}

QCoro::Task<NotesSnapshot> NotesRepository::load()
{
    NotesFileSystem::makePath(m_root);
    auto loading = runInWorker(&NotesDiskLoader::loadSync, m_root, Clock::nowMs());
    co_return co_await loading;
}

QCoro::Task<void> NotesRepository::run(std::function<QCoro::Task<void>()> work, QString folder)
{
    if (m_closed)
        co_return;
    // Counted before it is queued and taken off as the job ends, so jobs still waiting hold the
    // folder sync back.
    ++m_queuedJobs;
    std::function<QCoro::Task<void>()> job = [self = shared_from_this(), work, folder]() -> QCoro::Task<void> {
        // Also when the work fails: a batch may have renamed some of its files.
        const auto finished = qScopeGuard([&self, &folder] {
            // A folder is listed once however many jobs wrote to it: ten notes saved in a row cost
            // one sync of the notes folder.
            if (!folder.isEmpty() && !self->m_unsyncedFolders.contains(folder))
                self->m_unsyncedFolders.append(folder);
            // With three jobs queued together the count goes 2, 1, 0 as they end, and only the
            // last starts the sync. A job skipped because of closing is counted down too.
            if (--self->m_queuedJobs == 0)
                self->syncFoldersInBackground();
        });
        // Checked again because the repository may have closed while the job waited its turn.
        if (self->m_closed)
            co_return;
        // The captures of a coroutine lambda live in its function object, not in the coroutine's
        // frame, so the job has to hold work until the task ends.
        auto task = work();
        co_await task;
    };
    auto queued = m_queue.add<void>(std::move(job));
    co_await queued;
}

// Off the event loop: a folder sync waits for the disk as long as the write itself.
void NotesRepository::syncFoldersInBackground()
{
    if (m_unsyncedFolders.isEmpty())
        return;
    // Takes the list and leaves it empty, so folders written while this sync runs gather for the
    // next one.
    const auto sync = [folders = std::exchange(m_unsyncedFolders, {})] {
        for (const QString &folder : folders)
            NotesFileSystem::syncDir(folder);
    };
    // A sync always waits for the one before, so the last one ending means all have.
    m_folderSync = m_folderSync.isFinished() ? QtConcurrent::run(&NotesThreadPools::jobs(), sync)
                                             : m_folderSync.then(&NotesThreadPools::jobs(), sync);
}

QCoro::Task<void> NotesRepository::waitForQueue()
{
    // The queue runs in order, so the end of this empty job means those added before it have
    // ended. It bypasses run, which would drop it once closed, and cancelPending waits after
    // closing.
    std::function<QCoro::Task<void>()> nothing = []() -> QCoro::Task<void> { co_return; };
    auto queued = m_queue.add<void>(std::move(nothing));
    co_await queued;
}

QCoro::Task<std::optional<qint64>> NotesRepository::writeNote(Note note)
{
    auto writing = writeNotes({note});
    const QList<NoteWriteResult> results = co_await writing;
    // The batch reports failures as values; for a single note it is thrown here instead.
    if (results[0].error)
        std::rethrow_exception(results[0].error);
    co_return results[0].mtime;
}

QCoro::Task<QList<NoteWriteResult>> NotesRepository::writeNotes(QList<Note> notes)
{
    // A member coroutine holds only a bare this, so keep is what holds the repository alive across
    // the co_await.
    auto keep = shared_from_this();
    // Shared with the job, which fills in the result at each note's own position.
    auto results = std::make_shared<QList<NoteWriteResult>>(notes.size());
    QList<std::pair<QString, Json>> files(notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        // An id or note that fails here spoils only its own entry; the job skips it and the rest
        // are still written.
        try {
            files[i] = {notePath(notes[i].id), notes[i].toJson()};
        } catch (...) {
            (*results)[i].error = std::current_exception();
        }
    }
    auto written = run(
        [results, files, root = m_root, dir = notesDir()]() -> QCoro::Task<void> {
            std::exception_ptr unsafe;
            // A failed folder check is given to every note that has no failure yet, so the job
            // ends normally and the caller still gets one result per note.
            try {
                VaultPath::checkFolders(root, dir);
            } catch (...) {
                unsafe = std::current_exception();
            }
            for (qsizetype i = 0; i < files.size(); ++i) {
                if (unsafe && !(*results)[i].error)
                    (*results)[i].error = unsafe;
                if ((*results)[i].error)
                    continue;
                try {
                    AtomicJson::writeInBatch(files[i].first, files[i].second);
                    // The loader compares this same form, so an unchanged note is not parsed again.
                    (*results)[i].mtime = NotesFileSystem::status(files[i].first).mtimeMs();
                } catch (...) {
                    (*results)[i].error = std::current_exception();
                }
            }
            // With no co_await in the body, this is what makes the lambda a coroutine.
            co_return;
        },
        notesDir());
    co_await written;
    // When the job was dropped by closing, a note without an earlier failure has neither a time
    // nor an error.
    co_return QList<NoteWriteResult>(*results);
}

QCoro::Task<void> NotesRepository::writeFolders(QList<NoteFolder> folders)
{
    auto keep = shared_from_this();
    // Made an array up front, so having no folders still writes an empty list.
    Json list = Json::array();
    for (const NoteFolder &folder : folders)
        list.push_back(folder.toJson());
    const Json document = {{"v", 1}, {"folders", std::move(list)}};
    auto written = writeJson(checkedInside(m_root + QStringLiteral("/folders.json")), document, m_root, true);
    co_await written;
}

QCoro::Task<void> NotesRepository::writeSettings(NotesSettings settings)
{
    auto keep = shared_from_this();
    auto written = writeJson(checkedInside(m_root + QStringLiteral("/settings.json")), settings.toJson(), m_root);
    co_await written;
}

QCoro::Task<void> NotesRepository::writeFileMeta(VaultFile file)
{
    auto keep = shared_from_this();
    // A bad id throws here, before anything is queued.
    const QString dir = fileDir(file.id);
    auto written = writeJson(dir + QStringLiteral("/meta.json"), file.toJson(), dir);
    co_await written;
}

// The path is a QString, never the builder of one, which would hold on to a temporary until the
// queued write runs.
QCoro::Task<void> NotesRepository::writeJson(QString path, Json json, QString folder, bool keepBackup)
{
    auto written = run(
        [root = m_root, dir = folder, path = std::move(path), json = std::move(json),
            keepBackup]() -> QCoro::Task<void> {
            // Checked when the job runs rather than when it is queued, since the disk can change
            // in between.
            VaultPath::checkFolders(root, dir);
            AtomicJson::writeInBatch(path, json, keepBackup);
            co_return;
        },
        folder);
    co_await written;
}

QCoro::Task<void> NotesRepository::deleteNote(QString id)
{
    auto keep = shared_from_this();
    // The notes folder is named here too, so the removal is synced like a write.
    auto removed = run(
        [root = m_root, dir = notesDir(), path = notePath(id)]() -> QCoro::Task<void> {
            VaultPath::checkFolders(root, dir);
            NotesFileSystem::remove(path);
            co_return;
        },
        notesDir());
    co_await removed;
}

QCoro::Task<void> NotesRepository::deleteFile(QString id)
{
    auto keep = shared_from_this();
    // The captures are worked out as the lambda is built, so a bad id throws before a job exists.
    auto removed = run([root = m_root, files = filesDir(), dir = fileDir(id)]() -> QCoro::Task<void> {
        // A link in the file's place is removed itself, by removeTree.
        VaultPath::checkFolders(root, files);
        NotesFileSystem::removeTree(dir);
        co_return;
    });
    co_await removed;
}

QCoro::Task<void> NotesRepository::placeBlob(QString source, QString id, QString storedName)
{
    auto keep = shared_from_this();
    const QString dir = fileDir(id);
    if (!isSafeStoredName(storedName))
        throw NotesFileError("place", storedName, EINVAL);
    const QString target = checkedInside(dir + u'/' + storedName);
    // No folder is named to run, since moveIntoPlace syncs the target's folder itself. Capturing
    // this works because the job that run builds holds the repository.
    auto placed = run([this, source, dir, target]() -> QCoro::Task<void> {
        // Checked again at the last moment: the staging folder is shared with the picker.
        if (!isStagedFile(source))
            throw NotesStagedFileError(source);
        VaultPath::checkFolders(m_root, dir);
        NotesFileSystem::makePath(dir);
        moveIntoPlace(source, target);
        co_return;
    });
    co_await placed;
}

void NotesRepository::scheduleIndexWrite(std::function<NotesIndexContent()> builder)
{
    if (m_closed)
        return;
    // A newer builder replaces the waiting one and start restarts a running timer. With a delay of
    // 2 s, requests at 0, 1 and 2.5 s give one write at 4.5 s, from the third builder.
    m_pendingIndex = std::move(builder);
    m_indexTimer.start();
}

QCoro::Task<void> NotesRepository::writeIndexNow()
{
    // Taken before the first suspension, so a second call meanwhile finds no builder and does not
    // write the same index twice.
    auto builder = std::exchange(m_pendingIndex, nullptr);
    m_indexTimer.stop();
    if (!builder)
        co_return;
    // builder runs here, as the capture is made, and not in the worker; the content is that of
    // this moment even if the job then waits behind others.
    auto written = run([path = checkedInside(m_root + QStringLiteral("/index.json")), content = builder()] {
        return runInWorker(&NotesIndex::write, path, content);
    });
    co_await written;
}

QCoro::Task<void> NotesRepository::writeIndexFromTimer()
{
    auto keep = shared_from_this();
    try {
        auto written = writeIndexNow();
        co_await written;
    } catch (const std::exception &) {
        // The loader copes with a missing or stale index; nobody waits for this write.
    }
}

QCoro::Task<void> NotesRepository::flush()
{
    auto keep = shared_from_this();
    auto index = writeIndexNow();
    co_await index;
    // Needed besides the index write, which returns at once when no index is pending while other
    // writes may still be queued.
    auto queue = waitForQueue();
    co_await queue;
    // The last job to finish started the sync of every folder written.
    const QFuture<void> syncing = m_folderSync;
    // Waits on a copy, since a later sync may replace m_folderSync meanwhile.
    co_await syncing;
}

QCoro::Task<void> NotesRepository::close()
{
    auto keep = shared_from_this();
    std::exception_ptr error;
    // Flushed before m_closed is set, because run drops jobs after that. A failure is held back
    // until the repository is closed, then thrown.
    try {
        auto flushing = flush();
        co_await flushing;
    } catch (...) {
        error = std::current_exception();
    }
    m_closed = true;
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<void> NotesRepository::cancelPending()
{
    auto keep = shared_from_this();
    // Set before waiting, so each queued job sees it on its turn and returns; a job already
    // running is not stopped but waited for.
    m_closed = true;
    m_pendingIndex = nullptr;
    m_indexTimer.stop();
    auto queue = waitForQueue();
    co_await queue;
}

QString NotesRepository::notesDir() const
{
    return m_root + QStringLiteral("/notes");
}

QString NotesRepository::filesDir() const
{
    return m_root + QStringLiteral("/files");
}

QString NotesRepository::stagingDir() const
{
    return filesDir() + QStringLiteral("/_incoming");
}

QString NotesRepository::fileDir(const QString &id) const
{
    if (!isPlainSegment(id))
        throw NotesFileError("open", id, EINVAL);
    return checkedInside(filesDir() + u'/' + id);
}

std::optional<QString> NotesRepository::blobFor(const VaultFile &file) const
{
    // Answers none where fileDir would throw, so one bad record need not stop the caller. The disk
    // is not looked at: the path may name no file.
    if (!isPlainSegment(file.id) || !isSafeStoredName(file.storedName))
        return std::nullopt;
    const QString path = filesDir() + u'/' + file.id + u'/' + file.storedName;
    if (!isInside(m_root, path))
        return std::nullopt;
    return path;
}

bool NotesRepository::isStagedFile(const QString &path) const
{
    // Cleaning resolves ".." before the comparison: under root /v, "/v/files/_incoming/x/../../a"
    // becomes "/v/files/a", whose parent is not the staging folder.
    const QString clean = QDir::cleanPath(path);
    if (parentOf(clean) != stagingDir())
        return false;
    try {
        // The comparison above is only of text, so both the folder and the file are looked up on
        // disk; a failed lookup counts as not staged.
        return NotesFileSystem::status(stagingDir()).type == NotesFileType::directory
            && NotesFileSystem::status(clean).type == NotesFileType::regular;
    } catch (const NotesFileError &) {
        return false;
    }
}

QByteArray NotesRepository::readHead(const QString &file)
{
    return NotesFileSystem::readHead(file, 16);
}

QCoro::Task<qint64> NotesRepository::usedBytes() const
{
    // The worker gets a free function and the root, and needs nothing else of the repository.
    auto summing = runInWorker(&usedBytesSync, m_root);
    co_return co_await summing;
}

QString NotesRepository::notePath(const QString &id) const
{
    if (!isPlainSegment(id))
        throw NotesFileError("open", id, EINVAL);
    // Under root /v the id "a1" gives "/v/notes/a1.json".
    return checkedInside(notesDir() + u'/' + id + QStringLiteral(".json"));
}

QString NotesRepository::checkedInside(const QString &path) const
{
    // EACCES tells a path that leaves the root from a malformed name, which gives EINVAL.
    if (!isInside(m_root, path))
        throw NotesFileError("open", path, EACCES);
    return path;
}
