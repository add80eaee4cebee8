#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class FolderStrip;
class GlyphButton;
class NotesBrowseFrame;
class NotesEmptyState;
class NotesSelection;
class NotesService;
class NotesViewToggle;
class QLabel;
class VaultEntrySlivers;
class WrapLayout;
struct NoteFolder;

// The phone form's page of one notes folder: a breadcrumb back, a running import, the
// subfolders, and the notes and files lying directly in it, with the home screen's selection.
// Its menu renames, restyles, moves (subfolders) and trashes the folder. The page closes itself,
// once, when its folder goes or the store is no longer ready.
class FolderScreen final : public QWidget
{
    Q_OBJECT

public:
    FolderScreen(NotesService &notes, QString folderId, QWidget *parent = nullptr);

    // Pushes the folder's page; completes when it is closed.
    static QCoro::Task<void> open(QWidget *context, NotesService &notes, QString folderId);
    const QString &folderId() const { return m_folderId; }

private:
    QWidget *buildHeader();
    QWidget *buildLeading();
    void refresh();
    void refreshBreadcrumb(const NoteFolder &folder);
    void refreshEmptyState(bool subfoldersAllowed);
    void closeSoon();
    void goTo(const std::optional<QString> &target);
    QCoro::Task<void> openMenu();
    QCoro::Task<void> deleteFolder(NoteFolder folder);
    QCoro::Task<void> moveFolder(NoteFolder folder);

    NotesService &m_notes;
    QString m_folderId;
    NotesSelection *m_selection;
    bool m_closing = false;
    QWidget *m_header;
    QLabel *m_icon;
    QLabel *m_title;
    NotesViewToggle *m_viewToggle;
    GlyphButton *m_menuButton;
    QWidget *m_crumbs;
    WrapLayout *m_crumbRow;
    FolderStrip *m_subfolders;
    QWidget *m_stripBox;
    VaultEntrySlivers *m_list;
    NotesEmptyState *m_empty;
    NotesBrowseFrame *m_frame;
};
