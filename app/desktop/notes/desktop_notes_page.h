#pragma once

#include "models/notes/note.h"
#include "models/notes/notes_filter.h"
#include "models/notes/vault_entry.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class ClockTimer;
class QBoxLayout;
class DeskNotesFolderPane;
class DeskNotesListPane;
class DeskPage;
class DesktopNoteEditor;
class NotesEmptyState;
class NotesFilterRequest;
class NotesNoticeBanner;
class NotesOpeningWait;
class NotesService;
class QStackedWidget;

// The list's scope: every live entry, parked thoughts, notes from sessions, or one folder.
enum class NotesView { all, parked, sessions, folder };

// The desktop Notes page: folders, the list and the editor over the one notes service. The shell
// keeps it alive while other pages show, so the view, search and open note survive. A change of
// the store refreshes everything in place; the editor is replaced only when another note opens.
class DesktopNotesPage final : public QWidget
{
    Q_OBJECT

public:
    DesktopNotesPage(NotesService &notes, NotesFilterRequest &filterRequest, QWidget *parent = nullptr);
    ~DesktopNotesPage() override;

    NotesService &notes() const { return m_notes; }
    NotesView view() const { return m_view; }
    std::optional<QString> folderId() const { return m_folderId; }
    NotesFilter kind() const { return m_kind; }
    QString query() const { return m_query; }
    std::optional<QString> openId() const { return m_openId; }
    // The folder of the unsaved new note that is open, if any.
    std::optional<QString> openDraftFolder() const;
    bool foldersOpen() const { return m_foldersOpen; }
    bool threePanes() const;
    DesktopNoteEditor *editor() const { return m_editor; }
    DeskNotesListPane *listPane() const { return m_list; }
    DeskNotesFolderPane *folderPane() const { return m_folders; }

    // What the panes ask of the page.
    void showView(NotesView view);
    void showFolder(const QString &id);
    void resetSearch();
    void setSearchText(const QString &text); // the debounce runs from here
    void clearSearch();
    void setKind(NotesFilter kind);
    void openFolders();
    void closeFolders();
    void newNote(NoteKind kind);
    QCoro::Task<void> select(QString id, std::optional<Note> draft = std::nullopt);
    void closeEditor();
    QCoro::Task<void> releaseIfOpen(QString id);
    QCoro::Task<void> flushEditor();
    void open(const VaultEntry &entry);
    QList<VaultEntry> entries() const;
    // Whether a live entry belongs to the view, before the kind chip: parked thoughts are notes
    // taken as one, session notes those linked to a session.
    static bool inView(NotesView view, const VaultEntry &entry);
    // The store's live notes and files in its order, read once per change of the store.
    const QList<VaultEntry> &allEntries() const { return m_allEntries; }
    void focusSearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBody();
    void buildReady();
    NotesEmptyState *statusBody();
    QWidget *loadingBody();
    // Counts that only the store can change are taken again only when it has changed.
    void refresh(bool storeChanged = false);
    void refreshStatus();
    void showOpenFailure();
    void refreshBanners();
    void refreshEditorPane();
    void placePanes();
    void fixView();
    void applyFilter(NotesFilter filter);
    void onFilterRequest(NotesFilter filter);
    void applyQuery();
    bool handlesFind(const QKeyEvent &event) const;
    void replaceEditor();

    NotesService &m_notes;
    NotesView m_view = NotesView::all;
    std::optional<QString> m_folderId;
    NotesFilter m_kind = NotesFilter::all;
    QString m_searchText;
    QString m_query;
    ClockTimer *m_debounce;
    NotesOpeningWait *m_openingWait;
    std::optional<QString> m_openId;
    std::optional<Note> m_draftNote;
    bool m_foldersOpen = false;
    bool m_unreadableDismissed = false;
    QList<VaultEntry> m_allEntries;

    DeskPage *m_frame = nullptr;
    QStackedWidget *m_body = nullptr;
    NotesEmptyState *m_status = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_ready = nullptr;
    NotesNoticeBanner *m_fullBanner = nullptr;
    NotesNoticeBanner *m_unreadableBanner = nullptr;
    QWidget *m_panes = nullptr;
    DeskNotesFolderPane *m_folders = nullptr;
    DeskNotesListPane *m_list = nullptr;
    QWidget *m_dividerLeft = nullptr;
    QWidget *m_dividerRight = nullptr;
    QWidget *m_scrim = nullptr;
    QWidget *m_drawer = nullptr;
    QStackedWidget *m_editorPane = nullptr;
    QWidget *m_emptyEditor = nullptr;
    QBoxLayout *m_hints = nullptr;
    DesktopNoteEditor *m_editor = nullptr;
};
