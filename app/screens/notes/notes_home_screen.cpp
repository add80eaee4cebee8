/*
 * Keeps the query, the filter and the dismissed warning, and derives what is visible from them and
 * the notes service in refresh(). Typing, chip taps, shell requests and selection changes update
 * their part of the state and end in that one method, as do the service's own notifications. It
 * splits on the store's status first: a store that isn't ready gets a status page, a ready one
 * gets the list with its banners, result count and empty state. Changes to notes or settings go to
 * the service.
 */
#include "screens/notes/notes_home_screen.h"

#include "clock_timer.h"
#include "navigation/popup_menu.h"
#include "screens/notes/folder_screen.h"
#include "screens/notes/notes_archive_screen.h"
#include "screens/notes/notes_browse_frame.h"
#include "screens/notes/notes_filter_request.h"
#include "screens/notes/notes_selection.h"
#include "screens/notes/notes_storage_dialog.h"
#include "screens/notes/notes_trash_screen.h"
#include "services/notes/notes_service.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"
#include "widgets/notes/folder_editor_sheet.h"
#include "widgets/notes/folder_strip.h"
#include "widgets/notes/import_files_flow.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/notes_create_button.h"
#include "widgets/notes/notes_create_sheet.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_filter_chip_row.h"
#include "widgets/notes/notes_notice_banner.h"
#include "widgets/notes/notes_opening_wait.h"
#include "widgets/notes/notes_view_toggle.h"
#include "widgets/notes/vault_entry_slivers.h"
#include "widgets/search_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr char16_t homeMoreGlyph = 0xe5d4;
constexpr char16_t homeWarningGlyph = 0xe002;
constexpr char16_t homeSdWarningGlyph = 0xe623;
constexpr char16_t homeErrorGlyph = 0xe000;
constexpr char16_t homeRefreshGlyph = 0xe5d5;
constexpr char16_t homeSearchOffGlyph = 0xea76;
constexpr char16_t homeRadioOnGlyph = 0xe837;
constexpr char16_t homeArchiveGlyph = 0xe149;
constexpr char16_t homeDeleteGlyph = 0xe872;
constexpr char16_t homeStorageGlyph = 0xe1db;
constexpr char16_t homeNoteGlyph = 0xe745;
constexpr char16_t homeChecklistGlyph = 0xe6b1;
constexpr char16_t homeUploadGlyph = 0xe9fc;
constexpr char16_t homeNewFolderGlyph = 0xe2cc;
constexpr char16_t homeFileGlyph = 0xe24d;
constexpr char16_t homeParkingGlyph = 0xe54f;

enum class HomeMenuItem { sortUpdated, sortCreated, sortTitle, archive, trash, storage };

} // namespace

// The filter starts at the one last requested, since a request sent before this screen existed
// could not reach it as a signal. The refresh() at the end touches nearly every member widget, so
// they all have to be built before it.
NotesHomeScreen::NotesHomeScreen(NotesService &notes, NotesFilterRequest &filterRequests, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_selection(new NotesSelection(this, notes))
    , m_filter(filterRequests.last().value())
    , m_debounce(new ClockTimer(this))
    , m_openingWait(new NotesOpeningWait(this))
{
    setObjectName(QStringLiteral("notes_home"));
    // Time running out is no change in the store, so this signal is what lets refresh() replace
    // the waiting text with the failure page.
    connect(m_openingWait, &NotesOpeningWait::runOut, this, &NotesHomeScreen::refresh);
    m_debounce->setSingleShot(true);
    // A search waits for a pause of 200 ms in the typing, so a quickly typed word leads to one
    // search and not one per letter.
    m_debounce->setInterval(200);
    connect(m_debounce, &ClockTimer::timeout, this, &NotesHomeScreen::runSearch);

    m_header = buildHeader();
    m_body = new QStackedWidget;
    m_status = new NotesEmptyState(MaterialIcons::stickyNote, {}, {}, {}, QColor::fromRgba(0xFFF59E0B));
    m_status->setObjectName(QStringLiteral("notes_home_status"));
    m_body->addWidget(m_status);
    m_loading = new QWidget;
    auto *loadingColumn = new QVBoxLayout(m_loading);
    auto *spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("notes_home_loading"));
    // With minimum and maximum both 0, QProgressBar shows a busy indicator instead of a share of
    // work done.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 4);
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);
    m_list = new VaultEntrySlivers(notes);
    m_list->setObjectName(QStringLiteral("notes_home_list"));
    // Banners, search field, chips and folders belong to the list and not to the stack around it,
    // so they disappear with the list while a loading or status page is up.
    m_list->setLeading(buildLeading());
    m_empty = new NotesEmptyState(MaterialIcons::stickyNote, {}, {});
    m_empty->setObjectName(QStringLiteral("notes_home_empty"));
    m_list->setEmptyState(m_empty);
    m_body->addWidget(m_list);
    // The frame sets the layout on this screen and places header and body in it, so the
    // constructor makes no layout itself.
    m_frame = new NotesBrowseFrame(this, *m_selection, m_header, m_body, m_list);
    connect(m_frame->createButton(), &QAbstractButton::clicked, this,
        [this] { NotesCreateSheet::show(this, m_notes, std::nullopt); });

    connect(&m_notes, &ChangeNotifier::changed, this, &NotesHomeScreen::refresh);
    connect(&filterRequests, &NotesFilterRequest::requested, this, &NotesHomeScreen::onFilterRequest);
    // A changed selection needs a full redraw too: refresh() hands the selected ids to the list
    // and switches the bar.
    connect(m_selection, &NotesSelection::changed, this, &NotesHomeScreen::refresh);
    refresh();
}

QWidget *NotesHomeScreen::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("notes_home_header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 8, 8);
    auto *title = new QLabel(QStringLiteral("Notes"));
    title->setFont(Fonts::text(18, 800));
    NoteEditing::setTextColor(title, &Desk::text);
    row->addWidget(title, 1);
    // The toggle shows the layout it switches to.
    m_viewToggle = new NotesViewToggle(m_notes, QStringLiteral("notes"));
    row->addWidget(m_viewToggle);
    m_menuButton = new GlyphButton(
        homeMoreGlyph, QStringLiteral("More"), [this] { openMenu(); }, 40);
    m_menuButton->setObjectName(QStringLiteral("notes_home_menu"));
    row->addWidget(m_menuButton);
    return header;
}

// Built once. Later calls to refresh() only show, hide and refill these widgets, so the search
// field and the text typed in it survive changes in the store.
QWidget *NotesHomeScreen::buildLeading()
{
    auto *leading = new QWidget;
    auto *column = new QVBoxLayout(leading);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    m_fullBanner = new NotesNoticeBanner(homeSdWarningGlyph,
        QStringLiteral("Your phone is out of space. New changes can't be saved until you free some up."),
        QColor::fromRgba(0xFFEF4444));
    m_fullBanner->setObjectName(QStringLiteral("notes_storage_full"));
    column->addWidget(m_fullBanner);
    // Nothing resets the dismissed flag, so once closed the warning stays away for as long as this
    // screen lives, also when the count grows.
    m_unreadBanner = new NotesNoticeBanner(homeWarningGlyph, {}, QColor::fromRgba(0xFFF59E0B), [this] {
        m_unreadDismissed = true;
        refresh();
    });
    m_unreadBanner->setObjectName(QStringLiteral("notes_unreadable"));
    column->addWidget(m_unreadBanner);
    m_importBanner = new ImportProgressBanner(m_notes);
    column->addWidget(m_importBanner);

    m_search = new SearchField(QStringLiteral("Search notes and files"), SearchField::phoneLook());
    m_search->setObjectName(QStringLiteral("notes-search"));
    m_search->clearButton()->setObjectName(QStringLiteral("notes_search_clear"));
    // textEdited is sent for the user's typing and not for changes made by code, so the clear()
    // calls in clearSearch and onFilterRequest don't start the search timer again.
    connect(m_search, &QLineEdit::textEdited, this, &NotesHomeScreen::onSearchChanged);
    connect(m_search, &SearchField::cleared, this, &NotesHomeScreen::clearSearch);
    // The column has no side margins, so the field gets its 16 pixels on either side from this
    // wrapper.
    auto *field = new QWidget;
    field->setObjectName(QStringLiteral("notes_search_box"));
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(16, 0, 16, 0);
    fieldRow->addWidget(m_search);
    column->addWidget(field);

    m_resultCount = new QLabel;
    m_resultCount->setObjectName(QStringLiteral("notes_result_count"));
    m_resultCount->setFont(Fonts::text(11, 800, 1.1));
    m_resultCount->setContentsMargins(20, 8, 20, 0);
    NoteEditing::setTextColor(m_resultCount, &Desk::mutedText);
    column->addWidget(m_resultCount);

    // The chips and the folder strip go away together while searching.
    m_browse = new QWidget;
    auto *browse = new QVBoxLayout(m_browse);
    browse->setContentsMargins(0, 0, 0, 0);
    browse->setSpacing(0);
    m_chips = new NotesFilterChipRow;
    connect(m_chips, &NotesFilterChipRow::filterChosen, this, &NotesHomeScreen::setFilter);
    browse->addWidget(m_chips);
    browse->addSpacing(12);
    m_folders = new FolderStrip(m_notes, QStringLiteral("New folder"));
    m_folders->setObjectName(QStringLiteral("notes_home_folders"));
    // The task that open() returns isn't awaited: a QCoro task starts running at once, and there
    // is nothing to do here when the folder page closes.
    connect(m_folders, &FolderStrip::openRequested, this,
        [this](const QString &folderId) { FolderScreen::open(this, m_notes, folderId); });
    connect(m_folders, &FolderStrip::newRequested, this, [this] { createFolderFlow(this, m_notes); });
    browse->addWidget(m_folders);
    browse->addSpacing(FolderStrip::gapBelow);
    column->addWidget(m_browse);
    return leading;
}

// Redraws everything from the current state and can be called at any time after construction. The
// selection is pruned before the list and the bar are filled, so neither gets an id that is no
// longer listed.
void NotesHomeScreen::refresh()
{
    const bool ready = m_notes.status() == NotesStatus::ready;
    // This has to come before refreshStatus(), which asks the wait whether it has run out.
    m_openingWait->follow(m_notes.status());
    m_viewToggle->refresh();
    m_menuButton->setVisible(ready);
    if (!ready) {
        // If something was selected, clear() emits changed and so enters refresh() a second time.
        // The set is empty by then, so the inner call emits nothing and ends; the outer one just
        // repeats the same steps.
        m_selection->clear();
        m_header->show();
        // This path returns before the frame's showSelection(), so header, bar and create button
        // are set by hand. The create button is hidden although nothing is selected, because the
        // store isn't ready to take a new note.
        m_selection->bar()->hide();
        m_frame->createButton()->hide();
        refreshStatus();
        return;
    }
    m_body->setCurrentWidget(m_list);
    const bool searching = !m_query.isEmpty();
    // A search goes by the query alone and passes no filter, so it can find entries that the
    // chosen chip would leave out. Without a query the chip decides, over all folders.
    const QList<VaultEntry> entries
        = searching ? m_notes.search(m_query) : m_notes.entries({.allFolders = true, .filter = m_filter});
    // With five entries selected and two of them gone from the list, three stay selected. This
    // sends no signal, so it doesn't start another refresh.
    m_selection->prune(entries);

    m_fullBanner->setVisible(m_notes.storageFull());
    const int unreadable = m_notes.unreadableCount();
    m_unreadBanner->setVisible(unreadable > 0 && !m_unreadDismissed);
    m_unreadBanner->setMessage(unreadable == 1
            ? QStringLiteral("1 note couldn't be read. It was set aside, not deleted.")
            : QString(QString::number(unreadable)
                + QStringLiteral(" notes couldn't be read. They were set aside, not deleted.")));
    m_resultCount->setVisible(searching);
    // The count is worded for none, one and many, then put in capitals: 0 gives "NO RESULTS", 1
    // gives "1 RESULT" and 12 gives "12 RESULTS".
    m_resultCount->setText((entries.isEmpty() ? QStringLiteral("No results")
            : entries.size() == 1             ? QStringLiteral("1 result")
                                              : QString(QString::number(entries.size()) + QStringLiteral(" results")))
                               .toUpper());
    m_resultCount->setAccessibleName(m_resultCount->text());
    m_browse->setVisible(!searching);
    m_chips->setSelected(m_filter);
    // The strip is hidden during a search, so its folders are left alone until the first refresh
    // after it. Passing no parent asks for the top-level folders.
    if (!searching)
        m_folders->setFolders(m_notes.childrenOf(std::nullopt));
    refreshEmptyState(searching);

    const NotesViewMode mode = m_notes.settings().viewMode;
    m_list->setEntries(entries, mode, m_selection->ids(), true, !searching);
    m_frame->showSelection(entries);
}

void NotesHomeScreen::keyPressEvent(QKeyEvent *event)
{
    // The tab is the shell's own page, which has no route to guard: back clears a selection here.
    if (event->key() == Qt::Key_Escape && m_selection->selecting()) {
        // clear() redraws through its signal. Accepting the event keeps the key from travelling on
        // to a parent widget, which could take it as "back" and leave the tab.
        m_selection->clear();
        event->accept();
        return;
    }
    // The base class ignores the key, so with nothing selected Escape goes on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

void NotesHomeScreen::refreshStatus()
{
    // The text page is the default, and the loading case below swaps it for the spinner.
    m_body->setCurrentWidget(m_status);
    switch (m_notes.status()) {
    case NotesStatus::loading:
        m_body->setCurrentWidget(m_loading);
        break;
    // Closed has two meanings here. At first it is taken as a store about to open and gets a
    // waiting text; once the wait has run out, the same status is shown as a failure.
    case NotesStatus::closed:
        if (m_openingWait->ranOut()) {
            showOpenFailure();
            break;
        }
        m_status->setContent(MaterialIcons::stickyNote, QStringLiteral("Opening your notes"),
            QStringLiteral("Your notes will appear here in a moment."));
        break;
    case NotesStatus::unavailable:
        m_status->setContent(homeSdWarningGlyph, QStringLiteral("Notes aren't available"),
            QStringLiteral("Notes can't be opened on this device right now."));
        break;
    case NotesStatus::error:
        showOpenFailure();
        break;
    // refresh() comes here only for the other statuses. Naming this one without a default lets a
    // compiler warn when a status is added and not handled.
    case NotesStatus::ready:
        break;
    }
}

// Trying again needs the account key, so without one the page has its text and no button. The key
// is copied into the callback, which runs long after the local optional is gone.
void NotesHomeScreen::showOpenFailure()
{
    QList<NotesEmptyAction> actions;
    if (const std::optional<QString> key = m_notes.accountKey()) {
        actions.append({homeRefreshGlyph, QStringLiteral("Try again"),
            [this, key = *key] { NotesFeedback::run(this, m_notes.openAccount(key)); }});
    }
    m_status->setContent(homeErrorGlyph, QStringLiteral("Your notes couldn't be opened"),
        QStringLiteral("Nothing has been deleted. Try again, or restart the app."), actions);
}

// Sets the empty state's text and buttons on each refresh of a ready store, whether or not the
// list has entries, so they always match the current query and filter.
void NotesHomeScreen::refreshEmptyState(bool searching)
{
    // Calling run() starts nothing. It returns a callback with the action stored in it, which runs
    // when the button is pressed.
    const auto run = [this](NotesCreateAction action) {
        return [this, action] { NotesCreateSheet::run(this, m_notes, action, std::nullopt); };
    };
    const NotesEmptyAction newNote{homeNoteGlyph, QStringLiteral("New note"), run(NotesCreateAction::note)};
    const NotesEmptyAction newChecklist{
        homeChecklistGlyph, QStringLiteral("New checklist"), run(NotesCreateAction::checklist)};
    const NotesEmptyAction importFile{
        homeUploadGlyph, QStringLiteral("Import file"), run(NotesCreateAction::importFile)};
    const NotesEmptyAction newFolder{homeNewFolderGlyph, QStringLiteral("New folder"), run(NotesCreateAction::folder)};
    // The query is checked before the filter because the chip has no part in a search; the text
    // therefore names the query, and no create button is offered.
    if (searching) {
        m_empty->setContent(homeSearchOffGlyph, QStringLiteral("No matches"),
            QStringLiteral("Nothing matches \"") + m_query + QStringLiteral("\". Try other words."));
        return;
    }
    switch (m_filter) {
    case NotesFilter::all:
        m_empty->setContent(MaterialIcons::stickyNote, QStringLiteral("Nothing here yet"),
            QStringLiteral(
                "Write a note, make a checklist or save a file to read later. Everything stays on this phone."),
            {newNote, newChecklist, importFile, newFolder});
        break;
    case NotesFilter::notes:
        m_empty->setContent(MaterialIcons::notes, QStringLiteral("No notes yet"),
            QStringLiteral("Notes you write show up here."), {newNote});
        break;
    case NotesFilter::checklists:
        m_empty->setContent(homeChecklistGlyph, QStringLiteral("No checklists yet"),
            QStringLiteral("Make a list and tick things off as you go."), {newChecklist});
        break;
    case NotesFilter::files:
        m_empty->setContent(homeFileGlyph, QStringLiteral("No files yet"),
            QStringLiteral("Save PDFs, pictures and documents here to read later."), {importFile});
        break;
    // This filter and the parked one offer no button, as their texts tell the user that these
    // entries come out of sessions or blocked apps.
    case NotesFilter::fromSessions:
        m_empty->setContent(MaterialIcons::timer, QStringLiteral("No session notes yet"),
            QStringLiteral("Notes you write during or after a vorez session show up here."));
        break;
    case NotesFilter::parked:
        m_empty->setContent(homeParkingGlyph, QStringLiteral("No parked thoughts"),
            QStringLiteral("Thoughts you capture during a session, or write down instead of opening a blocked app, "
                           "land here."));
        break;
    }
}

void NotesHomeScreen::onSearchChanged()
{
    m_debounce->start();
}

// Compares trimmed text, so a space typed after "tax" changes nothing and keeps the selection. A
// field with only spaces gives an empty query, which means browsing and not searching.
void NotesHomeScreen::runSearch()
{
    const QString text = m_search->text().trimmed();
    if (text == m_query)
        return;
    m_query = text;
    // With something selected, clear() already redraws through its signal, so the new query must
    // be stored before it. With nothing selected it stays silent, so the refresh() after it is
    // still needed. clearSearch, setFilter and onFilterRequest keep the same order.
    m_selection->clear();
    refresh();
}

void NotesHomeScreen::clearSearch()
{
    // Drops a search still waiting for the old text. The query is then emptied directly, so the
    // full list is back at once and not after the pause.
    m_debounce->stop();
    m_search->clear();
    m_search->clearFocus();
    m_query.clear();
    m_selection->clear();
    refresh();
}

// Tapping the chip already chosen keeps the selection. The chips are hidden during a search, so
// there is no query to reset here.
void NotesHomeScreen::setFilter(NotesFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_selection->clear();
    refresh();
}

// Has no early return for an unchanged filter, unlike setFilter: the search and the selection must
// end even when the same filter is asked for twice.
void NotesHomeScreen::onFilterRequest(NotesFilter filter)
{
    m_debounce->stop();
    m_search->clear();
    m_filter = filter;
    m_query.clear();
    m_selection->clear();
    refresh();
}

// Sends back a full copy of the settings with one field changed, so the view mode and the rest are
// kept. There is no refresh() here; the new order shows when the service notifies. Picking the
// sort already in force writes nothing.
void NotesHomeScreen::setSort(NotesSort sort)
{
    NotesSettings settings = m_notes.settings();
    if (settings.sort == sort)
        return;
    settings.sort = sort;
    NotesFeedback::run(this, m_notes.updateSettings(settings));
}

// Builds the menu with the current sort marked, waits until it closes and then carries out the
// choice.
QCoro::Task<void> NotesHomeScreen::openMenu()
{
    const NotesSort sort = m_notes.settings().sort;
    const auto sortRow = [sort](HomeMenuItem item, NotesSort rowSort, const QString &text, const QString &key) {
        // The sort in force: a filled radio in the primary blue; the others an empty one in grey.
        const bool current = rowSort == sort;
        MenuItem row{
            item, text, current ? homeRadioOnGlyph : MaterialIcons::radioButtonUnchecked, true, false, false, key};
        if (current)
            row.iconColor = QColor::fromRgba(0xFF0066FF);
        return row;
    };
    QList<MenuItem> items = {
        sortRow(HomeMenuItem::sortUpdated, NotesSort::updated, QStringLiteral("Sort by last edited"),
            QStringLiteral("notes_sort_updated")),
        sortRow(HomeMenuItem::sortCreated, NotesSort::created, QStringLiteral("Sort by date created"),
            QStringLiteral("notes_sort_created")),
        sortRow(HomeMenuItem::sortTitle, NotesSort::title, QStringLiteral("Sort by title"),
            QStringLiteral("notes_sort_title")),
        {HomeMenuItem::archive, QStringLiteral("Archive"), homeArchiveGlyph, true, false, false,
            QStringLiteral("notes_menu_archive"), {}, true},
        {HomeMenuItem::trash, QStringLiteral("Trash"), homeDeleteGlyph, true, false, false,
            QStringLiteral("notes_menu_trash")},
        {HomeMenuItem::storage, QStringLiteral("Storage used"), homeStorageGlyph, true, false, false,
            QStringLiteral("notes_menu_storage")},
    };
    // The screen can be destroyed while the menu is open. The coroutine would still resume with
    // its old "this", so the weak pointer is tested before a member is touched.
    const QPointer<NotesHomeScreen> self(this);
    auto choosing = PopupMenu::showUnder<HomeMenuItem>(m_menuButton, items, QStringLiteral("notes_home_menu_list"));
    const std::optional<HomeMenuItem> choice = co_await std::move(choosing);
    if (!choice || !self)
        co_return;
    switch (*choice) {
    case HomeMenuItem::sortUpdated:
        setSort(NotesSort::updated);
        break;
    case HomeMenuItem::sortCreated:
        setSort(NotesSort::created);
        break;
    case HomeMenuItem::sortTitle:
        setSort(NotesSort::title);
        break;
    // As with the folder pages, the task isn't awaited, so this coroutine ends while the archive
    // is still open.
    case HomeMenuItem::archive:
        NotesArchiveScreen::open(this, m_notes);
        break;
    case HomeMenuItem::trash:
        NotesTrashScreen::open(this, m_notes);
        break;
    case HomeMenuItem::storage:
        NotesStorageDialog::show(this, m_notes);
        break;
    }
}
