/*
 * Builds a page for one folder and rebuilds its content whenever the notes store or the selection
 * signals a change. refresh() is the path from data to widgets: it looks the folder up by id, and
 * either fills the title, breadcrumb, subfolder strip and list or hides them and schedules the
 * close. User actions go the other way, through sheets and dialogs run as coroutines that write to
 * the store and let its signal bring the result back. The page can be destroyed during such a
 * wait, so those coroutines check a QPointer to it before touching members again.
 */
#include "screens/notes/folder_screen.h"

#include "data/vault_folder_icons.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "navigation/route.h"
#include "screens/notes/notes_browse_frame.h"
#include "screens/notes/notes_selection.h"
#include "services/notes/notes_service.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/button_text.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"
#include "widgets/notes/folder_editor_sheet.h"
#include "widgets/notes/folder_picker_sheet.h"
#include "widgets/notes/folder_strip.h"
#include "widgets/notes/import_files_flow.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/notes_confirm_dialog.h"
#include "widgets/notes/notes_create_button.h"
#include "widgets/notes/notes_create_sheet.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_page_bar.h"
#include "widgets/notes/notes_view_toggle.h"
#include "widgets/notes/vault_entry_slivers.h"
#include "widgets/notes/vault_tile_look.h"
#include "widgets/wrap_layout.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr char16_t folderMoreGlyph = 0xe5d4;
constexpr char16_t folderEditGlyph = 0xe3c9;
constexpr char16_t folderPaletteGlyph = 0xe40a;
constexpr char16_t folderMoveGlyph = 0xe2c8;
constexpr char16_t folderDeleteGlyph = 0xe872;
constexpr char16_t folderOpenGlyph = 0xe2c8;
constexpr char16_t folderNoteGlyph = 0xe745;
constexpr char16_t folderChecklistGlyph = 0xe6b1;
constexpr char16_t folderUploadGlyph = 0xe9fc;
constexpr char16_t folderNewGlyph = 0xe2cc;

enum class FolderMenuItem { rename, style, move, remove };

// One crumb of the folder path: blue and pressable, or plain for the folder shown.
QPushButton *folderCrumb(const QString &text, bool current)
{
    auto *crumb = new QPushButton;
    crumb->setFlat(true);
    crumb->setFont(Fonts::text(13, current ? 800 : 600));
    crumb->setText(literalButtonText(QFontMetricsF(crumb->font()).elidedText(text, Qt::ElideRight, 180)));
    crumb->setAccessibleName(text);
    crumb->setCursor(current ? Qt::ArrowCursor : Qt::PointingHandCursor);
    crumb->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 2px 0; text-align: left; }"));
    if (current)
        ThemedColor::follow(crumb, QPalette::ButtonText, &Desk::text);
    else
        ThemedColor::fix(crumb, QPalette::ButtonText, QColor::fromRgba(0xFF0066FF));
    return crumb;
}

} // namespace

FolderScreen::FolderScreen(NotesService &notes, QString folderId, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_folderId(std::move(folderId))
    , m_selection(new NotesSelection(this, notes))
{
    setObjectName(QStringLiteral("notes_folder_") + m_folderId);
    m_header = buildHeader();
    m_list = new VaultEntrySlivers(notes);
    m_list->setObjectName(QStringLiteral("folder_list"));
    m_list->setLeading(buildLeading());
    m_empty = new NotesEmptyState(folderOpenGlyph, QStringLiteral("This folder is empty"),
        QStringLiteral("Add a note, a checklist or a file to keep it here."));
    m_empty->setObjectName(QStringLiteral("folder_empty"));
    m_list->setEmptyState(m_empty);
    m_frame = new NotesBrowseFrame(this, *m_selection, m_header, m_list, m_list);
    connect(m_frame->createButton(), &QAbstractButton::clicked, this,
        [this] { NotesCreateSheet::show(this, m_notes, m_folderId); });
    connect(&m_notes, &ChangeNotifier::changed, this, &FolderScreen::refresh);
    connect(m_selection, &NotesSelection::changed, this, &FolderScreen::refresh);
    // Last, because refresh() reaches the header, the list, the selection bar and the frame's
    // create button, and may hide all of them at once.
    refresh();
}

QCoro::Task<void> FolderScreen::open(QWidget *context, NotesService &notes, QString folderId)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    auto *screen = new FolderScreen(notes, folderId);
    Route *route = navigator->pushRoute(RouteKind::page, screen);
    screen->m_selection->guardRoute(route);
    Completion::Awaiter awaiter{route->completion()};
    co_await awaiter;
}

QWidget *FolderScreen::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("folder_header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    auto *back = new GlyphButton(
        MaterialIcons::arrowBack, QStringLiteral("Back"), [this] { closeNotesPage(this); }, 40);
    back->setObjectName(QStringLiteral("folder_back"));
    row->addWidget(back);
    m_icon = new QLabel;
    m_icon->setFont(Fonts::icons(22));
    row->addWidget(m_icon);
    row->addSpacing(4);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("folder_title"));
    // Folder names are user text: plain format keeps a name such as "<b>x</b>" from being read as
    // markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Fonts::text(19, 900));
    NoteEditing::setTextColor(m_title, &Desk::text);
    // An explicit minimum overrides the label's own, which is the width of its whole text. A long
    // name can then be squeezed down to 40 pixels instead of pushing the buttons out of the row.
    m_title->setMinimumWidth(40);
    row->addWidget(m_title, 1);
    m_viewToggle = new NotesViewToggle(m_notes, QStringLiteral("folder"));
    row->addWidget(m_viewToggle);
    m_menuButton = new GlyphButton(
        folderMoreGlyph, QStringLiteral("Folder options"), [this] { openMenu(); }, 40);
    m_menuButton->setObjectName(QStringLiteral("folder_menu"));
    row->addWidget(m_menuButton);
    return header;
}

QWidget *FolderScreen::buildLeading()
{
    auto *leading = new QWidget;
    auto *column = new QVBoxLayout(leading);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_crumbs = new QWidget;
    m_crumbs->setObjectName(QStringLiteral("folder_breadcrumb"));
    m_crumbs->setAccessibleName(QStringLiteral("Folder path"));
    m_crumbRow = new WrapLayout(4, 2, m_crumbs);
    m_crumbRow->setContentsMargins(20, 0, 20, 0);
    column->addWidget(m_crumbs);
    column->addWidget(new ImportProgressBanner(m_notes));
    m_subfolders = new FolderStrip(m_notes, QStringLiteral("New subfolder"));
    m_subfolders->setObjectName(QStringLiteral("folder_subfolders"));
    connect(m_subfolders, &FolderStrip::openRequested, this,
        [this](const QString &id) { FolderScreen::open(this, m_notes, id); });
    connect(m_subfolders, &FolderStrip::newRequested, this, [this] { createFolderFlow(this, m_notes, m_folderId); });
    // The strip and the gap under it show and hide together.
    m_stripBox = new QWidget;
    auto *stripColumn = new QVBoxLayout(m_stripBox);
    stripColumn->setContentsMargins(0, 0, 0, FolderStrip::gapBelow);
    stripColumn->addWidget(m_subfolders);
    column->addWidget(m_stripBox);
    return leading;
}

void FolderScreen::refresh()
{
    // The store is asked for the folder only when ready. In any other state the result is empty,
    // which takes the same path as a deleted folder and closes the page.
    const std::optional<NoteFolder> folder
        = m_notes.status() == NotesStatus::ready ? m_notes.folderById(m_folderId) : std::nullopt;
    if (!folder || folder->trashedAt) {
        // closeSoon() waits for the next turn of the event loop, so the parts are hidden now to
        // keep outdated content from showing until then.
        m_header->hide();
        m_selection->bar()->hide();
        m_list->hide();
        m_frame->createButton()->hide();
        closeSoon();
        return;
    }
    const QList<VaultEntry> entries = m_notes.entries({.folderId = m_folderId});
    // Pruning comes before setEntries() reads ids() below, so the list is given the selection that
    // still matches these entries.
    m_selection->prune(entries);

    const QString glyph = FolderIcons::of(folder->iconKey);
    m_icon->setText(glyph);
    m_icon->setStyleSheet(QStringLiteral("color: %1").arg(folderAccent(*folder).name()));
    m_title->setText(folder->name);
    const NotesViewMode mode = m_notes.settings().viewMode;
    m_viewToggle->refresh();
    refreshBreadcrumb(*folder);
    const bool subfoldersAllowed = m_notes.canHaveSubfolders(m_folderId);
    m_stripBox->setVisible(subfoldersAllowed);
    if (subfoldersAllowed)
        m_subfolders->setFolders(m_notes.childrenOf(m_folderId));
    refreshEmptyState(subfoldersAllowed);
    m_list->setEntries(entries, mode, m_selection->ids(), false);
    m_frame->showSelection(entries);
}

void FolderScreen::refreshBreadcrumb(const NoteFolder &folder)
{
    // The layout hands over the item but not its widget, so both are deleted; deleting the item
    // alone would leave the old crumbs on screen.
    while (QLayoutItem *item = m_crumbRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *root = folderCrumb(QStringLiteral("Notes"), false);
    root->setObjectName(QStringLiteral("folder_crumb_root"));
    connect(root, &QPushButton::clicked, this, [this] { goTo(std::nullopt); });
    m_crumbRow->addWidget(root);
    // The path includes the folder shown, which is matched by id and gets no click handler. For a
    // folder Plans inside Work the row reads Notes, Work, Plans, with the first two pressable.
    for (const NoteFolder &step : m_notes.folderPath(folder.id)) {
        auto *chevron = new QLabel(QString(QChar(MaterialIcons::chevronRight)));
        chevron->setFont(Fonts::icons(18));
        NoteEditing::setTextColor(chevron, &Desk::mutedText);
        m_crumbRow->addWidget(chevron);
        const bool current = step.id == folder.id;
        auto *crumb = folderCrumb(step.name, current);
        crumb->setObjectName(QStringLiteral("folder_crumb_") + step.id);
        if (!current) {
            // Copied because step is a reference that ends with this turn of the loop, while the
            // handler runs much later.
            const QString id = step.id;
            connect(crumb, &QPushButton::clicked, this, [this, id] { goTo(id); });
        }
        m_crumbRow->addWidget(crumb);
    }
}

void FolderScreen::refreshEmptyState(bool subfoldersAllowed)
{
    const auto run = [this](NotesCreateAction action) {
        return [this, action] { NotesCreateSheet::run(this, m_notes, action, m_folderId); };
    };
    QList<NotesEmptyAction> actions = {
        {folderNoteGlyph, QStringLiteral("New note"), run(NotesCreateAction::note)},
        {folderChecklistGlyph, QStringLiteral("New checklist"), run(NotesCreateAction::checklist)},
        {folderUploadGlyph, QStringLiteral("Import file"), run(NotesCreateAction::importFile)},
    };
    if (subfoldersAllowed)
        actions.append({folderNewGlyph, QStringLiteral("New subfolder"), run(NotesCreateAction::folder)});
    m_empty->setContent(folderOpenGlyph, QStringLiteral("This folder is empty"),
        QStringLiteral("Add a note, a checklist or a file to keep it here."), actions);
}

void FolderScreen::closeSoon()
{
    // Several change signals can arrive before the timer fires; the flag lets just the first one
    // schedule a close. deleteFolder() sets it too, as it closes the page itself.
    if (m_closing)
        return;
    m_closing = true;
    // The zero timer lets the signal handler that led here return before the page goes. Tied to
    // this, it is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { closeNotesPage(this); });
}

void FolderScreen::goTo(const std::optional<QString> &target)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // Kept as a local reference because the member cannot be read once this page has been popped
    // and destroyed.
    NotesService &notes = m_notes;
    bool found = false;
    // Popping may end this page: nothing below touches it.
    while (Route *top = navigator->topRoute()) {
        auto *page = qobject_cast<FolderScreen *>(top->content());
        if (!page)
            break;
        if (target && page->folderId() == *target) {
            found = true;
            break;
        }
        navigator->pop();
    }
    // The target can be missing from the stack, for example when a nested folder was opened
    // directly. Its page is then opened over whatever is left after the popping.
    if (target && !found)
        FolderScreen::open(navigator->topRoute() ? navigator->topRoute()->content() : navigator, notes, *target);
}

QCoro::Task<void> FolderScreen::openMenu()
{
    const std::optional<NoteFolder> folder = m_notes.folderById(m_folderId);
    if (!folder)
        co_return;
    QList<MenuItem> items = {
        {FolderMenuItem::rename, QStringLiteral("Rename"), folderEditGlyph, true, false, false,
            QStringLiteral("folder_menu_rename")},
        {FolderMenuItem::style, QStringLiteral("Icon and colour"), folderPaletteGlyph, true, false, false,
            QStringLiteral("folder_menu_style")},
    };
    if (folder->parentId)
        items.append({FolderMenuItem::move, QStringLiteral("Move"), folderMoveGlyph, true, false, false,
            QStringLiteral("folder_menu_move")});
    items.append({FolderMenuItem::remove, QStringLiteral("Delete"), folderDeleteGlyph, true, true, false,
        QStringLiteral("folder_menu_delete")});
    const QPointer<FolderScreen> self(this);
    auto choosing = PopupMenu::showUnder<FolderMenuItem>(m_menuButton, items, QStringLiteral("folder_menu_list"));
    const std::optional<FolderMenuItem> choice = co_await std::move(choosing);
    // An empty choice means the menu was dismissed. The page may also have closed while the menu
    // was open, and then the members are out of reach.
    if (!choice || !self)
        co_return;
    switch (*choice) {
    case FolderMenuItem::rename:
    case FolderMenuItem::style: {
        auto editing = FolderEditorSheet::show(this, m_notes, *folder);
        co_await std::move(editing);
        break;
    }
    case FolderMenuItem::move: {
        auto moving = moveFolder(*folder);
        co_await std::move(moving);
        break;
    }
    case FolderMenuItem::remove: {
        auto deleting = deleteFolder(*folder);
        co_await std::move(deleting);
        break;
    }
    }
}

// Takes the folder by value: a coroutine keeps its parameters in its own frame, so the copy
// outlives each wait, where a reference might not. Asks first, then trashes, closes the page and
// offers a restore from the message.
QCoro::Task<void> FolderScreen::deleteFolder(NoteFolder folder)
{
    const int items = m_notes.itemCount(folder.id);
    const qsizetype subfolders = m_notes.childrenOf(folder.id).size();
    // Non-zero counts alone are named. No items and 2 subfolders give "Move folder and its 2
    // subfolders to Trash?"; with nothing inside, the folder's own name is quoted instead.
    QStringList parts;
    if (items > 0)
        parts.append(itemCountLabel(items));
    if (subfolders > 0)
        parts.append(subfolders == 1 ? QStringLiteral("1 subfolder")
                                     : QString(QString::number(subfolders) + QStringLiteral(" subfolders")));
    const QString message = parts.isEmpty()
        ? QString(
            QStringLiteral("Move \"") + folder.name + QStringLiteral("\" to Trash? You can restore it for 30 days."))
        : QString(QStringLiteral("Move folder and its ") + parts.join(QStringLiteral(" and "))
            + QStringLiteral(" to Trash? You can restore them for 30 days."));
    const QPointer<FolderScreen> self(this);
    auto asking
        = NotesConfirmDialog::show(this, QStringLiteral("Delete folder?"), message, QStringLiteral("Move to Trash"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self)
        co_return;
    // Found while the page still exists, because the message has to appear after the page is
    // closed.
    const QPointer<QWidget> host(notesMessageHost(this));
    // The restore action can be pressed long after the page is gone, so it captures the service,
    // the id and the host rather than this.
    NotesService *notes = &m_notes;
    const QString id = folder.id;
    // Set before trashing: the store's change signal would otherwise lead refresh() to closeSoon()
    // and schedule a second close besides the one below.
    m_closing = true;
    NotesFeedback::run(host, notes->trashFolder(id));
    closeNotesPage(this);
    NotesFeedback::show(host, QStringLiteral("Folder moved to Trash"),
        [host, notes, id] { NotesFeedback::run(host, notes->restoreFolder(id)); });
}

QCoro::Task<void> FolderScreen::moveFolder(NoteFolder folder)
{
    const QPointer<QWidget> host(notesMessageHost(this));
    const QPointer<FolderScreen> self(this);
    NotesService &notes = m_notes;
    auto picking = FolderPickerSheet::showTopLevel(this, notes, folder.parentId, folder.id);
    const std::optional<FolderChoice> choice = co_await std::move(picking);
    // Two levels of empty are told apart: no choice means the picker was dismissed, while a choice
    // with an empty folderId means the top level. Choosing the present parent changes nothing and
    // ends here.
    if (!choice || !self || choice->folderId == folder.parentId)
        co_return;
    // Read again after the wait, so that a rename or restyle made meanwhile is kept and just the
    // parent is replaced. A folder that is gone by now ends the move.
    std::optional<NoteFolder> current = notes.folderById(folder.id);
    if (!current)
        co_return;
    // A name that was fine under the old parent can be refused under the new one; the error is
    // shown and nothing is written.
    if (const std::optional<QString> error = notes.validateFolderName(current->name, choice->folderId, folder.id)) {
        NotesFeedback::show(host, *error);
        co_return;
    }
    current->parentId = choice->folderId;
    NotesFeedback::run(host, notes.updateFolder(*current));
    const std::optional<NoteFolder> parent = notes.folderById(choice->folderId);
    NotesFeedback::show(
        host, parent ? QString(QStringLiteral("Moved to ") + parent->name) : QStringLiteral("Moved out to Notes"));
}
