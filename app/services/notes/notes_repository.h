#pragma once

#include "json.h"
#include "models/notes/note.h"
#include "models/notes/note_folder.h"
#include "models/notes/notes_settings.h"
#include "models/notes/vault_file.h"
#include "services/notes/notes_index.h"
#include "services/notes/notes_snapshot.h"
#include "services/notes/serial_queue.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QTimer>

// What one note's write in a batch gave: the file's time after it (none when the repository was
// closed), or the failure.
struct NoteWriteResult
{
    std::optional<qint64> mtime;
    std::exception_ptr error;
};

// The disk side of one open account's vault. Every write goes through one serial queue, so the
// account's files change in call order; after close or cancelPending writes do nothing. A write
// ends once its file holds the new content; the folders written are synced, which makes their
// renames durable, once the queue has run dry, in the background, and flush and close wait for it.
// Create with std::make_shared: queued jobs keep the repository alive until they have run.
class NotesRepository final : public QObject, public std::enable_shared_from_this<NotesRepository>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesRepository)

public:
    explicit NotesRepository(const QString &root, std::chrono::milliseconds indexDelay = std::chrono::seconds(2));

    QString root() const { return m_root; }
    bool isClosed() const { return m_closed; }

    // Creates the account folder, then loads it in a background worker.
    QCoro::Task<NotesSnapshot> load();

    // The note file's time after the write, in whole milliseconds; none when closed.
    QCoro::Task<std::optional<qint64>> writeNote(Note note);
    // Writes the notes in order as one queued job; every note is attempted. One result per note, in
    // the same order.
    QCoro::Task<QList<NoteWriteResult>> writeNotes(QList<Note> notes);
    QCoro::Task<void> writeFolders(QList<NoteFolder> folders); // keeps folders.json.bak
    QCoro::Task<void> writeSettings(NotesSettings settings);
    QCoro::Task<void> writeFileMeta(VaultFile file);
    QCoro::Task<void> deleteNote(QString id);
    QCoro::Task<void> deleteFile(QString id);
    // Moves a staged file to files/<id>/<storedName>, copying through "<target>.partial" when a
    // rename cannot do it. The source must be a regular file directly inside the staging folder.
    QCoro::Task<void> placeBlob(QString source, QString id, QString storedName);

    // Writes the index once no further request came for the index delay. The builder takes the
    // content at writing time; the document is made and written in a background worker.
    void scheduleIndexWrite(std::function<NotesIndexContent()> builder);
    // Writes a pending index at once and waits for every queued write and folder sync; an index
    // failure is thrown.
    QCoro::Task<void> flush();
    QCoro::Task<void> close();
    // Closes at once: a pending index is dropped, queued writes not yet started do nothing.
    QCoro::Task<void> cancelPending();

    QString notesDir() const;
    QString filesDir() const;
    QString stagingDir() const;
    // Throws NotesFileError for an id that is not one plain segment.
    QString fileDir(const QString &id) const;
    // None when the record's names would lead outside its folder.
    std::optional<QString> blobFor(const VaultFile &file) const;
    // A regular file, not a link, directly inside the staging folder.
    bool isStagedFile(const QString &path) const;

    static QByteArray readHead(const QString &file);
    QCoro::Task<qint64> usedBytes() const;

    const QTimer &indexTimer() const { return m_indexTimer; }

private:
    // Queues the work; its folder, when named, is synced once the queue has run dry.
    QCoro::Task<void> run(std::function<QCoro::Task<void>()> work, QString folder = {});
    void syncFoldersInBackground();
    // Queues an atomic write of one JSON file into the folder.
    QCoro::Task<void> writeJson(QString path, Json json, QString folder, bool keepBackup = false);
    QCoro::Task<void> waitForQueue();
    QCoro::Task<void> writeIndexNow();
    QCoro::Task<void> writeIndexFromTimer();
    QString notePath(const QString &id) const;
    QString checkedInside(const QString &path) const;

    QString m_root;
    SerialQueue m_queue;
    QTimer m_indexTimer;
    std::function<NotesIndexContent()> m_pendingIndex;
    int m_queuedJobs = 0; // added through run and not yet finished
    QStringList m_unsyncedFolders; // written by finished jobs, to sync once the queue runs dry
    QFuture<void> m_folderSync; // the last background sync; each waits for the one before
    bool m_closed = false;
};
