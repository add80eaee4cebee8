#pragma once

#include "models/notes/vault_entry.h"

#include <optional>
#include <QAbstractListModel>
#include <QImage>

class FileThumbnails;
class NotesService;

// The entries of the notes list. Given the same entries in the same order it only announces
// changed data, so a refresh after an autosave keeps the view's scroll position and focus. A
// picture that finishes decoding refreshes only its own row.
class DeskNotesEntryModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit DeskNotesEntryModel(const NotesService &notes, QObject *parent = nullptr);

    // Cards name their entry's folder, except the folder the list shows (hiddenFolderId).
    void setEntries(
        QList<VaultEntry> entries, std::optional<QString> hiddenFolderId, std::optional<QString> selectedId);
    const VaultEntry &entryAt(int row) const { return m_entries.at(row); }
    int rowOf(const QString &id) const;
    bool isSelected(int row) const
    {
        return m_selectedId && m_entries.at(row).isNote() && m_entries.at(row).id() == *m_selectedId;
    }
    // The folder named on the card's date line; empty for none.
    QString folderNameAt(int row) const;
    // The picture of an image file's row; null until decoded, and for every other row.
    QImage thumbnailAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<VaultEntry> m_entries;
    const NotesService &m_notes;
    std::optional<QString> m_hiddenFolderId;
    std::optional<QString> m_selectedId;
    FileThumbnails *m_thumbnails;
};
