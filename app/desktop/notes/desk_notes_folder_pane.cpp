/*
 * Shows the side pane of the notes page: the fixed views, the folder tree with its counts, and the
 * ways into Archive and Trash. The constructor builds the fixed rows, while folder rows and counts
 * appear with refresh, which recounts when the store changed and otherwise reuses the last counts.
 * Clicks go to the page, which owns the current view and folder; the pane reads them back in
 * refresh. Folder commands run as coroutines that wait for a sheet, menu or dialog, so they check
 * that the pane still exists before touching its members again.
 */
#include "desktop/notes/desk_notes_folder_pane.h"

#include "data/vault_folder_icons.h"
#include "desktop/notes/desk_notes_nav_row.h"
#include "desktop/notes/desk_notes_texts.h"
#include "desktop/notes/desktop_notes_page.h"
#include "navigation/context_menu_trigger.h"
#include "navigation/popup_menu.h"
#include "screens/notes/notes_archive_screen.h"
#include "screens/notes/notes_trash_screen.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/folder_editor_sheet.h"
#include "widgets/notes/folder_picker_sheet.h"
#include "widgets/notes/notes_confirm_dialog.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_filter_chips.h"
#include "widgets/notes/vault_tile_look.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum class FolderAction { edit, subfolder, move, remove };

QString folderPaneGlyph(char16_t icon)
{
    return QString(QChar(icon));
}

// Names the folder when it is empty and otherwise says what goes with it: with no items and 2
// subfolders it asks to move the folder "and its 2 subfolders"; with both, the parts are joined by
// "and".
QString folderDeleteQuestion(const QString &name, int items, int subfolders)
{
    QStringList parts;
    if (items > 0)
        parts.append(itemCountLabel(items));
    if (subfolders > 0)
        parts.append(subfolders == 1 ? QStringLiteral("1 subfolder") : QStringLiteral("%1 subfolders").arg(subfolders));
    if (parts.isEmpty())
        return QStringLiteral("Move \"") + name + QStringLiteral("\" to Trash? You can restore it for 30 days.");
    return QStringLiteral("Move folder and its ") + parts.join(QStringLiteral(" and "))
        + QStringLiteral(" to Trash? You can restore them for 30 days.");
}

} // namespace

DeskNotesFolderPane::DeskNotesFolderPane(DesktopNotesPage &page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_folderColumn(new QVBoxLayout)
    , m_folderOptions(new QToolButton(this))
{
    // One button serves all folders: refresh hands it to the selected row, and it stays a hidden
    // child of the pane while no folder is selected.
    m_folderOptions->setObjectName(QStringLiteral("desk-folder-options"));
    m_folderOptions->setToolTip(QStringLiteral("Folder options"));
    m_folderOptions->setAccessibleName(QStringLiteral("Folder options"));
    m_folderOptions->setAutoRaise(true);
    m_folderOptions->setFont(Fonts::icons(18));
    m_folderOptions->setText(folderPaneGlyph(0xe5d4)); // more_vert
    m_folderOptions->setFixedSize(32, 32);
    m_folderOptions->setCursor(Qt::PointingHandCursor);
    m_folderOptions->hide();
    connect(m_folderOptions, &QToolButton::clicked, this, [this] {
        // The folder is looked up at the click, so the menu gets its present state, and nothing
        // opens if the page shows no folder.
        if (const std::optional<NoteFolder> shown = m_page.notes().folderById(m_page.folderId()))
            folderMenu(*shown, m_folderOptions->mapToGlobal(QPoint(12, m_folderOptions->height())));
    });
    setObjectName(QStringLiteral("desk_notes_folder_pane"));
    // The rows take their icons' colours as values.
    connect(&AppColors::instance(), &AppColors::changed, this, [this] { refresh(false); });
    setAccessibleName(QStringLiteral("Folders"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(2);
    m_all = addRow(column, 0xe873, QStringLiteral("All notes"), QStringLiteral("desk-view-all"));
    m_parked = addRow(column, 0xe156, QStringLiteral("Parked thoughts"), QStringLiteral("desk-view-parked"));
    m_sessions = addRow(column, 0xe8e1, QStringLiteral("From sessions"), QStringLiteral("desk-view-sessions"));
    connect(m_all, &QAbstractButton::clicked, this, [this] { m_page.showView(NotesView::all); });
    connect(m_parked, &QAbstractButton::clicked, this, [this] { m_page.showView(NotesView::parked); });
    connect(m_sessions, &QAbstractButton::clicked, this, [this] { m_page.showView(NotesView::sessions); });

    auto *heading = new QLabel(QStringLiteral("Folders"));
    heading->setFont(Fonts::text(12, 600));
    heading->setContentsMargins(10, 14, 0, 6);
    ThemedColor::follow(heading, QPalette::WindowText, &Desk::mutedText);
    column->addWidget(heading);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *folders = new QWidget;
    auto *folderLayout = new QVBoxLayout(folders);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->setSpacing(2);
    m_folderColumn->setSpacing(2);
    // The folder rows have a layout of their own inside the scrolled one. That way refresh can
    // append rows freely and "New folder" still comes after them.
    folderLayout->addLayout(m_folderColumn);
    m_newFolder = addRow(folderLayout, 0xe2cc, QStringLiteral("New folder"), QStringLiteral("desk-new-folder"));
    connect(m_newFolder, &QAbstractButton::clicked, this, [this] { newFolder(); });
    folderLayout->addStretch(1);
    scroll->setWidget(folders);
    // Must follow setWidget, which switches the widget's background filling on; otherwise the
    // scrolled part would cover the pane's background with its own.
    folders->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // The stretch gives the spare height to the folders, which keeps Archive and Trash at the
    // bottom and outside the scrolling.
    column->addWidget(scroll, 1);
    column->addSpacing(8);
    m_archive = addRow(column, 0xe149, QStringLiteral("Archive"), QStringLiteral("desk-archive"));
    m_trash = addRow(column, 0xe872, QStringLiteral("Trash"), QStringLiteral("desk-trash"));
    connect(m_archive, &QAbstractButton::clicked, this, [this] { openPlace(false); });
    connect(m_trash, &QAbstractButton::clicked, this, [this] { openPlace(true); });
}

// Adds a row with its icon and label but no count or selection; those come with the first refresh.
DeskNotesNavRow *DeskNotesFolderPane::addRow(
    QVBoxLayout *column, char16_t icon, const QString &label, const QString &key)
{
    auto *row = new DeskNotesNavRow(label);
    row->setValues(folderPaneGlyph(icon), std::nullopt, label, std::nullopt, false, false, false, 0);
    row->setObjectName(key);
    column->addWidget(row);
    return row;
}

// Gathers all the numbers the pane shows, and the folder order, into m_counts. It walks every
// entry, which is why refresh calls it only when it has to.
void DeskNotesFolderPane::recount()
{
    NotesService &notes = m_page.notes();
    StoreCounts counts;
    counts.total = int(m_page.allEntries().size());
    counts.archived = int(notes.archived().size());
    counts.trash = int(notes.trashEntries().size());
    // Lists every top-level folder directly followed by its children, indented by 18. The tree is
    // read two levels deep, and this order becomes the order of the rows.
    for (const NoteFolder &top : notes.childrenOf(std::nullopt)) {
        counts.folders.append({top, 0});
        for (const NoteFolder &child : notes.childrenOf(top.id))
            counts.folders.append({child, 18});
    }
    // The views' and every folder's live items in one pass over the page's entries; a top-level
    // folder's count takes in its subfolders'.
    QHash<QString, int> own;
    own.reserve(counts.folders.size());
    for (const VaultEntry &entry : m_page.allEntries()) {
        // The two views are counted independently of each other and of folders, so one entry can
        // add to several numbers.
        counts.parked += DesktopNotesPage::inView(NotesView::parked, entry) ? 1 : 0;
        counts.sessions += DesktopNotesPage::inView(NotesView::sessions, entry) ? 1 : 0;
        // Read in place: this runs over every entry before the first paint.
        const std::optional<QString> &folder = entry.isNote() ? entry.note().folderId : entry.file().folderId;
        // An id that belongs to no listed folder is counted here too, but does no harm as it is
        // not read below.
        if (folder)
            ++own[*folder];
    }
    // A parent with 2 items of its own and a child with 3 ends up at 5, and the child at 3. Adding
    // instead of assigning makes the result independent of which of the two comes first.
    for (const auto &[folder, indent] : std::as_const(counts.folders)) {
        const int items = own.value(folder.id);
        counts.items[folder.id] += items;
        if (folder.parentId && indent > 0)
            counts.items[*folder.parentId] += items;
    }
    m_counts = std::move(counts);
}

// Brings the rows in line with the page and the counts. Pass true after any change to the notes or
// folders; false is enough for a new selection or theme, and leaves the counts as they were.
void DeskNotesFolderPane::refresh(bool storeChanged)
{
    if (storeChanged || !m_counts)
        recount();
    // Refers into m_counts, so nothing further down may recount.
    const StoreCounts &counts = *m_counts;
    const NotesView view = m_page.view();
    m_all->setValues(folderPaneGlyph(0xe873), std::nullopt, QStringLiteral("All notes"), counts.total, false,
        view == NotesView::all, false, 0);
    m_parked->setValues(folderPaneGlyph(0xe156), Desk::amberText(), QStringLiteral("Parked thoughts"), counts.parked,
        true, view == NotesView::parked, false, 0);
    m_sessions->setValues(folderPaneGlyph(0xe8e1), std::nullopt, QStringLiteral("From sessions"), counts.sessions,
        false, view == NotesView::sessions, false, 0);
    const QList<std::pair<NoteFolder, int>> &ordered = counts.folders;
    QHash<QString, DeskNotesNavRow *> kept;
    for (const auto &[folder, indent] : ordered) {
        // Rows are reused by folder id, which preserves the widget and its connections across
        // refreshes. Taking them out of the old map leaves behind just the rows whose folders are
        // gone.
        DeskNotesNavRow *row = m_folderRows.take(folder.id);
        if (!row) {
            row = new DeskNotesNavRow(folder.name);
            row->setObjectName(QStringLiteral("desk-folder-") + folder.id);
            // The handlers keep the id and not the folder, since the row outlives renames and
            // moves; the menu looks the folder up when it opens.
            const QString id = folder.id;
            connect(row, &QAbstractButton::clicked, this, [this, id] { m_page.showFolder(id); });
            ContextMenuTrigger::install(row, [this, id](QPoint globalPos) {
                if (const std::optional<NoteFolder> found = m_page.notes().folderById(id))
                    folderMenu(*found, globalPos);
            });
        }
        row->setValues(FolderIcons::of(folder.iconKey), folderAccent(folder), folder.name,
            counts.items.value(folder.id), false, view == NotesView::folder && m_page.folderId() == folder.id, false,
            indent);
        kept.insert(folder.id, row);
    }
    for (DeskNotesNavRow *gone : std::as_const(m_folderRows)) {
        // The button may be a child of the row about to go and would be deleted along with it, so
        // the pane takes it back first.
        if (gone->trailing() == m_folderOptions)
            m_folderOptions->setParent(this);
        gone->deleteLater();
    }
    m_folderRows = kept;
    // Stays null if the page shows a view, or a folder that has no row, and the button is then
    // hidden below.
    DeskNotesNavRow *selected
        = m_page.view() == NotesView::folder && m_page.folderId() ? m_folderRows.value(*m_page.folderId()) : nullptr;
    // The other rows let go of the button before the selected one receives it, so a former owner
    // cannot detach it again afterwards.
    for (DeskNotesNavRow *row : std::as_const(m_folderRows)) {
        if (row != selected)
            row->setTrailing(nullptr);
    }
    if (selected) {
        selected->setTrailing(m_folderOptions);
    } else {
        // Back to the pane, so that the button does not depend on the life of any row.
        m_folderOptions->setParent(this);
        m_folderOptions->hide();
    }
    // Taking each row out and appending it again sorts the layout into the listed order. It also
    // inserts new rows, for which the removal does nothing.
    for (const auto &[folder, indent] : ordered) {
        DeskNotesNavRow *row = m_folderRows.value(folder.id);
        m_folderColumn->removeWidget(row);
        m_folderColumn->addWidget(row);
    }
    m_newFolder->setValues(folderPaneGlyph(0xe2cc), AppColors::pick(0xFF60A5FA, 0xFF0047D4),
        QStringLiteral("New folder"), std::nullopt, false, false, false, 0);
    m_archive->setValues(
        folderPaneGlyph(0xe149), std::nullopt, QStringLiteral("Archive"), counts.archived, false, false, true, 0);
    m_trash->setValues(
        folderPaneGlyph(0xe872), std::nullopt, QStringLiteral("Trash"), counts.trash, false, false, true, 0);
}

// Without a parent id the new folder goes to the top level. The page is told to show it only if
// one was really created and the pane is still there.
QCoro::Task<void> DeskNotesFolderPane::newFolder(std::optional<QString> parentId)
{
    QPointer<DeskNotesFolderPane> self(this);
    auto creating = createFolderFlow(this, m_page.notes(), parentId);
    const std::optional<NoteFolder> folder = co_await std::move(creating);
    if (self && folder)
        m_page.showFolder(folder->id);
}

// The folder is taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle while the menu is open.
QCoro::Task<void> DeskNotesFolderPane::folderMenu(NoteFolder folder, QPoint globalPos)
{
    QPointer<DeskNotesFolderPane> self(this);
    QList<MenuItem> items{{FolderAction::edit, QStringLiteral("Rename, icon and colour"), char16_t(0xe3c9), true, false,
        false, QStringLiteral("folder_edit")}};
    // Offered as far as the service allows subfolders here, which keeps the tree within the depth
    // that recount reads.
    if (m_page.notes().canHaveSubfolders(folder.id))
        items.append({FolderAction::subfolder, QStringLiteral("New subfolder"), char16_t(0xe2cc), true, false, false,
            QStringLiteral("folder_subfolder")});
    // Only a subfolder can be moved; a top-level folder does not get the item.
    if (folder.parentId)
        items.append({FolderAction::move, QStringLiteral("Move"), char16_t(0xe2c8), true, false, false,
            QStringLiteral("folder_move")});
    items.append({FolderAction::remove, QStringLiteral("Delete"), char16_t(0xe872), true, true, false,
        QStringLiteral("folder_delete")});
    auto opening = PopupMenu::showAt<FolderAction>(this, globalPos, items, QStringLiteral("desk_folder_menu"));
    const std::optional<FolderAction> chosen = co_await std::move(opening);
    // Either the pane went away while the menu was open, or the menu was closed without a choice.
    if (!self || !chosen)
        co_return;
    switch (*chosen) {
    case FolderAction::edit:
        editFolder(folder);
        break;
    case FolderAction::subfolder:
        newFolder(folder.id);
        break;
    case FolderAction::move:
        moveFolder(folder);
        break;
    case FolderAction::remove:
        deleteFolder(folder);
        break;
    }
}

QCoro::Task<void> DeskNotesFolderPane::editFolder(NoteFolder folder)
{
    auto editing = FolderEditorSheet::show(this, m_page.notes(), folder);
    co_await std::move(editing);
}

QCoro::Task<void> DeskNotesFolderPane::moveFolder(NoteFolder folder)
{
    QPointer<DeskNotesFolderPane> self(this);
    NotesService *notes = &m_page.notes();
    auto picking = FolderPickerSheet::showTopLevel(this, *notes, folder.parentId, folder.id);
    const std::optional<FolderChoice> choice = co_await std::move(picking);
    // Choosing the present parent again counts as no change, so neither an update nor a message
    // follows.
    if (!self || !choice || choice->folderId == folder.parentId)
        co_return;
    // The picker may have been open for a while, so the folder is read again: a rename made
    // meanwhile is kept, and a folder that has vanished ends the move.
    std::optional<NoteFolder> current = notes->folderById(folder.id);
    if (!current)
        co_return;
    QPointer<QWidget> host(&m_page);
    // The name has to be valid among the folders at the destination, where another may already use
    // it. The folder's own id is passed along with it.
    if (const std::optional<QString> problem
        = notes->validateFolderName(current->name, choice->folderId, current->id)) {
        NotesFeedback::show(host, *problem);
        co_return;
    }
    current->parentId = choice->folderId;
    NotesFeedback::run(host, notes->updateFolder(*current));
    // A choice without a folder id means the top level, and the message then says so instead of
    // naming a target.
    const std::optional<NoteFolder> target = choice->folderId ? notes->folderById(choice->folderId) : std::nullopt;
    NotesFeedback::show(
        host, target ? QStringLiteral("Moved to ") + target->name : QStringLiteral("Moved out to Notes"));
}

QCoro::Task<void> DeskNotesFolderPane::deleteFolder(NoteFolder folder)
{
    QPointer<DeskNotesFolderPane> self(this);
    NotesService *notes = &m_page.notes();
    // The numbers in the question are read before the dialog opens and are not updated while it
    // waits.
    const QString message
        = folderDeleteQuestion(folder.name, notes->itemCount(folder.id), int(notes->childrenOf(folder.id).size()));
    auto asking
        = NotesConfirmDialog::show(this, QStringLiteral("Delete folder?"), message, QStringLiteral("Move to Trash"));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    // The folder and its direct children, which is the full depth of the tree as this pane shows
    // it.
    QSet<QString> ids{folder.id};
    for (const NoteFolder &child : notes->childrenOf(folder.id))
        ids.insert(child.id);
    if (const std::optional<QString> openId = m_page.openId()) {
        const std::optional<Note> open = notes->noteById(*openId);
        // An open id the service does not know belongs to a draft that is not stored yet, so the
        // page is asked for the folder it is meant for.
        const std::optional<QString> openFolder = open ? open->folderId : m_page.openDraftFolder();
        if (openFolder && ids.contains(*openFolder)) {
            // A note open in one of these folders is flushed and its editor closed before the
            // folder is trashed, so that the last typing is handled while the folder is still in
            // place.
            auto flushing = m_page.flushEditor();
            co_await std::move(flushing);
            // Flushing suspends a second time, so the earlier check no longer counts.
            if (!self)
                co_return;
            m_page.closeEditor();
        }
    }
    QPointer<QWidget> host(&m_page);
    const QString id = folder.id;
    NotesFeedback::run(host, notes->trashFolder(id));
    // Undo can be pressed after this coroutine has ended, so the callback carries its own copies
    // of the host pointer, the service pointer and the id, and does not use the pane.
    NotesFeedback::show(host, QStringLiteral("Folder moved to Trash"),
        [host, notes, id] { NotesFeedback::run(host, notes->restoreFolder(id)); });
}

// Flushes the editor before either place opens, so that pending edits have been dealt with by the
// time its list is shown, then closes the page's folders.
QCoro::Task<void> DeskNotesFolderPane::openPlace(bool trash)
{
    QPointer<DeskNotesFolderPane> self(this);
    auto flushing = m_page.flushEditor();
    co_await std::move(flushing);
    if (!self)
        co_return;
    m_page.closeFolders();
    NotesService &notes = m_page.notes();
    auto opening = trash ? NotesTrashScreen::open(this, notes) : NotesArchiveScreen::open(this, notes);
    co_await std::move(opening);
}
