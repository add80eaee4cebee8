/*
 * Holds the rows of the notes list and turns each new list of entries into the mildest change
 * notice that is still correct. setEntries may say nothing, announce changed data, announce a new
 * order or reset, depending on how the ids compare with those shown. Folder names are looked up in
 * the notes service when a row is read, and pictures come from the thumbnail loader, which reports
 * back by file id.
 */
#include "desktop/notes/desk_notes_entry_model.h"

#include "desktop/notes/desk_notes_texts.h"
#include "services/notes/notes_service.h"
#include "widgets/notes/file_tile_thumbnails.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/vault_tile_look.h"

#include <QSet>

DeskNotesEntryModel::DeskNotesEntryModel(const NotesService &notes, QObject *parent)
    : QAbstractListModel(parent)
    , m_notes(notes)
    , m_thumbnails(new FileThumbnails(notes, this))
{
    connect(m_thumbnails, &FileThumbnails::ready, this, [this](const QString &fileId) {
        // The file may have left the list while its picture was being decoded; rowOf then gives -1
        // and nothing is announced.
        const int row = rowOf(fileId);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole});
    });
}

void DeskNotesEntryModel::setEntries(
    QList<VaultEntry> entries, std::optional<QString> hiddenFolderId, std::optional<QString> selectedId)
{
    // Tells in constant time whether both lists are still the same implicitly shared data, without
    // comparing entries.
    if (entries.isSharedWith(m_entries)) {
        // The very list shown already (the page hands its store-wide list over until the store
        // changes): the rows and their contents are the same, so only the marks can differ.
        if (hiddenFolderId == m_hiddenFolderId && selectedId == m_selectedId)
            return;
        m_hiddenFolderId = std::move(hiddenFolderId);
        m_selectedId = std::move(selectedId);
        // An empty list has no last row to build an index for.
        if (!m_entries.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1));
        return;
    }
    // Read through const references only: both lists are often shared with the page's, and a
    // non-const access would copy every entry.
    const QList<VaultEntry> &given = entries;
    const QList<VaultEntry> &shown = m_entries;
    const qsizetype count = given.size();
    const bool sameCount = count == shown.size();
    qsizetype first = 0;
    // Stops at the first id that differs. Lists of different length skip the comparison and end in
    // the reset below.
    while (sameCount && first < count && given[first].id() == shown[first].id())
        ++first;
    const bool sameRows = sameCount && first == count;
    bool reordered = false;
    if (sameCount && !sameRows) {
        // Only the rows between the first and the last difference can have moved: an autosave
        // moves one note up, so the ids compared stay few.
        qsizetype last = count - 1;
        // For A B C D becoming C A B D, first is 0 and last ends at 2, so A, B and C are compared
        // and D is left alone.
        while (last > first && given[last].id() == shown[last].id())
            --last;
        QSet<QString> oldIds;
        QSet<QString> newIds;
        for (qsizetype row = first; row <= last; ++row) {
            oldIds.insert(shown[row].id());
            newIds.insert(given[row].id());
        }
        // Equal sets mean a pure reordering because an id stands for one entry; with repeated ids
        // this would not hold.
        reordered = oldIds == newIds;
    }
    if (reordered) {
        // The same entries in a new order (an edited note moving to the top): a layout change
        // keeps the view's scroll position and current card where a reset would drop them.
        Q_EMIT layoutAboutToBeChanged();
        // The persistent indexes are what the view remembers its current card by. Their new rows
        // must be found while m_entries still has the old order, so this comes before the move.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex &index : before) {
            const QString id = m_entries.at(index.row()).id();
            int moved = 0;
            // Needs no bound, as the new list is known to hold the same ids.
            while (given.at(moved).id() != id)
                ++moved;
            after.append(this->index(moved));
        }
        // From here on the entries are gone from the parameter, and with them what the reference
        // given refers to.
        m_entries = std::move(entries);
        m_hiddenFolderId = std::move(hiddenFolderId);
        m_selectedId = std::move(selectedId);
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
        return;
    }
    if (!sameRows) {
        beginResetModel();
        m_entries = std::move(entries);
        m_hiddenFolderId = std::move(hiddenFolderId);
        m_selectedId = std::move(selectedId);
        endResetModel();
        return;
    }
    // Same ids in the same order, but contents may have been edited, so the entries are replaced
    // and all rows announced.
    m_entries = std::move(entries);
    m_hiddenFolderId = std::move(hiddenFolderId);
    m_selectedId = std::move(selectedId);
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1));
}

int DeskNotesEntryModel::rowOf(const QString &id) const
{
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].id() == id)
            return int(row);
    }
    return -1;
}

QString DeskNotesEntryModel::folderNameAt(int row) const
{
    const std::optional<QString> folderId = m_entries.at(row).folderId();
    // An entry in no folder and one in the folder being shown both give an empty name, as does a
    // folder the service does not find.
    if (!folderId || folderId == m_hiddenFolderId)
        return {};
    const std::optional<NoteFolder> folder = m_notes.folderById(folderId);
    return folder ? folder->name : QString();
}

QImage DeskNotesEntryModel::thumbnailAt(int row) const
{
    const VaultEntry &entry = m_entries.at(row);
    return entry.isNote() ? QImage() : m_thumbnails->picture(entry.file());
}

int DeskNotesEntryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DeskNotesEntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const VaultEntry &entry = m_entries.at(index.row());
    // The displayed and the spoken text are the same sentence list. A pinned file in a folder
    // reads as name, details, then the date with the folder, then "pinned", separated by full
    // stops.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QString dateLine = DeskNotesTexts::date(entry.updatedAt());
        if (const QString folder = folderNameAt(index.row()); !folder.isEmpty())
            dateLine += QStringLiteral(" · ") + folder;
        if (!entry.isNote()) {
            QStringList parts{entry.file().displayName + QStringLiteral(", ") + fileMetaLine(entry.file()), dateLine};
            if (entry.pinned())
                parts.append(QStringLiteral("pinned"));
            return parts.join(QStringLiteral(". "));
        }
        const Note &note = entry.note();
        QStringList parts{NoteCard::displayTitle(note)};
        const QString preview = DeskNotesTexts::preview(note);
        if (!preview.isEmpty())
            parts.append(preview);
        parts.append(dateLine);
        if (entry.pinned())
            parts.append(QStringLiteral("pinned"));
        if (note.session)
            parts.append(DeskNotesTexts::sessionLinkLabel(*note.session));
        if (note.origin == NoteOrigin::distraction || note.origin == NoteOrigin::sessionCapture)
            parts.append(QStringLiteral("parked thought"));
        if (note.archived)
            parts.append(QStringLiteral("archived"));
        return parts.join(QStringLiteral(". "));
    }
    if (role == Qt::UserRole)
        return entry.id();
    return {};
}
