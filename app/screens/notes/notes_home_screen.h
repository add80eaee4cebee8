#pragma once

#include "models/notes/notes_filter.h"
#include "models/notes/notes_settings.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class ClockTimer;
class FolderStrip;
class GlyphButton;
class ImportProgressBanner;
class NotesBrowseFrame;
class NotesEmptyState;
class NotesFilterChipRow;
class NotesFilterRequest;
class NotesNoticeBanner;
class NotesOpeningWait;
class NotesSelection;
class NotesService;
class NotesViewToggle;
class QLabel;
class QStackedWidget;
class SearchField;
class VaultEntrySlivers;

// The phone form's Notes tab: every live note, checklist and stored file, with search, the filter
// chips, the top-level folders, store warnings, a running import, multi-selection and "Create".
// It stores nothing itself and redraws in place whenever the notes service notifies.
class NotesHomeScreen final : public QWidget
{
    Q_OBJECT

public:
    NotesHomeScreen(NotesService &notes, NotesFilterRequest &filterRequests, QWidget *parent = nullptr);

    NotesFilter filter() const { return m_filter; }
    QString query() const { return m_query; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildLeading();
    void refresh();
    void refreshStatus();
    void showOpenFailure();
    void refreshEmptyState(bool searching);
    void onSearchChanged();
    void runSearch();
    void clearSearch();
    void setFilter(NotesFilter filter);
    void onFilterRequest(NotesFilter filter);
    void setSort(NotesSort sort);
    QCoro::Task<void> openMenu();

    NotesService &m_notes;
    NotesSelection *m_selection;
    NotesFilter m_filter;
    QString m_query;
    bool m_unreadDismissed = false;
    ClockTimer *m_debounce;
    NotesOpeningWait *m_openingWait;

    QWidget *m_header;
    NotesBrowseFrame *m_frame;
    NotesViewToggle *m_viewToggle;
    GlyphButton *m_menuButton;
    QStackedWidget *m_body;
    NotesEmptyState *m_status;
    QWidget *m_loading;
    VaultEntrySlivers *m_list;
    NotesNoticeBanner *m_fullBanner;
    NotesNoticeBanner *m_unreadBanner;
    ImportProgressBanner *m_importBanner;
    SearchField *m_search;
    QLabel *m_resultCount;
    NotesFilterChipRow *m_chips;
    QWidget *m_browse;
    FolderStrip *m_folders;
    NotesEmptyState *m_empty;
};
