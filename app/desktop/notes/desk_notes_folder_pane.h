#pragma once

#include "models/notes/note_folder.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

class DeskNotesNavRow;
class DesktopNotesPage;
class QVBoxLayout;

// The left column of the Notes page: the three views, the folder tree (one level deep) with its
// actions, and the archive and trash rows. Rows are kept per folder and refreshed in place.
class DeskNotesFolderPane final : public QWidget
{
    Q_OBJECT

public:
    explicit DeskNotesFolderPane(DesktopNotesPage &page, QWidget *parent = nullptr);

    void refresh();
    DeskNotesNavRow *folderRow(const QString &id) const { return m_folderRows.value(id); }

    QCoro::Task<void> newFolder(std::optional<QString> parentId = std::nullopt);
    QCoro::Task<void> folderMenu(NoteFolder folder, QPoint globalPos);
    QCoro::Task<void> editFolder(NoteFolder folder);
    QCoro::Task<void> moveFolder(NoteFolder folder);
    QCoro::Task<void> deleteFolder(NoteFolder folder);

private:
    DeskNotesNavRow *addRow(QVBoxLayout *column, char16_t icon, const QString &label, const QString &key);
    // Archive or trash: the open note is saved and the folder drawer closed before the page opens.
    QCoro::Task<void> openPlace(bool trash);

    DesktopNotesPage &m_page;
    DeskNotesNavRow *m_all;
    DeskNotesNavRow *m_parked;
    DeskNotesNavRow *m_sessions;
    QVBoxLayout *m_folderColumn;
    QHash<QString, DeskNotesNavRow *> m_folderRows;
    DeskNotesNavRow *m_newFolder;
    DeskNotesNavRow *m_archive;
    DeskNotesNavRow *m_trash;
};
