#pragma once

#include "change_notifier.h"
#include "json.h"
#include "models/notes/duplicate_choice.h"
#include "models/notes/import_progress.h"
#include "models/notes/import_result.h"
#include "models/notes/incoming_file.h"
#include "models/notes/note.h"
#include "models/notes/note_folder.h"
#include "models/notes/notes_filter.h"
#include "models/notes/notes_settings.h"
#include "models/notes/trash_entry.h"
#include "models/notes/vault_entry.h"
#include "models/notes/vault_file.h"
#include "services/notes/note_records.h"
#include "services/notes/notes_retry_set.h"
#include "services/notes/notes_status.h"
#include "services/notes/record_map.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>

class NotesReadyLatch;
class NotesRepository;
struct NotesIndexContent;
struct NotesSnapshot;

// Arguments of NotesService::newDraft.
struct NoteDraftOptions
{
    QString title;
    QString body;
    NoteKind kind = NoteKind::text;
    std::optional<QString> folderId;
    NoteOrigin origin = NoteOrigin::manual;
    std::optional<NoteSessionLink> session;
    std::optional<QString> sourceApp;
};

// Arguments of NotesService::createFolder.
struct NewFolderOptions
{
    std::optional<QString> parentId;
    QString iconKey = QStringLiteral("folder");
    QString colorKey = QStringLiteral("default");
};

// Arguments of NotesService::entries.
struct NotesEntriesQuery
{
    std::optional<QString> folderId; // none: the top level
    bool allFolders = false;
    NotesFilter filter = NotesFilter::all;
};

// The one owner of the signed-in account's notes vault. Every read answers from memory; every
// change lands in memory and is announced before it is written, in call order, by the repository.
// Open, close and erase raise a generation; work begun under an older one discards its result.
class NotesService final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesService)

public:
    static constexpr int maxBodyLength = 200'000; // UTF-16 code units
    static constexpr int maxChecklistItems = 500;
    static constexpr qint64 trashPeriodMs = 2'592'000'000; // 30 days
    static constexpr qint64 importLimitBytes = 104'857'600; // 100 MiB

    using DuplicateCallback
        = std::function<QCoro::Task<DuplicateChoice>(const VaultFile &stored, const IncomingFile &incoming)>;

    explicit NotesService(QObject *parent = nullptr);
    ~NotesService() override;

    // Lifecycle and status.
    NotesStatus status() const { return m_status; }
    // Ready and not being closed: a close keeps the status until its last write is done.
    bool isOpen() const;
    std::optional<QString> accountKey() const { return m_accountKey; }
    // Completes when the running open ends, at once after it has ended, and on close or erase;
    // a store never opened waits for its first opening.
    QCoro::Task<void> ready() const;
    NotesSettings settings() const { return m_settings; }
    int unreadableCount() const { return m_unreadableCount; }
    bool storageFull() const { return m_storageFull; }
    std::optional<ImportProgress> importProgress() const { return m_importProgress; }
    std::optional<Note> noteById(const QString &id) const;
    // The stored file's record as it is now; copies held by list entries may be older (markOpened
    // tells no listener).
    std::optional<VaultFile> fileById(const QString &id) const;
    std::optional<NoteFolder> folderById(const std::optional<QString> &id) const;

    QCoro::Task<void> openAccount(QString key);
    QCoro::Task<void> close();
    QCoro::Task<void> flush(); // never fails
    QCoro::Task<void> deleteAccountData(QString key);
    void dispose();

    // Editing notes and files.
    Note newDraft(const NoteDraftOptions &options = {}) const;
    QCoro::Task<void> saveNote(Note note);
    QCoro::Task<void> discardIfEmpty(QString noteId);
    QCoro::Task<std::optional<Note>> duplicate(QString noteId);
    QCoro::Task<void> setPinned(QStringList ids, bool pinned);
    QCoro::Task<void> setColor(QStringList ids, QString colorKey);
    QCoro::Task<void> move(QStringList ids, std::optional<QString> folderId);
    QCoro::Task<void> setArchived(QStringList ids, bool archived);
    QCoro::Task<void> trash(QStringList ids);
    QCoro::Task<void> restore(QStringList ids);
    QCoro::Task<void> markOpened(QString fileId, std::optional<int> lastPage = std::nullopt);
    QCoro::Task<void> deleteForever(QStringList ids);

    // Folders and the trash.
    QList<NoteFolder> childrenOf(const std::optional<QString> &parentId) const;
    bool canHaveSubfolders(const std::optional<QString> &folderId) const;
    std::optional<QString> validateFolderName(const QString &name,
        const std::optional<QString> &parentId = std::nullopt,
        const std::optional<QString> &excludingId = std::nullopt) const;
    QCoro::Task<NoteFolder> createFolder(QString name, NewFolderOptions options = {});
    QCoro::Task<void> updateFolder(NoteFolder folder);
    QList<NoteFolder> folderPath(const std::optional<QString> &folderId) const;
    QCoro::Task<void> trashFolder(QString folderId);
    QCoro::Task<void> restoreFolder(QString folderId);
    QCoro::Task<void> deleteFolderForever(QString folderId);
    QList<TrashEntry> trashEntries() const; // newest first
    QCoro::Task<void> emptyTrash();
    QCoro::Task<void> purgeExpiredTrash();
    int daysLeftInTrash(qint64 trashedAt) const;

    // Queries and view settings.
    QList<VaultEntry> entries(const NotesEntriesQuery &query = {}) const;
    QList<VaultEntry> search(const QString &query, const std::optional<QString> &folderId = std::nullopt) const;
    QList<Note> archived() const;
    int itemCount(const QString &folderId) const;
    int totalCount() const;
    QList<Note> notesForSession(const QString &sessionId) const;
    QCoro::Task<qint64> usedBytes() const;
    std::optional<QString> fileOnDisk(const VaultFile &file) const;
    std::optional<QString> stagingDir() const;
    QCoro::Task<void> updateSettings(NotesSettings settings);

    // File import.
    QCoro::Task<ImportResult> importFiles(
        QList<IncomingFile> files, std::optional<QString> folderId, DuplicateCallback onDuplicate);

Q_SIGNALS:
    void importProgressChanged();

private:
    struct ChangedItems
    {
        QList<Note> notes;
        QList<VaultFile> files;
    };

    // Copies of what the retry set names, for a close that outlives the service.
    struct PendingWrites
    {
        QList<Note> notes;
        QList<VaultFile> files;
        std::optional<QList<NoteFolder>> folders;
        std::optional<NotesSettings> settings;
    };

    static QString notesRoot();
    static QString accountFolder(const QString &root, const QString &key);
    static void sweepDeleting(const QString &root);
    void adopt(const std::shared_ptr<NotesRepository> &repository, NotesSnapshot snapshot);
    QCoro::Task<void> writeBackRecovered(std::shared_ptr<NotesRepository> repository, QStringList ids);
    void clearMemory();
    void setStatus(NotesStatus status);
    void setImportProgress(std::optional<ImportProgress> progress);
    void setStorageFull(bool full);
    void scheduleIndex();
    NotesIndexContent indexContent() const;
    static qint64 now();

    QCoro::Task<void> persistNote(std::shared_ptr<NotesRepository> repository, Note note);
    QCoro::Task<void> persistNotes(std::shared_ptr<NotesRepository> repository, QList<Note> notes);
    QCoro::Task<void> persistFileMeta(std::shared_ptr<NotesRepository> repository, VaultFile file);
    QCoro::Task<void> persistFolders(std::shared_ptr<NotesRepository> repository);
    QCoro::Task<void> persistSettings(std::shared_ptr<NotesRepository> repository);
    QCoro::Task<void> persistAll(std::shared_ptr<NotesRepository> repository, ChangedItems items, bool folders);
    QCoro::Task<void> writeRetries(std::shared_ptr<NotesRepository> repository, QString exceptNoteId = {});
    PendingWrites pendingRetries() const;
    static QCoro::Task<void> closeDetached(std::shared_ptr<NotesRepository> repository, PendingWrites writes);

    QCoro::Task<void> updateItems(
        QStringList ids, std::function<void(Note &)> noteChange, std::function<void(VaultFile &)> fileChange);
    // Puts the changed copy of every note and file that the change answers one for.
    template <typename Change> ChangedItems changeEach(const Change &change);
    ChangedItems applyToItems(const QStringList &ids, const std::function<void(Note &)> &noteChange,
        const std::function<void(VaultFile &)> &fileChange);
    bool isLiveFolder(const std::optional<QString> &folderId) const;
    QStringList liveSubfolderIds(const QString &folderId) const;
    int countTrashedWith(const QString &folderId) const;
    QCoro::Task<void> deleteTrashEntry(TrashEntry entry);
    static bool matchesFilter(const Note &note, NotesFilter filter);

    NotesStatus m_status = NotesStatus::closed;
    std::optional<QString> m_accountKey;
    quint64 m_generation = 0;
    std::shared_ptr<NotesRepository> m_repository;
    std::shared_ptr<NotesReadyLatch> m_ready;
    NoteRecords m_notes;
    RecordMap<NoteFolder> m_folders;
    RecordMap<VaultFile> m_files;
    NotesSettings m_settings;
    int m_unreadableCount = 0;
    bool m_storageFull = false;
    std::optional<ImportProgress> m_importProgress;
    NotesRetrySet m_retry;
};
