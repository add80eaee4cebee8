// The folder tree (one level below the top) and the trash with its 30-day life.
#include "services/notes/notes_service.h"

#include "data/vault_folder_icons.h"
#include "data/vault_note_colors.h"
#include "debug_log.h"
#include "models/notes/notes_ids.h"
#include "services/notes/notes_argument_error.h"
#include "services/notes/notes_repository.h"
#include "services/notes/notes_state_error.h"

#include <algorithm>

namespace {

const char *const nestingMessage = "Folders can only be nested one level deep";
constexpr qint64 hourMs = 3'600'000;

// Siblings: sortOrder, then the lower-cased names code unit by code unit.
bool folderOrder(const NoteFolder &a, const NoteFolder &b)
{
    if (a.sortOrder != b.sortOrder)
        return a.sortOrder < b.sortOrder;
    return a.name.toLower() < b.name.toLower();
}

} // namespace

// No id gives false, although the top level is a valid place. Callers that turn false into no
// folder end up at the top level either way.
bool NotesService::isLiveFolder(const std::optional<QString> &folderId) const
{
    const NoteFolder *folder = folderId ? m_folders.find(*folderId) : nullptr;
    return folder && !folder->trashedAt;
}

QList<NoteFolder> NotesService::childrenOf(const std::optional<QString> &parentId) const
{
    QList<NoteFolder> children;
    m_folders.forEach([&](const NoteFolder &folder) {
        // An empty parentId equals only another empty one, so it selects the top-level folders.
        if (!folder.trashedAt && folder.parentId == parentId)
            children.append(folder);
    });
    // Stable, so folders with the same sortOrder and the same lower-cased name keep the order in
    // which m_folders gives them.
    std::stable_sort(children.begin(), children.end(), folderOrder);
    return children;
}

QStringList NotesService::liveSubfolderIds(const QString &folderId) const
{
    QStringList ids;
    for (const NoteFolder &child : childrenOf(folderId))
        ids.append(child.id);
    return ids;
}

// True for the top level and for a folder without a parent, false for a subfolder or an unknown
// id. This is what keeps the tree at one level of nesting.
bool NotesService::canHaveSubfolders(const std::optional<QString> &folderId) const
{
    if (!folderId)
        return true;
    const NoteFolder *folder = m_folders.find(*folderId);
    return folder && !folder->parentId;
}

// Answers the message to show, or nothing if the name will do. createFolder() and updateFolder()
// throw the same text, so a form can check beforehand with the same rules.
std::optional<QString> NotesService::validateFolderName(
    const QString &name, const std::optional<QString> &parentId, const std::optional<QString> &excludingId) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Give the folder a name");
    // Counted in UTF-16 code units after trimming: 60 pass, 61 do not.
    if (trimmed.size() > 60)
        return QStringLiteral("Use 60 characters or fewer");
    const QString lower = trimmed.toLower();
    bool taken = false;
    m_folders.forEach([&](const NoteFolder &folder) {
        // Trimmed and lower-cased on both sides, so " Work " collides with "work" under the same
        // parent. Trashed folders do not block a name, and excludingId lets a folder keep its own
        // name when it is edited.
        if (!folder.trashedAt && folder.id != excludingId && folder.parentId == parentId
            && folder.name.trimmed().toLower() == lower)
            taken = true;
    });
    if (taken)
        return QStringLiteral("A folder with this name already exists here");
    return std::nullopt;
}

QCoro::Task<NoteFolder> NotesService::createFolder(QString name, NewFolderOptions options)
{
    // Throws where saveNote() returns quietly, because the caller is owed a folder. All checks
    // come before the first change, so a refusal leaves the tree as it was.
    if (!isOpen())
        throw NotesStateError("Notes are not loaded");
    if (options.parentId && !canHaveSubfolders(options.parentId))
        throw NotesArgumentError(nestingMessage);
    if (const auto message = validateFolderName(name, options.parentId))
        throw NotesArgumentError(message->toStdString());
    NoteFolder folder;
    folder.id = NotesIds::next(QStringLiteral("fold"));
    folder.name = name.trimmed();
    folder.parentId = options.parentId;
    folder.iconKey = FolderIcons::normalize(options.iconKey);
    folder.colorKey = NoteColors::normalize(options.colorKey);
    const QList<NoteFolder> siblings = childrenOf(options.parentId);
    folder.sortOrder = 0;
    // Places the folder after its siblings: orders 0, 1 and 4 give 5, and no siblings give 0.
    // Trashed siblings are not counted, so one restored later may share a number, and then the
    // names decide.
    for (const NoteFolder &sibling : siblings)
        folder.sortOrder = std::max(folder.sortOrder, sibling.sortOrder + 1);
    folder.createdAt = now();
    folder.updatedAt = folder.createdAt;
    m_folders.put(folder);
    notifyListeners();
    auto writing = persistFolders(m_repository);
    co_await writing;
    co_return folder;
}

// Calls the change with notes and with files, so it must accept both and answer a changed copy or
// nothing. The copies are collected first and put afterwards, so the maps are not altered while
// they are being walked. Unlike applyToItems(), this leaves updatedAt alone.
template <typename Change> NotesService::ChangedItems NotesService::changeEach(const Change &change)
{
    ChangedItems changed;
    m_notes.forEach([&](const Note &note) {
        if (auto taken = change(note))
            changed.notes.append(*taken);
    });
    m_files.forEach([&](const VaultFile &file) {
        if (auto taken = change(file))
            changed.files.append(*taken);
    });
    for (const Note &note : changed.notes)
        m_notes.put(note);
    for (const VaultFile &file : changed.files)
        m_files.put(file);
    return changed;
}

QCoro::Task<void> NotesService::updateFolder(NoteFolder folder)
{
    if (!m_repository || !m_folders.contains(folder.id))
        co_return;
    // Refuses a folder as its own parent, a parent that is itself a subfolder or unknown, and a
    // folder that has live children. If A holds B, moving A under C would put B two levels below a
    // top folder.
    if (folder.parentId
        && (*folder.parentId == folder.id || !canHaveSubfolders(folder.parentId) || !childrenOf(folder.id).isEmpty()))
        throw NotesArgumentError(nestingMessage);
    if (const auto message = validateFolderName(folder.name, folder.parentId, folder.id))
        throw NotesArgumentError(message->toStdString());
    folder.name = folder.name.trimmed();
    folder.iconKey = FolderIcons::normalize(folder.iconKey);
    folder.colorKey = NoteColors::normalize(folder.colorKey);
    folder.updatedAt = now();
    // The record passed in replaces the stored one whole, including sortOrder, createdAt and the
    // trash marks. A caller should therefore start from a current copy, such as one from
    // folderById().
    m_folders.put(folder);
    notifyListeners();
    auto writing = persistFolders(m_repository);
    co_await writing;
}

// Lists the parent first, then the folder. One level of nesting means two entries at most; a
// parent that is not found is left out, and an unknown folder gives an empty path.
QList<NoteFolder> NotesService::folderPath(const std::optional<QString> &folderId) const
{
    const NoteFolder *folder = folderId ? m_folders.find(*folderId) : nullptr;
    if (!folder)
        return {};
    QList<NoteFolder> path;
    if (const NoteFolder *parent = folder->parentId ? m_folders.find(*folder->parentId) : nullptr)
        path.append(*parent);
    path.append(*folder);
    return path;
}

// Trashes the folder with its live subfolders and their contents under one time stamp. The folder
// becomes the single trash entry and everything else names it in trashedWithFolderId. For a note
// in B, a subfolder of A, that mark is A and not B, so restoring or deleting A finds it all with
// one comparison.
QCoro::Task<void> NotesService::trashFolder(QString folderId)
{
    const NoteFolder *found = m_folders.find(folderId);
    // A folder already in the trash is left alone, so its 30 days do not start again.
    if (!m_repository || !found || found->trashedAt)
        co_return;
    const auto repository = m_repository;
    const qint64 stamp = now();
    NoteFolder folder = *found;
    // Live subfolders only: one trashed earlier is not in this list, so it keeps its own trash
    // entry.
    const QList<NoteFolder> children = childrenOf(folderId);
    QStringList affected{folderId};
    folder.trashedAt = stamp;
    folder.trashedWithFolderId.reset();
    folder.updatedAt = stamp;
    m_folders.put(folder);
    for (NoteFolder child : children) {
        affected.append(child.id);
        child.trashedAt = stamp;
        child.trashedWithFolderId = folderId;
        child.updatedAt = stamp;
        m_folders.put(child);
    }
    // Archived items go along too; items already in the trash keep their own entry.
    const auto takeAlong = [&](auto item) -> std::optional<decltype(item)> {
        if (item.trashedAt || !item.folderId || !affected.contains(*item.folderId))
            return std::nullopt;
        // folderId is left as it is, so restoring puts the item back in the same folder or
        // subfolder.
        item.trashedAt = stamp;
        item.trashedWithFolderId = folderId;
        return item;
    };
    ChangedItems changed = changeEach(takeAlong);
    notifyListeners();
    auto writing = persistAll(repository, std::move(changed), true);
    co_await writing;
}

// Goes by the mark that trashFolder() left, not by where things lie. What was trashed on its own
// earlier does not carry this mark and stays in the trash.
QCoro::Task<void> NotesService::restoreFolder(QString folderId)
{
    const NoteFolder *found = m_folders.find(folderId);
    if (!m_repository || !found)
        co_return;
    const auto repository = m_repository;
    NoteFolder folder = *found;
    // A subfolder trashed by itself may outlive its parent. If the parent is now trashed or gone,
    // the subfolder returns to the top level.
    if (folder.parentId && !isLiveFolder(folder.parentId))
        folder.parentId.reset();
    folder.trashedAt.reset();
    folder.trashedWithFolderId.reset();
    m_folders.put(folder);
    const auto bringBack = [&](auto item) -> std::optional<decltype(item)> {
        if (item.trashedWithFolderId != folderId)
            return std::nullopt;
        item.trashedAt.reset();
        item.trashedWithFolderId.reset();
        return item;
    };
    // Subfolders are handled here because changeEach() covers only notes and files. They too are
    // collected before being put, so the map is not changed during the walk.
    QList<NoteFolder> folders;
    m_folders.forEach([&](const NoteFolder &other) {
        if (auto restored = bringBack(other))
            folders.append(*restored);
    });
    for (const NoteFolder &other : folders)
        m_folders.put(other);
    ChangedItems changed = changeEach(bringBack);
    notifyListeners();
    auto writing = persistAll(repository, std::move(changed), true);
    co_await writing;
}

// Removes what was trashed together with the folder, found by the mark and not by folderId. An
// item trashed on its own from this folder keeps its trash entry, and restore() later moves it to
// the top level.
QCoro::Task<void> NotesService::deleteFolderForever(QString folderId)
{
    if (!m_repository || !m_folders.contains(folderId))
        co_return;
    const auto repository = m_repository;
    QStringList ids;
    m_notes.forEach([&](const Note &note) {
        if (note.trashedWithFolderId == folderId)
            ids.append(note.id);
    });
    m_files.forEach([&](const VaultFile &file) {
        if (file.trashedWithFolderId == folderId)
            ids.append(file.id);
    });
    QStringList folders{folderId};
    m_folders.forEach([&](const NoteFolder &folder) {
        if (folder.trashedWithFolderId == folderId)
            folders.append(folder.id);
    });
    // Folders leave memory before deleteForever() runs, so when it notifies, listeners see folders
    // and contents gone together.
    for (const QString &id : folders)
        m_folders.remove(id);
    std::exception_ptr failure;
    try {
        auto deleting = deleteForever(ids);
        co_await deleting;
    } catch (...) {
        // Held back so that the folder list is still written when a file could not be removed.
        // Otherwise the deleted folders would be back after the next load.
        failure = std::current_exception();
    }
    // Needed for an empty folder, because deleteForever() returns without notifying when it has no
    // ids.
    notifyListeners();
    auto writing = persistFolders(repository);
    co_await writing;
    if (failure)
        std::rethrow_exception(failure);
}

int NotesService::countTrashedWith(const QString &folderId) const
{
    int count = 0;
    // The folder itself is not counted, but its subfolders are: two notes and a subfolder with one
    // file make 4.
    const auto tally = [&](const auto &item) { count += item.trashedWithFolderId == folderId ? 1 : 0; };
    m_notes.forEach(tally);
    m_files.forEach(tally);
    m_folders.forEach(tally);
    return count;
}

QList<TrashEntry> NotesService::trashEntries() const
{
    QList<TrashEntry> entries;
    m_folders.forEach([&](const NoteFolder &folder) {
        // Whatever was trashed along with a folder gets no entry of its own and shows up only in
        // that folder's count.
        if (folder.trashedAt && !folder.trashedWithFolderId)
            entries.append(TrashedFolder{folder, countTrashedWith(folder.id)});
    });
    m_notes.forEach([&](const Note &note) {
        if (note.trashedAt && !note.trashedWithFolderId)
            entries.append(TrashedItem{NoteEntry{note}});
    });
    m_files.forEach([&](const VaultFile &file) {
        if (file.trashedAt && !file.trashedWithFolderId)
            entries.append(TrashedItem{FileEntry{file}});
    });
    // Stable, so entries with equal times stay in the order folders, notes, files.
    std::stable_sort(entries.begin(), entries.end(),
        [](const TrashEntry &a, const TrashEntry &b) { return a.trashedAt() > b.trashedAt(); });
    return entries;
}

QCoro::Task<void> NotesService::deleteTrashEntry(TrashEntry entry)
{
    if (entry.isFolder()) {
        auto deleting = deleteFolderForever(entry.folder().folder.id);
        co_await deleting;
    } else {
        auto deleting = deleteForever({entry.item().entry.id()});
        co_await deleting;
    }
}

QCoro::Task<void> NotesService::emptyTrash()
{
    // The list is fixed at the start, so something trashed while this waits is not deleted with
    // the rest. An exception ends the loop and leaves the remaining entries in the trash, whereas
    // purgeExpiredTrash() logs it and goes on.
    const QList<TrashEntry> entries = trashEntries();
    for (const TrashEntry &entry : entries) {
        auto deleting = deleteTrashEntry(entry);
        co_await deleting;
    }
}

QCoro::Task<void> NotesService::purgeExpiredTrash()
{
    // An entry exactly 30 days old is already due. At time 3,000,000,000 the cutoff is
    // 408,000,000: an entry trashed at that moment goes, one trashed a millisecond later stays.
    const qint64 cutoff = now() - trashPeriodMs;
    const QList<TrashEntry> entries = trashEntries();
    for (const TrashEntry &entry : entries) {
        if (entry.trashedAt() > cutoff)
            continue;
        // One item that cannot be removed must not keep the store from opening.
        try {
            auto deleting = deleteTrashEntry(entry);
            co_await deleting;
        } catch (const std::exception &error) {
            debugLog(QStringLiteral("[NotesService] purge failed: ") + QString::fromStdString(error.what()));
        }
    }
}

int NotesService::daysLeftInTrash(qint64 trashedAt) const
{
    const qint64 left = trashPeriodMs - (now() - trashedAt);
    if (left < 0)
        return 0;
    // Part hours are dropped first, then hours are rounded up to days. A full period is 720 hours
    // and gives 30, 25 hours give 2, and less than one hour gives 0.
    const qint64 hours = left / hourMs;
    return int((hours + 23) / 24);
}
