#pragma once

#include "models/notes/note_folder.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

class DeskNotesNavRow;
class DesktopNotesPage;
class QToolButton;
class QVBoxLayout;

// The left column of the Notes page: the three views, the folder tree (one level deep) with its
// actions, and the archive and trash rows. Rows are kept per folder and refreshed in place.
class DeskNotesFolderPane final : public QWidget
{
    Q_OBJECT

public:
    explicit DeskNotesFolderPane(DesktopNotesPage &page, QWidget *parent = nullptr);

    // The counts and the folder tree are read from the store only when it has changed (and at the
    // first refresh); otherwise only which row is selected is set again.
    void refresh(bool storeChanged);
    DeskNotesNavRow *folderRow(const QString &id) const { return m_folderRows.value(id); }
    // "Folder options": beside the selected folder's row only.
    QToolButton *folderOptions() const { return m_folderOptions; }

    QCoro::Task<void> newFolder(std::optional<QString> parentId = std::nullopt);
    QCoro::Task<void> folderMenu(NoteFolder folder, QPoint globalPos);
    QCoro::Task<void> editFolder(NoteFolder folder);
    QCoro::Task<void> moveFolder(NoteFolder folder);
    QCoro::Task<void> deleteFolder(NoteFolder folder);

private:
    DeskNotesNavRow *addRow(QVBoxLayout *column, char16_t icon, const QString &label, const QString &key);
    // Archive or trash: the open note is saved and the folder drawer closed before the page opens.
    QCoro::Task<void> openPlace(bool trash);

    struct StoreCounts
    {
        int total = 0;
        int parked = 0;
        int sessions = 0;
        int archived = 0;
        int trash = 0;
        QList<std::pair<NoteFolder, int>> folders; // in tree order, with their indent
        QHash<QString, int> items; // by folder id
    };
    void recount();

    DesktopNotesPage &m_page;
    std::optional<StoreCounts> m_counts;
    DeskNotesNavRow *m_all;
    DeskNotesNavRow *m_parked;
    DeskNotesNavRow *m_sessions;
    QVBoxLayout *m_folderColumn;
    QHash<QString, DeskNotesNavRow *> m_folderRows;
    QToolButton *m_folderOptions;
    DeskNotesNavRow *m_newFolder;
    DeskNotesNavRow *m_archive;
    DeskNotesNavRow *m_trash;
};
