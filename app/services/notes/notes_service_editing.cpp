// Creating, saving, changing, copying, trashing and deleting notes and stored files.
#include "services/notes/notes_service.h"

#include "data/vault_note_colors.h"
#include "models/notes/notes_ids.h"
#include "services/notes/notes_argument_error.h"
#include "services/notes/notes_repository.h"

// Builds the note without storing it; it enters m_notes when saveNote() is called with it. A draft
// left empty thus leaves no trace, since saveNote() ignores empty notes it does not know.
Note NotesService::newDraft(const NoteDraftOptions &options) const
{
    Note note;
    note.id = NotesIds::next(QStringLiteral("note"));
    note.title = options.title;
    note.body = options.body;
    note.kind = options.kind;
    if (options.kind == NoteKind::checklist)
        note.items = {ChecklistItem::create()};
    // A missing or trashed folder falls back to the top level, so the draft does not start in a
    // folder that is not listed.
    note.folderId = isLiveFolder(options.folderId) ? options.folderId : std::nullopt;
    note.createdAt = now();
    // Copied rather than read from the clock again, so a new note has two equal times.
    note.updatedAt = note.createdAt;
    note.origin = options.origin;
    note.session = options.session;
    note.sourceApp = options.sourceApp;
    return note;
}

// An unknown empty note is ignored, an unchanged one only triggers outstanding writes, and
// anything else is stamped, put in memory, announced and written. Memory changes before the first
// wait, so readers see the new text even while the write is still running.
QCoro::Task<void> NotesService::saveNote(Note note)
{
    if (!isOpen())
        co_return;
    // Held locally so that the writes go to the repository the save began with, even if the
    // account changes during a wait.
    const auto repository = m_repository;
    const Note *stored = m_notes.find(note.id);
    if (!stored && note.isEmpty())
        co_return;
    // The session link is compared separately, so a new link alone counts as a change.
    if (stored && stored->sameContentAs(note) && stored->session == note.session) {
        // Nothing changed, but an earlier write of this note may have failed: write it now.
        const std::optional<Note> unsaved
            = m_retry.notes.contains(note.id) ? std::optional<Note>(*stored) : std::nullopt;
        // This note's id is passed as the exception because it is written below. The copy was
        // taken before this wait, as the stored record may change or go in the meantime.
        auto retries = writeRetries(repository, note.id);
        co_await retries;
        if (unsaved) {
            auto writing = persistNote(repository, *unsaved);
            co_await writing;
        }
        co_return;
    }
    // The limits are inclusive: 200,000 code units pass and 200,001 are refused. The test comes
    // before put(), so a refused note leaves the stored one as it was, and after the unchanged
    // case, which is therefore never refused.
    if (note.body.size() > maxBodyLength || note.items.size() > maxChecklistItems)
        throw NotesArgumentError("This note is too long to save.");
    note.updatedAt = now();
    m_notes.put(note);
    notifyListeners();
    auto retries = writeRetries(repository, note.id);
    co_await retries;
    auto writing = persistNote(repository, note);
    co_await writing;
}

QCoro::Task<void> NotesService::discardIfEmpty(QString noteId)
{
    const Note *note = m_notes.find(noteId);
    if (!note || !note->isEmpty())
        co_return;
    // Goes past the trash: an empty note leaves nothing to restore.
    auto deleting = deleteForever({noteId});
    co_await deleting;
}

QCoro::Task<std::optional<Note>> NotesService::duplicate(QString noteId)
{
    const Note *source = m_notes.find(noteId);
    if (!source)
        co_return std::nullopt;
    // Pin, archive and trash marks, origin, session and source app are not copied and keep the
    // defaults of a new note.
    Note copy;
    copy.id = NotesIds::next(QStringLiteral("note"));
    // Plan becomes Plan (copy), and an untitled note stays untitled.
    copy.title = source->title.isEmpty() ? QString() : source->title + QStringLiteral(" (copy)");
    copy.body = source->body;
    copy.kind = source->kind;
    copy.folderId = source->folderId;
    copy.colorKey = source->colorKey;
    // Each item is taken by value, so giving it a new id leaves the source's checklist alone.
    for (ChecklistItem item : source->items) {
        item.id = NotesIds::next(QStringLiteral("item"));
        copy.items.append(item);
    }
    copy.createdAt = now();
    copy.updatedAt = copy.createdAt;
    m_notes.put(copy);
    notifyListeners();
    if (const auto repository = m_repository) {
        auto writing = persistNote(repository, copy);
        co_await writing;
    }
    co_return copy;
}

// Changes a copy of each record and puts it back, with one time stamp for the whole call. Unknown
// ids are skipped, and an id given twice is changed and listed twice.
NotesService::ChangedItems NotesService::applyToItems(const QStringList &ids,
    const std::function<void(Note &)> &noteChange, const std::function<void(VaultFile &)> &fileChange)
{
    ChangedItems changed;
    const qint64 stamp = now();
    for (const QString &id : ids) {
        if (const Note *found = m_notes.find(id)) {
            Note note = *found;
            noteChange(note);
            note.updatedAt = stamp;
            m_notes.put(note);
            changed.notes.append(note);
        } else if (const VaultFile *foundFile = m_files.find(id)) {
            VaultFile file = *foundFile;
            fileChange(file);
            file.updatedAt = stamp;
            m_files.put(file);
            changed.files.append(file);
        }
    }
    return changed;
}

// The shared path for pinning, colouring, moving, archiving, trashing and restoring. If no id
// matches, nothing is announced or written.
QCoro::Task<void> NotesService::updateItems(
    QStringList ids, std::function<void(Note &)> noteChange, std::function<void(VaultFile &)> fileChange)
{
    if (!isOpen())
        co_return;
    const auto repository = m_repository;
    ChangedItems changed = applyToItems(ids, noteChange, fileChange);
    if (changed.notes.isEmpty() && changed.files.isEmpty())
        co_return;
    notifyListeners();
    // The last argument is false because the folders themselves did not change.
    auto writing = persistAll(repository, std::move(changed), false);
    co_await writing;
}

QCoro::Task<void> NotesService::setPinned(QStringList ids, bool pinned)
{
    auto updating = updateItems(
        ids, [pinned](Note &note) { note.pinned = pinned; }, [pinned](VaultFile &file) { file.pinned = pinned; });
    co_await updating;
}

QCoro::Task<void> NotesService::setColor(QStringList ids, QString colorKey)
{
    const QString key = NoteColors::normalize(colorKey);
    // The change for files is empty, yet a file among the ids still gets a new updatedAt and is
    // written, because applyToItems() stamps whatever it finds.
    auto updating = updateItems(
        ids, [key](Note &note) { note.colorKey = key; }, [](VaultFile &) {});
    co_await updating;
}

QCoro::Task<void> NotesService::move(QStringList ids, std::optional<QString> folderId)
{
    // No folder, an unknown one and a trashed one all mean the top level here.
    const std::optional<QString> target = isLiveFolder(folderId) ? folderId : std::nullopt;
    auto updating = updateItems(
        ids, [target](Note &note) { note.folderId = target; }, [target](VaultFile &file) { file.folderId = target; });
    co_await updating;
}

QCoro::Task<void> NotesService::setArchived(QStringList ids, bool archived)
{
    auto updating = updateItems(
        ids, [archived](Note &note) { note.archived = archived; }, [](VaultFile &) {});
    co_await updating;
}

QCoro::Task<void> NotesService::trash(QStringList ids)
{
    const qint64 trashedAt = now();
    // Generic, so it serves notes and files alike. Clearing trashedWithFolderId makes the item a
    // trash entry of its own, and trashing it again restarts its 30 days.
    const auto mark = [trashedAt](auto &item) {
        item.trashedAt = trashedAt;
        item.trashedWithFolderId.reset();
    };
    auto updating = updateItems(ids, mark, mark);
    co_await updating;
}

QCoro::Task<void> NotesService::restore(QStringList ids)
{
    const auto unmark = [this](auto &item) {
        item.trashedAt.reset();
        item.trashedWithFolderId.reset();
        // An item whose folder was trashed or deleted meanwhile returns to the top level.
        if (!isLiveFolder(item.folderId))
            item.folderId.reset();
    };
    auto updating = updateItems(ids, unmark, unmark);
    co_await updating;
}

QCoro::Task<void> NotesService::markOpened(QString fileId, std::optional<int> lastPage)
{
    const VaultFile *found = m_files.find(fileId);
    if (!m_repository || !found)
        co_return;
    VaultFile file = *found;
    // Opening is not an edit, so updatedAt stays. Without a lastPage the stored page is kept.
    file.lastOpenedAt = now();
    if (lastPage)
        file.lastPage = lastPage;
    m_files.put(file);
    auto writing = persistFileMeta(m_repository, file);
    co_await writing;
}

// Works in two passes: first all records leave memory and listeners are told once, then the files
// are removed one by one. A failure on disk does not bring a record back.
QCoro::Task<void> NotesService::deleteForever(QStringList ids)
{
    if (!m_repository)
        co_return;
    const auto repository = m_repository;
    QStringList notes;
    QStringList files;
    for (const QString &id : ids) {
        if (m_notes.remove(id)) {
            // The retry entry goes with the record, so the set does not name a note that no longer
            // exists.
            m_retry.notes.removeAll(id);
            notes.append(id);
        } else if (m_files.remove(id)) {
            m_retry.files.removeAll(id);
            files.append(id);
        }
    }
    if (notes.isEmpty() && files.isEmpty())
        co_return;
    scheduleIndex();
    notifyListeners();
    // Every removal is attempted; the first failure is reported at the end.
    std::exception_ptr first;
    for (const QString &id : ids) {
        try {
            if (notes.contains(id)) {
                auto removing = repository->deleteNote(id);
                co_await removing;
            } else if (files.contains(id)) {
                auto removing = repository->deleteFile(id);
                co_await removing;
            }
        } catch (...) {
            // If b and c fail out of a, b and c, all three are still tried and b's error is the
            // one thrown.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}
