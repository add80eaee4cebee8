/*
 * Lays out the notes page as folders, list and editor, and keeps the three in step with the store.
 * View, folder, kind and search text are fields of the page; a change to one of them ends in
 * refresh(), which derives the list again through entries() and hands it to the list pane. Opening
 * a note goes through select(), which asks the current editor for leave before replaceEditor swaps
 * it. Narrow windows drop to two panes, with the folder pane moved into a drawer over a scrim. An
 * application-wide event filter answers Ctrl F and lets Escape close the drawer.
 */
#include "desktop/notes/desktop_notes_page.h"

#include "clock_timer.h"
#include "desktop/desktop_window.h"
#include "desktop/notes/desk_notes_folder_pane.h"
#include "desktop/notes/desk_notes_list_pane.h"
#include "desktop/notes/desk_notes_texts.h"
#include "desktop/notes/desktop_note_editor.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "screens/notes/notes_filter_request.h"
#include "services/notes/notes_service.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_page.h"
#include "widgets/desk/desk_page_header.h"
#include "widgets/desk/key_cap.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_notice_banner.h"
#include "widgets/notes/notes_opening_wait.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int searchDebounceMs = 200;
// Measured on the area that holds the panes, not on the window. Below this width placePanes moves
// the folder pane into the drawer.
constexpr int threePaneMinWidth = 936;
constexpr int folderPaneWidth = 220;
constexpr int drawerWidth = 260;

// The editor keeps its note while the viewer shows; what it holds is written first.
QCoro::Task<void> openStoredFile(QPointer<DesktopNotesPage> page, VaultFile file)
{
    // The page is held by QPointer and the file by value, since both are used after the flush,
    // when the page may have gone.
    auto flushing = page->flushEditor();
    co_await std::move(flushing);
    if (!page)
        co_return;
    auto opening = FileViewerScreen::open(page, page->notes(), file);
    co_await std::move(opening);
}

QWidget *paneDivider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setAutoFillBackground(true);
    ThemedColor::follow(line, QPalette::Window, &Desk::hairline);
    return line;
}

// Clicking it closes the folder drawer.
class DrawerScrim final : public QWidget
{
public:
    DrawerScrim(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("desk_notes_scrim"));
        setAccessibleName(QStringLiteral("Close folders"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, AppColors::isDark() ? 115 : 64));
    }
    // Acts on the press, without waiting for the release, and accepts whichever mouse button was
    // used.
    void mousePressEvent(QMouseEvent *) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

// The raised panel that holds the folder pane in the two-pane layout.
class FolderDrawer final : public QWidget
{
public:
    explicit FolderDrawer(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("desk_notes_drawer"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::hairline(), 1));
        painter.setBrush(Desk::surface());
        // The half-pixel inset centres the one-pixel border on whole pixels and keeps its outer
        // edge inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

} // namespace

DesktopNotesPage::DesktopNotesPage(NotesService &notes, NotesFilterRequest &filterRequest, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_debounce(new ClockTimer(this))
    , m_openingWait(new NotesOpeningWait(this))
{
    setObjectName(QStringLiteral("desktop_notes_page"));
    // When the wait for the store runs out, nothing in the store has changed, so the page redraws
    // without reading the entries again. refreshStatus then finds ranOut() true and shows the
    // failure.
    connect(m_openingWait, &NotesOpeningWait::runOut, this, [this] { refresh(false); });
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(searchDebounceMs);
    connect(m_debounce, &ClockTimer::timeout, this, &DesktopNotesPage::applyQuery);
    // The last requested filter is taken over before the body is built. applyFilter sets fields
    // and touches no widgets, so it can run this early, and the first refresh already shows the
    // right view.
    applyFilter(filterRequest.last().value());
    connect(&filterRequest, &NotesFilterRequest::requested, this, &DesktopNotesPage::onFilterRequest);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new DeskPage(QStringLiteral("Notes"), DeskNotesTexts::pageSubtitle(false, 0), {}, buildBody(), false);
    layout->addWidget(m_frame);
    connect(&m_notes, &NotesService::changed, this, [this] { refresh(true); });
    // Installed on the application so Ctrl F works wherever the focus is. It comes after
    // buildBody, so the filter finds its widgets in place; the destructor removes it again.
    qApp->installEventFilter(this);
    refresh(true);
}

DesktopNotesPage::~DesktopNotesPage()
{
    // The filter and the store's signal go first. Deleting the editors below can save notes, and a
    // change signal from that must not call refresh() on a page being taken apart.
    qApp->removeEventFilter(this);
    disconnect(&m_notes, nullptr, this, nullptr);
    // Editors save on their own disposal (a replaced one may still wait for its deferred
    // delete); they go while the page's parts are still here.
    if (m_editorPane)
        qDeleteAll(m_editorPane->findChildren<DesktopNoteEditor *>(Qt::FindDirectChildrenOnly));
    m_editor = nullptr;
}

QWidget *DesktopNotesPage::buildBody()
{
    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("desk_notes_body"));
    // A stack shows the page it makes current, and showing lays a page out at once, before it
    // has its size: the page goes in empty, so its contents are laid out only at their size.
    m_ready = new QWidget;
    m_body->addWidget(m_ready);
    buildReady();
    return m_body;
}

// The status and loading bodies show only while the store is not ready, which an open store
// never is: each is built the first time it shows.
NotesEmptyState *DesktopNotesPage::statusBody()
{
    // Adds the widget without text or actions, so callers set its content before making it
    // current. They may use m_status directly after calling this, because it is not null from then
    // on.
    if (!m_status) {
        m_status
            = new NotesEmptyState(MaterialIcons::stickyNote, QString(), QString(), {}, QColor::fromRgba(0xFFF59E0B));
        m_status->setObjectName(QStringLiteral("desk_notes_status"));
        m_body->addWidget(m_status);
    }
    return m_status;
}

QWidget *DesktopNotesPage::loadingBody()
{
    if (!m_loading) {
        m_loading = new QWidget;
        m_loading->setObjectName(QStringLiteral("desk_notes_loading"));
        auto *spinner = new QProgressBar;
        // Equal minimum and maximum make Qt show a moving busy bar rather than a percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setMaximumWidth(120);
        auto *center = new QVBoxLayout(m_loading);
        center->addStretch(1);
        center->addWidget(spinner, 0, Qt::AlignHCenter);
        center->addStretch(1);
        m_body->addWidget(m_loading);
    }
    return m_loading;
}

void DesktopNotesPage::buildReady()
{
    auto *column = new QVBoxLayout(m_ready);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_fullBanner = new NotesNoticeBanner(0xe1db,
        QStringLiteral("This computer is out of space. New changes can't be saved until you free some up."),
        QColor::fromRgba(0xFFEF4444));
    m_fullBanner->setObjectName(QStringLiteral("desk_notes_full_banner"));
    m_unreadableBanner = new NotesNoticeBanner(0xe002, QString(), QColor::fromRgba(0xFFF59E0B), [this] {
        // The dismissal is kept in a flag because refreshBanners runs on each refresh and would
        // otherwise bring the banner back. It also stays hidden if the count of unreadable notes
        // grows.
        m_unreadableDismissed = true;
        refreshBanners();
    });
    m_unreadableBanner->setObjectName(QStringLiteral("desk_notes_unreadable_banner"));
    // Both show only when the store needs them.
    m_fullBanner->hide();
    m_unreadableBanner->hide();
    column->addWidget(m_fullBanner);
    column->addWidget(m_unreadableBanner);

    m_panes = new QWidget;
    m_panes->setObjectName(QStringLiteral("desk_notes_panes"));
    // The panes have no layout of their own. Their resize event is the signal for placePanes to
    // set the positions again, for instance when a banner takes height from them.
    m_panes->installEventFilter(this);
    column->addWidget(m_panes, 1);
    m_folders = new DeskNotesFolderPane(*this, m_panes);
    m_dividerLeft = paneDivider(m_panes);
    m_list = new DeskNotesListPane(*this, m_panes);
    m_dividerRight = paneDivider(m_panes);
    m_editorPane = new QStackedWidget(m_panes);
    m_editorPane->setObjectName(QStringLiteral("desk_notes_editor_pane"));
    m_editorPane->setAccessibleName(QStringLiteral("Editor"));

    // Scrolls where the pane is lower than its content (a small window under a banner), so
    // neither the actions nor the hints are squeezed.
    auto *emptyContent = new QWidget;
    m_emptyEditor = plainScroll(emptyContent);
    m_emptyEditor->setObjectName(QStringLiteral("desk_notes_empty_editor"));
    m_editorPane->addWidget(m_emptyEditor);
    auto *emptyColumn = new QVBoxLayout(emptyContent);
    // The empty state keeps its own side padding.
    emptyColumn->setContentsMargins(0, 12, 0, 12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new NotesEmptyState(0xe745, QStringLiteral("No note open"),
        QStringLiteral("Pick a note from the list to read or edit it, or start a new one."),
        {{0xe745, QStringLiteral("New note"), [this] { newNote(NoteKind::text); }},
            {0xe6b1, QStringLiteral("New checklist"), [this] { newNote(NoteKind::checklist); }}}));
    // The two shortcuts side by side, one above the other where the pane is too narrow.
    m_hints = new QBoxLayout(QBoxLayout::LeftToRight);
    m_hints->setSpacing(10);
    for (const auto &[keys, action] : {std::pair{QStringLiteral("Ctrl F"), QStringLiteral("search")},
             {QStringLiteral("Ctrl S"), QStringLiteral("save now")}}) {
        auto *hint = new QWidget;
        auto *row = new QHBoxLayout(hint);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new KeyCap(keys, false));
        row->addWidget(new QLabel(action));
        m_hints->addWidget(hint, 0, Qt::AlignHCenter);
    }
    auto *hintsRow = new QHBoxLayout;
    hintsRow->addStretch(1);
    hintsRow->addLayout(m_hints);
    hintsRow->addStretch(1);
    emptyColumn->addLayout(hintsRow);
    emptyColumn->addStretch(1);

    // Both lie over the panes without taking space from them. They start hidden, and placePanes
    // shows and raises them while the drawer is open.
    m_scrim = new DrawerScrim([this] { closeFolders(); }, m_panes);
    m_drawer = new FolderDrawer(m_panes);
    auto *drawerLayout = new QVBoxLayout(m_drawer);
    drawerLayout->setContentsMargins(12, 12, 0, 12);
    // Lets eventFilter see key presses that reach the drawer itself.
    m_drawer->installEventFilter(this);
    m_scrim->hide();
    m_drawer->hide();
}

// False until the panes exist. Uses the same limit as placePanes, so both agree on the layout for
// a given width.
bool DesktopNotesPage::threePanes() const
{
    return m_panes && m_panes->width() >= threePaneMinWidth;
}

void DesktopNotesPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanes();
}

// Sets the place of each pane by hand and may be called at any time; it does nothing before the
// panes exist. Resizing, refreshing and opening or closing the drawer all end here, so visibility
// of the scrim and drawer follows from the width and m_foldersOpen alone.
void DesktopNotesPage::placePanes()
{
    if (!m_panes)
        return;
    const int width = m_panes->width();
    const int height = m_panes->height();
    const bool three = width >= threePaneMinWidth;
    // Growing to three panes forgets the open drawer, so it doesn't reappear when the window is
    // made narrow again.
    if (three)
        m_foldersOpen = false;
    QWidget *folderHome = three ? m_panes : m_drawer;
    // There is a single folder pane, moved between the panes and the drawer, so its state survives
    // the switch. Qt hides a widget when its parent changes, hence the show() after the move.
    if (m_folders->parentWidget() != folderHome) {
        m_folders->setParent(folderHome);
        if (!three)
            m_drawer->layout()->addWidget(m_folders);
        m_folders->show();
    }
    int x = 0;
    if (three) {
        m_folders->setGeometry(0, 0, folderPaneWidth, height);
        m_dividerLeft->setGeometry(folderPaneWidth, 0, 1, height);
        x = folderPaneWidth + 1;
        // The list takes 36 percent of what the folder pane leaves, between 300 and 360 pixels. At
        // a width of 1200, 980 * 0.36 gives 352; the list starts at 221 and ends at 573, the
        // divider takes one pixel and the editor gets the remaining 626.
        const int listWidth = std::clamp(int((width - folderPaneWidth) * 0.36), 300, 360);
        m_list->setGeometry(x, 0, listWidth, height);
        x += listWidth;
    } else {
        // Without the folder pane the list takes 44 percent, between 260 and 320 pixels. At a
        // width of 700 that is 308, which leaves 391 for the editor after the divider.
        const int listWidth = std::clamp(int(width * 0.44), 260, 320);
        m_list->setGeometry(0, 0, listWidth, height);
        x = listWidth;
    }
    m_dividerLeft->setVisible(three);
    m_dividerRight->setGeometry(x, 0, 1, height);
    m_editorPane->setGeometry(x + 1, 0, std::max(0, width - x - 1), height);
    const QMargins margins = m_hints->parentWidget()->layout()->contentsMargins();
    // The width both hints need side by side: the margins, the one gap between the two, and their
    // own widths. If the editor pane is narrower than this they are stacked.
    int hintsWidth = margins.left() + m_hints->spacing() + margins.right();
    for (int index = 0; index < m_hints->count(); ++index)
        hintsWidth += m_hints->itemAt(index)->sizeHint().width();
    m_hints->setDirection(m_editorPane->width() >= hintsWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_list->setCompact(!three);
    const bool drawer = !three && m_foldersOpen;
    m_scrim->setGeometry(0, 0, width, height);
    m_drawer->setGeometry(0, 0, drawerWidth, height);
    m_scrim->setVisible(drawer);
    m_drawer->setVisible(drawer);
    // Raised in this order so the drawer ends up above the scrim and a click beside it lands on
    // the scrim.
    if (drawer) {
        m_scrim->raise();
        m_drawer->raise();
    }
}

// Redraws the page from its fields. With storeChanged the entries are read from the store again;
// without it the last list is reused, so switching views or folders doesn't cost a full read.
// While the store isn't ready, just the subtitle and the status body are updated.
void DesktopNotesPage::refresh(bool storeChanged)
{
    const bool ready = m_notes.status() == NotesStatus::ready;
    if (storeChanged)
        m_allEntries = ready ? m_notes.entries({.allFolders = true}) : QList<VaultEntry>();
    // Every live note and file is in the list just read: its length is the store's total.
    m_frame->header()->setSubtitle(DeskNotesTexts::pageSubtitle(ready, int(m_allEntries.size())));
    refreshStatus();
    if (!ready)
        return;
    // Runs before the panes are refreshed, because it may change the view and folder from which
    // they draw.
    fixView();
    refreshBanners();
    m_folders->refresh(storeChanged);
    // Sets the list's compact mode and size before its rows are filled in.
    placePanes();
    m_list->refresh(entries());
    refreshEditorPane();
}

void DesktopNotesPage::refreshStatus()
{
    // The wait has to learn the current status first, since the closed case below asks whether it
    // has run out.
    m_openingWait->follow(m_notes.status());
    switch (m_notes.status()) {
    case NotesStatus::closed:
        // A closed store counts as still opening until the wait has run out. After that the same
        // status is shown as a failure.
        if (m_openingWait->ranOut()) {
            showOpenFailure();
            return;
        }
        statusBody()->setContent(MaterialIcons::stickyNote, QStringLiteral("Opening your notes"),
            QStringLiteral("Your notes will appear here in a moment."));
        m_body->setCurrentWidget(m_status);
        return;
    // The spinner is shown just for loading; a closed store that is still being waited for gets
    // words instead.
    case NotesStatus::loading:
        m_body->setCurrentWidget(loadingBody());
        return;
    case NotesStatus::unavailable:
        statusBody()->setContent(0xe1db, QStringLiteral("Notes aren't available"),
            QStringLiteral("Notes can't be opened on this computer right now."));
        m_body->setCurrentWidget(m_status);
        return;
    case NotesStatus::error:
        showOpenFailure();
        return;
    case NotesStatus::ready:
        m_body->setCurrentWidget(m_ready);
        return;
    }
}

void DesktopNotesPage::showOpenFailure()
{
    QList<NotesEmptyAction> actions;
    // Trying again needs an account to open, so without a key the message appears with no button.
    // The key is copied into the action, which may be pressed much later.
    if (const std::optional<QString> key = m_notes.accountKey()) {
        NotesService *notes = &m_notes;
        actions.append({0xe5d5, QStringLiteral("Try again"),
            [this, notes, key] { NotesFeedback::run(this, notes->openAccount(*key)); }});
    }
    statusBody()->setContent(0xe000, QStringLiteral("Your notes couldn't be opened"),
        QStringLiteral("Nothing has been deleted. Try again, or restart Stellwick."), actions);
    m_body->setCurrentWidget(m_status);
}

void DesktopNotesPage::refreshBanners()
{
    m_fullBanner->setVisible(m_notes.storageFull());
    const int unreadable = m_notes.unreadableCount();
    m_unreadableBanner->setMessage(DeskNotesTexts::unreadableBanner(unreadable));
    // The message is set even when the banner stays hidden, so its text matches the count whenever
    // it does show.
    m_unreadableBanner->setVisible(unreadable > 0 && !m_unreadableDismissed);
}

// Falls back to the view of everything when the chosen folder has been deleted or put in the
// trash, so the page isn't left on a folder that is gone. The other views don't depend on a
// folder.
void DesktopNotesPage::fixView()
{
    if (m_view != NotesView::folder)
        return;
    const std::optional<NoteFolder> folder = m_notes.folderById(m_folderId);
    if (!folder || folder->trashedAt) {
        m_view = NotesView::all;
        m_folderId.reset();
    }
}

// Tells whether an entry belongs to a view by its own data. Files are neither parked nor from
// sessions. The all and folder views accept everything here, because entries() has already
// narrowed the folder.
bool DesktopNotesPage::inView(NotesView view, const VaultEntry &entry)
{
    switch (view) {
    case NotesView::parked:
        return entry.isNote()
            && (entry.note().origin == NoteOrigin::distraction || entry.note().origin == NoteOrigin::sessionCapture);
    case NotesView::sessions:
        return entry.isNote() && entry.note().session.has_value();
    case NotesView::all:
    case NotesView::folder:
        break;
    }
    return true;
}

// The list to show for the current view, kind and query, or an empty one while the store isn't
// ready. The source is chosen first, from a search, a store filter or the entries already read,
// and the view and kind are applied to it afterwards.
QList<VaultEntry> DesktopNotesPage::entries() const
{
    if (m_notes.status() != NotesStatus::ready)
        return {};
    QList<VaultEntry> source;
    if (!m_query.isEmpty()) {
        // A search looks inside the chosen folder in the folder view and everywhere otherwise. For
        // parked and sessions the results are narrowed by inView further down.
        source = m_notes.search(m_query, m_view == NotesView::folder ? m_folderId : std::nullopt);
    } else if (m_view == NotesView::parked) {
        source = m_notes.entries({.allFolders = true, .filter = NotesFilter::parked});
    } else if (m_view == NotesView::sessions) {
        source = m_notes.entries({.allFolders = true, .filter = NotesFilter::fromSessions});
    } else {
        source = m_allEntries;
        if (m_view == NotesView::folder && m_folderId) {
            // A folder also shows what lies in its child folders, so their ids join its own in the
            // set. Entries without a folder are left out.
            QSet<QString> folders{*m_folderId};
            for (const NoteFolder &child : m_notes.childrenOf(m_folderId))
                folders.insert(child.id);
            source.removeIf([&](const VaultEntry &entry) {
                const std::optional<QString> folder = entry.folderId();
                return !folder || !folders.contains(*folder);
            });
        }
    }
    // In the all and folder views inView accepts everything, so with no kind chosen the loop below
    // would keep each entry and can be skipped.
    if (m_kind == NotesFilter::all && m_view != NotesView::parked && m_view != NotesView::sessions)
        return source;
    QList<VaultEntry> kept;
    for (const VaultEntry &entry : source) {
        const bool shown = inView(m_view, entry);
        bool isKind = true;
        switch (m_kind) {
        case NotesFilter::notes:
            isKind = entry.isNote() && entry.note().kind == NoteKind::text;
            break;
        case NotesFilter::checklists:
            isKind = entry.isNote() && entry.note().kind == NoteKind::checklist;
            break;
        case NotesFilter::files:
            isKind = !entry.isNote();
            break;
        // The remaining filters don't describe a kind of entry, so they leave isKind true.
        default:
            break;
        }
        if (shown && isKind)
            kept.append(entry);
    }
    return kept;
}

// Chooses between the editor and the empty page. It may remove an editor whose note no longer
// exists, but it doesn't create one; that is left to replaceEditor.
void DesktopNotesPage::refreshEditorPane()
{
    // A note deleted for good elsewhere leaves the empty editor, not its stale one; a new note's
    // draft keeps its editor until it has been stored.
    const bool draftOpen = m_openId && m_draftNote && m_draftNote->id == *m_openId && !(m_editor && m_editor->gone());
    const bool showsNote = m_openId && (m_notes.noteById(*m_openId) || draftOpen);
    if (!showsNote && m_editor) {
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    m_editorPane->setCurrentWidget(m_editor ? static_cast<QWidget *>(m_editor) : m_emptyEditor);
}

// Drops the current editor and builds one for m_openId, or none when that is empty. Callers set
// m_openId and m_draftNote first, as select and closeEditor do.
void DesktopNotesPage::replaceEditor()
{
    if (m_editor) {
        // Its disposal saves what is pending; it goes after this turn, so callers up the stack
        // inside it finish first.
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    if (m_openId) {
        // The draft is passed on only if it belongs to the note being opened, so an older draft
        // can't end up in another note's editor.
        const std::optional<Note> draft = m_draftNote && m_draftNote->id == *m_openId ? m_draftNote : std::nullopt;
        m_editor = new DesktopNoteEditor(
            m_notes, *m_openId, draft, [this] { closeEditor(); }, [this](QString id) { select(id); });
        m_editorPane->addWidget(m_editor);
    }
    refreshEditorPane();
    m_list->refresh(entries());
}

// Parked and sessions reset the kind, so a filter such as files, which could match nothing there,
// doesn't leave an empty list. The all view keeps the kind that was chosen.
void DesktopNotesPage::showView(NotesView view)
{
    resetSearch();
    m_view = view;
    m_folderId.reset();
    if (view == NotesView::parked || view == NotesView::sessions)
        m_kind = NotesFilter::all;
    m_foldersOpen = false;
    refresh();
}

void DesktopNotesPage::showFolder(const QString &id)
{
    resetSearch();
    m_view = NotesView::folder;
    m_folderId = id;
    m_foldersOpen = false;
    refresh();
}

void DesktopNotesPage::resetSearch()
{
    // Emptied with its signals on, so its clear button goes; the debounce this restarts stops below.
    if (m_list)
        m_list->searchField()->clear();
    m_debounce->stop();
    m_searchText.clear();
    m_query.clear();
}

// Each change restarts the 200 ms wait, so three letters typed 100 ms apart lead to one search,
// 200 ms after the last of them.
void DesktopNotesPage::setSearchText(const QString &text)
{
    m_searchText = text;
    m_debounce->start();
}

void DesktopNotesPage::applyQuery()
{
    // Compared after trimming, so a space typed at the end doesn't run the same search again. The
    // text as typed stays in m_searchText.
    const QString query = m_searchText.trimmed();
    if (query == m_query)
        return;
    m_query = query;
    refresh();
}

void DesktopNotesPage::clearSearch()
{
    resetSearch();
    refresh();
}

void DesktopNotesPage::setKind(NotesFilter kind)
{
    if (kind == m_kind) {
        refresh();
        return;
    }
    m_kind = kind;
    refresh();
}

void DesktopNotesPage::openFolders()
{
    m_foldersOpen = true;
    placePanes();
    // Moves the focus into the drawer, which also lets eventFilter catch Escape, since it looks
    // for keys sent to the drawer or a widget inside it.
    if (QWidget *first = m_folders->findChild<QWidget *>(QStringLiteral("desk-view-all")))
        first->setFocus(Qt::OtherFocusReason);
}

void DesktopNotesPage::closeFolders()
{
    m_foldersOpen = false;
    placePanes();
}

void DesktopNotesPage::newNote(NoteKind kind)
{
    if (m_notes.status() != NotesStatus::ready) {
        NotesFeedback::show(this, QStringLiteral("Notes are still loading. Try again in a moment."));
        return;
    }
    // If a draft of the same kind is already open and hasn't been stored, its title gets the focus
    // instead of a second blank draft being made. Asking for the other kind does make a new draft.
    if (m_draftNote && m_openId == m_draftNote->id && m_draftNote->kind == kind && !m_notes.noteById(m_draftNote->id)
        && m_editor) {
        closeFolders();
        m_editor->focusTitle();
        return;
    }
    NoteDraftOptions options;
    options.kind = kind;
    // A note started in the folder view begins in that folder; from the other views it has none.
    options.folderId = m_view == NotesView::folder ? m_folderId : std::nullopt;
    const Note draft = m_notes.newDraft(options);
    select(draft.id, draft);
}

// Opens a note, or a new draft, in place of the current one. The id and draft are taken by value
// because they are used after the wait. Selecting the note that is already open does nothing
// unless a draft comes with it.
QCoro::Task<void> DesktopNotesPage::select(QString id, std::optional<Note> draft)
{
    if (m_openId == id && !draft)
        co_return;
    QPointer<DesktopNotesPage> self(this);
    bool leave = true;
    if (m_editor) {
        // The current editor can refuse to be left. The open note then stays as it was, because
        // the fields are changed only after its answer.
        auto asking = m_editor->confirmLeave();
        leave = co_await std::move(asking);
    }
    if (!self || !leave)
        co_return;
    m_openId = id;
    m_draftNote = std::move(draft);
    m_foldersOpen = false;
    // Creates the editor from the fields set above; placePanes afterwards closes the drawer if the
    // note was picked while it was open.
    replaceEditor();
    placePanes();
}

void DesktopNotesPage::closeEditor()
{
    m_openId.reset();
    m_draftNote.reset();
    replaceEditor();
}

QCoro::Task<void> DesktopNotesPage::flushEditor()
{
    if (!m_editor)
        co_return;
    auto flushing = m_editor->flushNow();
    co_await std::move(flushing);
}

// Closes the editor if it holds this note, after writing what is pending. The id is checked again
// after the flush, because another note may have been opened meanwhile and must not be closed.
QCoro::Task<void> DesktopNotesPage::releaseIfOpen(QString id)
{
    if (m_openId != id)
        co_return;
    QPointer<DesktopNotesPage> self(this);
    auto flushing = flushEditor();
    co_await std::move(flushing);
    if (self && m_openId == id)
        closeEditor();
}

// The folder of the open draft. An empty result can mean that no draft is open or that the draft
// has no folder; callers can't tell these apart.
std::optional<QString> DesktopNotesPage::openDraftFolder() const
{
    if (m_draftNote && m_openId == m_draftNote->id)
        return m_draftNote->folderId;
    return std::nullopt;
}

void DesktopNotesPage::open(const VaultEntry &entry)
{
    // Notes open in the editor pane beside the list; files open in the viewer, after the editor
    // has written its note.
    if (entry.isNote()) {
        select(entry.id());
        return;
    }
    guarded(openStoredFile(this, entry.file()), QStringLiteral("[DesktopNotes] open file: "));
}

void DesktopNotesPage::focusSearch()
{
    // The drawer and its scrim lie over the list, so they go before the search field takes the
    // focus. The old text is selected so that typing replaces it.
    closeFolders();
    m_list->searchField()->setFocus(Qt::ShortcutFocusReason);
    m_list->searchField()->selectAll();
}

// Turns a requested filter into a view and a kind. Parked and fromSessions are views of their own,
// with the kind set to all; others, such as files, become the kind within the view of everything.
void DesktopNotesPage::applyFilter(NotesFilter filter)
{
    m_folderId.reset();
    if (filter == NotesFilter::parked) {
        m_view = NotesView::parked;
        m_kind = NotesFilter::all;
    } else if (filter == NotesFilter::fromSessions) {
        m_view = NotesView::sessions;
        m_kind = NotesFilter::all;
    } else {
        m_view = NotesView::all;
        m_kind = filter;
    }
}

// A request from outside starts afresh: the search and the open drawer are dropped, so the
// requested entries aren't narrowed by an earlier query.
void DesktopNotesPage::onFilterRequest(NotesFilter filter)
{
    resetSearch();
    applyFilter(filter);
    m_foldersOpen = false;
    refresh();
}

bool DesktopNotesPage::handlesFind(const QKeyEvent &event) const
{
    // Holding the keys down counts as one press, so the search text isn't selected again while the
    // user is already typing.
    if (event.isAutoRepeat() || event.key() != Qt::Key_F || !Desk::modOnly(event.modifiers()))
        return false;
    if (!isVisible() || DesktopWindow::instance().miniMode() || !m_notes.isOpen())
        return false;
    // If the top route's layer doesn't contain this page, something lies over it, and Ctrl F isn't
    // taken from there.
    if (Navigator *navigator = Navigator::of(this)) {
        const Route *top = navigator->topRoute();
        if (top && top->layer() && !top->layer()->isAncestorOf(this))
            return false;
    }
    return true;
}

bool DesktopNotesPage::eventFilter(QObject *watched, QEvent *event)
{
    // By the time Qt sends the resize event the widget already has its new size, so placePanes can
    // read it here. Returning false lets the event go on to the panes.
    if (watched == m_panes && event->type() == QEvent::Resize) {
        placePanes();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_drawer
            || (m_drawer && m_drawer->isVisible() && qobject_cast<QWidget *>(watched)
                && m_drawer->isAncestorOf(static_cast<QWidget *>(watched)))) {
            // Swallowed after closing the drawer, so the same Escape doesn't go on to close
            // something else as well.
            if (key->key() == Qt::Key_Escape) {
                closeFolders();
                return true;
            }
        }
        // One key press reaches the filter once per object on its way; answer only the first.
        if (watched == QApplication::focusWidget() || (watched->isWindowType() && !QApplication::focusWidget())) {
            if (handlesFind(*key)) {
                const_cast<DesktopNotesPage *>(this)->focusSearch();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
