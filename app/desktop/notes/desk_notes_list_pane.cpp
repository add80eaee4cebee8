/*
 * Builds the column that shows vault entries as cards below a scope button, sort and new-note
 * buttons, a search field and kind chips. Clicks and typing are handed to DesktopNotesPage;
 * refresh() then reads the view, kind, query and open entry back from the page and shows either
 * the cards or an empty message. The constructor only wires the widgets, so refresh() has to run
 * before entries, chip selection and result line are filled in. The menu actions are coroutines
 * that wait for a popup, a sheet or the page, then write through NotesService and report through
 * NotesFeedback. After each wait they check that the pane still exists before going on.
 */
#include "desktop/notes/desk_notes_list_pane.h"

#include "desktop/notes/desk_notes_chip.h"
#include "desktop/notes/desk_notes_entry_delegate.h"
#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_texts.h"
#include "desktop/notes/desktop_notes_page.h"
#include "navigation/context_menu_trigger.h"
#include "navigation/popup_menu.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/button_text.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"
#include "widgets/notes/folder_picker_sheet.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_filter_chips.h"
#include "widgets/search_field.h"
#include "widgets/wrap_layout.h"

#include <array>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The value each row of the entry menu carries; entryMenu() switches on the one that comes back.
enum class EntryAction { open, pin, move, archive, trash };

constexpr char16_t checklistIcon = 0xe6b1;
// Horizontal padding in pixels on each side of the scope label. The style sheet applies it and
// fitScope() subtracts it twice from the width, so both have to use this constant or the label is
// cut at the wrong place.
constexpr int scopePadding = 6;
// The order matters twice: the constructor creates one chip per element, and refresh() pairs chip
// i with element i when it marks the selected one.
constexpr std::array kindFilters{NotesFilter::all, NotesFilter::notes, NotesFilter::checklists, NotesFilter::files};

// The button has no parent here; it gets one when its layout is installed in the pane. The tip
// doubles as the accessible name because the visible text is only an icon glyph. The sort button
// passes an empty tip, which refreshHeader() fills in later.
QToolButton *listIconButton(char16_t icon, const QString &tip, const QString &key)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFont(Fonts::icons(19));
    button->setText(QString(QChar(icon)));
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Gives the words that follow "Sort: " in the header tooltip. The updated case leaves the switch
// and shares the last return, which also covers a value outside the enum.
QString sortName(NotesSort sort)
{
    switch (sort) {
    case NotesSort::created:
        return QStringLiteral("date created");
    case NotesSort::title:
        return QStringLiteral("title");
    case NotesSort::updated:
        break;
    }
    return QStringLiteral("last edited");
}

// The empty state keeps its own height and sits in the middle of the column; a column too short
// for it scrolls.
QScrollArea *emptyPage(NotesEmptyState *empty)
{
    auto *inner = new QWidget;
    auto *centre = new QVBoxLayout(inner);
    centre->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below share the spare height, which centres the message. When
    // there is none they shrink to nothing and the scroll area takes over.
    centre->addStretch(1);
    centre->addWidget(empty);
    centre->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("desk_notes_list_empty"));
    // Lets the inner widget grow to the viewport's height. Without it the widget would stay at its
    // own size and the stretches would have no space to divide.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), because QScrollArea turns autoFillBackground on for the
    // widget it is given.
    inner->setAutoFillBackground(false);
    return scroll;
}

} // namespace

// The page must already be able to hand out its notes service, since the entry model takes it
// during initialisation. Most widgets start without a parent and are adopted by the layouts or by
// the stack.
DeskNotesListPane::DeskNotesListPane(DesktopNotesPage &page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_scope(new QPushButton)
    , m_sort(listIconButton(0xe164, QString(), QStringLiteral("desk_notes_sort")))
    , m_search(new SearchField(QStringLiteral("Search notes  (Ctrl F)"), SearchField::deskLook()))
    , m_results(new QLabel)
    , m_stack(new QStackedWidget)
    , m_list(new QListView)
    , m_model(new DeskNotesEntryModel(page.notes(), this))
    , m_empty(new NotesEmptyState(0, QString(), QString()))
{
    setObjectName(QStringLiteral("desk_notes_list_pane"));
    setAccessibleName(QStringLiteral("Notes list"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 10, 0);
    header->setSpacing(4);
    m_scope->setObjectName(QStringLiteral("desk_notes_scope"));
    m_scope->setFont(Fonts::text(16, 700));
    m_scope->setFlat(true);
    m_scope->setMinimumHeight(36);
    m_scope->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px %1px; }").arg(scopePadding));
    // It takes the header's spare width and cuts its label to fit, rather than asking for the label.
    m_scope->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The filter lets the pane see the button's resize events and cut the label again for the new
    // width.
    m_scope->installEventFilter(this);
    // refreshHeader() enables this button only in compact mode, so in the wide layout a click does
    // not reach the page.
    connect(m_scope, &QPushButton::clicked, this, [this] { m_page.openFolders(); });
    header->addWidget(m_scope, 1);
    auto *newChecklist
        = listIconButton(checklistIcon, QStringLiteral("New checklist"), QStringLiteral("desk_notes_new_checklist"));
    auto *newNote
        = listIconButton(MaterialIcons::add, QStringLiteral("New note"), QStringLiteral("desk_notes_new_note"));
    newNote->setStyleSheet(QStringLiteral("QToolButton { background: #0066FF; color: white; border-radius: 10px; }"));
    header->addWidget(m_sort);
    header->addWidget(newChecklist);
    header->addWidget(newNote);
    connect(m_sort, &QToolButton::clicked, this, [this] { pickSort(); });
    connect(newChecklist, &QToolButton::clicked, this, [this] { m_page.newNote(NoteKind::checklist); });
    connect(newNote, &QToolButton::clicked, this, [this] { m_page.newNote(NoteKind::text); });
    column->addLayout(header);
    column->addSpacing(12);

    m_search->setObjectName(QStringLiteral("desk-notes-search"));
    m_search->clearButton()->setObjectName(QStringLiteral("desk_notes_search_clear"));
    // The pane sees key presses before the field does, which is how eventFilter() can claim
    // Escape.
    m_search->installEventFilter(this);
    // textChanged also fires when code changes the text, so the page hears about those changes as
    // well as typing.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_page.setSearchText(text); });
    connect(m_search, &SearchField::cleared, this, [this] { m_page.clearSearch(); });
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 10, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    column->addSpacing(10);

    auto *chips = new QWidget;
    chips->setAccessibleName(QStringLiteral("Filter"));
    auto *chipRow = new WrapLayout(6, 6, chips);
    chipRow->setContentsMargins(0, 0, 10, 0);
    // A click only tells the page which kind was asked for. The chip's selected look changes in
    // refresh(), once the page reports that kind. The filter is captured by value because the loop
    // variable is gone by the time of the click.
    for (NotesFilter filter : kindFilters) {
        auto *chip = new DeskNotesChip(NotesFilterChips::labelOf(filter));
        chip->setObjectName(QStringLiteral("desk_notes_chip_") + NotesFilterChips::labelOf(filter).toLower());
        connect(chip, &DeskNotesChip::clicked, this, [this, filter] { m_page.setKind(filter); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);
    column->addSpacing(12);

    m_results->setObjectName(QStringLiteral("desk_notes_results"));
    m_results->setTextFormat(Qt::PlainText);
    m_results->setFont(Fonts::text(12, 600));
    column->addWidget(m_results);

    m_list->setObjectName(QStringLiteral("desk_notes_list"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new DeskNotesEntryDelegate(*m_model, m_list));
    // Lets the view measure one item and use that size for all, so the delegate has to give every
    // card the same height.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view holds no selection of its own; the open entry's id reaches the model through
    // refresh(). A current index still exists without a selection, and the context menu below
    // depends on it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_page.open(m_model->entryAt(index.row()));
    });
    // Covers keyboard activation of the current card, which does not emit clicked.
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_page.open(m_model->entryAt(index.row()));
    });
    ContextMenuTrigger::install(m_list, [this](QPoint globalPos) {
        // indexAt() expects viewport coordinates, so the global point is converted first. If the
        // point misses the cards or lies outside the visible viewport, the current card is used
        // instead.
        QModelIndex index = m_list->indexAt(m_list->viewport()->mapFromGlobal(globalPos));
        if (!index.isValid() || !m_list->viewport()->rect().contains(m_list->viewport()->mapFromGlobal(globalPos)))
            index = m_list->currentIndex();
        // Neither a card under the point nor a current card, as in an empty list: no menu opens.
        if (!index.isValid())
            return;
        // From the keyboard the menu goes under the focused card, not under the whole list.
        const QRect card = m_list->visualRect(index);
        QPoint at = globalPos;
        // A point off the card is replaced by one near its lower left corner, 12 pixels in from
        // the left and cardGap above the bottom. With a left edge of 0, a bottom of 79 and a gap
        // of 8, that would be (12, 71) in the viewport.
        if (!card.contains(m_list->viewport()->mapFromGlobal(globalPos)))
            at = m_list->viewport()->mapToGlobal(
                QPoint(card.left() + 12, card.bottom() - DeskNotesEntryDelegate::cardGap));
        entryMenu(m_model->entryAt(index.row()), at);
    });
    // The order fixes the page numbers refresh() uses: 0 is the list, 1 is the empty message.
    m_stack->addWidget(m_list);
    m_stack->addWidget(emptyPage(m_empty));
    column->addWidget(m_stack, 1);
}

QLineEdit *DeskNotesListPane::searchField() const
{
    // Defined here rather than in the header because the conversion to QLineEdit needs the full
    // SearchField type, which the header only forward-declares.
    return m_search;
}

QString DeskNotesListPane::resultText() const
{
    // isVisible() is false while a parent is hidden, so the query is tested too: during a search
    // the line can be read even when the page is not on screen. Without a search the result is an
    // empty string, although the label still holds text.
    return m_results->isVisible() || !m_page.query().isEmpty() ? m_results->text() : QString();
}

bool DeskNotesListPane::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only observed; it still goes on to the button.
    if (watched == m_scope && event->type() == QEvent::Resize)
        fitScope();
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Returning true stops the key here, so the field itself never handles Escape.
        m_page.clearSearch();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DeskNotesListPane::setCompact(bool compact)
{
    // m_compact starts as false, so a first call with false changes nothing and leaves the header
    // to refresh().
    if (compact == m_compact)
        return;
    // Must be set before refreshHeader(), which reads it for the enabled state, the tooltip and
    // the arrow.
    m_compact = compact;
    layout()->setContentsMargins(compact ? 0 : 16, 0, 0, 0);
    refreshHeader();
}

// Shows the entries exactly as given: no filtering or sorting happens here, so the caller passes
// the list that already fits the page's view, kind and query.
void DeskNotesListPane::refresh(const QList<VaultEntry> &entries)
{
    refreshHeader();
    for (int chip = 0; chip < m_chips.size(); ++chip)
        m_chips[chip]->setSelected(kindFilters[chip] == m_page.kind());
    const bool searching = !m_page.query().isEmpty();
    m_results->setText(DeskNotesTexts::resultLine(int(entries.size())));
    m_results->setVisible(searching);

    // The folder id is passed only in the folder view; the other views pass nullopt, whatever
    // folder the page still remembers.
    m_model->setEntries(
        entries, m_page.view() == NotesView::folder ? m_page.folderId() : std::nullopt, m_page.openId());
    // The empty message is rebuilt only when it is about to be shown, so its text can be out of
    // date while the list is in front.
    m_stack->setCurrentIndex(entries.isEmpty() ? 1 : 0);
    if (entries.isEmpty())
        refreshEmpty();
}

void DeskNotesListPane::refreshHeader()
{
    const bool compact = m_compact;
    QString label = QStringLiteral("All notes");
    switch (m_page.view()) {
    case NotesView::parked:
        label = QStringLiteral("Parked thoughts");
        break;
    case NotesView::sessions:
        label = QStringLiteral("From sessions");
        break;
    // Joins the names along the folder path, so a folder Plans inside Work reads "Work / Plans".
    // If the path comes back empty, the label stays "All notes".
    case NotesView::folder: {
        QStringList names;
        for (const NoteFolder &folder : m_page.notes().folderPath(m_page.folderId()))
            names.append(folder.name);
        if (!names.isEmpty())
            label = names.join(QStringLiteral(" / "));
        break;
    }
    case NotesView::all:
        break;
    }
    // The full label is kept apart from the button's text, because fitScope() has to start from
    // the uncut words each time the width changes.
    m_scopeLabel = label;
    fitScope();
    m_scope->setEnabled(compact);
    m_scope->setToolTip(compact ? QStringLiteral("Show folders") : QString());
    // Uses the full label, so a screen reader gets the whole path even when the visible text is
    // cut.
    m_scope->setAccessibleName(compact ? label + QStringLiteral(". Show folders") : label);
    const QString tip = QStringLiteral("Sort: ") + sortName(m_page.notes().settings().sort);
    m_sort->setToolTip(tip);
    m_sort->setAccessibleName(tip);
}

void DeskNotesListPane::fitScope()
{
    // A long folder path is cut with an ellipsis before the arrow, never by the pane's edge.
    const QString arrow = m_compact ? QStringLiteral("  ▾") : QString();
    const QFontMetrics metrics(m_scope->font());
    // The arrow's width is taken off before the label is cut. With a contents width of 200,
    // padding of 6 per side and an arrow of 20, the label gets 200 - 12 - 20 = 168 pixels. A very
    // narrow button makes this negative, hence the floor of 0 below.
    const int room = m_scope->contentsRect().width() - 2 * scopePadding - metrics.horizontalAdvance(arrow);
    // Changing the text from inside the resize handler does not start another resize, since the
    // Ignored width policy keeps the label out of the layout's width calculation.
    m_scope->setText(literalButtonText(metrics.elidedText(m_scopeLabel, Qt::ElideRight, std::max(0, room)) + arrow));
}

// Picks the message in order of priority: a search first, then wording specific to the view, then
// a general line about the kind filter.
void DeskNotesListPane::refreshEmpty()
{
    const auto newNote
        = NotesEmptyAction{0xe745, QStringLiteral("New note"), [this] { m_page.newNote(NoteKind::text); }};
    const auto newChecklist = NotesEmptyAction{
        checklistIcon, QStringLiteral("New checklist"), [this] { m_page.newNote(NoteKind::checklist); }};
    // A search outranks view and kind, and offers no create buttons.
    if (!m_page.query().isEmpty()) {
        m_empty->setContent(0xe7f1, QStringLiteral("No matches"),
            QStringLiteral("Nothing matches \"") + m_page.query() + QStringLiteral("\". Try other words."));
        return;
    }
    const NotesFilter kind = m_page.kind();
    switch (m_page.view()) {
    // Each kind has its own text in this view and the case returns, so it never reaches the
    // general message at the end.
    case NotesView::all:
        if (kind == NotesFilter::all) {
            m_empty->setContent(MaterialIcons::stickyNote, QStringLiteral("Nothing here yet"),
                QStringLiteral("Write a note or make a checklist. Everything stays on this PC."),
                {newNote, newChecklist});
        } else if (kind == NotesFilter::notes) {
            m_empty->setContent(MaterialIcons::notes, QStringLiteral("No notes yet"),
                QStringLiteral("Notes you write show up here."), {newNote});
        } else if (kind == NotesFilter::checklists) {
            m_empty->setContent(checklistIcon, QStringLiteral("No checklists yet"),
                QStringLiteral("Make a list and tick things off as you go."), {newChecklist});
        } else {
            m_empty->setContent(
                0xe24d, QStringLiteral("No files yet"), QStringLiteral("Files saved in Notes show up here."));
        }
        return;
    // This view and the two after it have their own text only when no kind filter is set. With a
    // filter they break out to the general message.
    case NotesView::parked:
        if (kind == NotesFilter::all) {
            m_empty->setContent(0xe156, QStringLiteral("No parked thoughts"),
                QStringLiteral("Thoughts you capture during a session, or write down instead of opening a blocked "
                               "app, land here."));
            return;
        }
        break;
    case NotesView::sessions:
        if (kind == NotesFilter::all) {
            m_empty->setContent(MaterialIcons::timer, QStringLiteral("No session notes yet"),
                QStringLiteral("Notes you write during or after a vorez session show up here."));
            return;
        }
        break;
    case NotesView::folder:
        if (kind == NotesFilter::all) {
            m_empty->setContent(0xe2c8, QStringLiteral("This folder is empty"),
                QStringLiteral("Add a note or a checklist to keep it here."), {newNote, newChecklist});
            return;
        }
        break;
    }
    // The kind cannot be "all" here, because each view has returned for it above. What remains is
    // notes, checklists or files, and the label goes into the sentence in lower case, for example
    // "No files here. Try another filter." for a label "Files".
    const char16_t icon = kind == NotesFilter::notes ? MaterialIcons::notes
        : kind == NotesFilter::checklists            ? checklistIcon
                                                     : char16_t(0xe24d);
    m_empty->setContent(icon, QStringLiteral("Nothing here"),
        QStringLiteral("No ") + NotesFilterChips::labelOf(kind).toLower()
            + QStringLiteral(" here. Try another filter."));
}

QCoro::Task<void> DeskNotesListPane::pickSort()
{
    // The pane can be destroyed while the menu is open. The coroutine resumes regardless, so this
    // pointer is checked before any member is used.
    QPointer<DeskNotesListPane> self(this);
    const NotesSort current = m_page.notes().settings().sort;
    QList<MenuItem> items;
    // The comparison with the current sort is true for one row only, the order in use.
    for (auto [sort, text] : {std::pair{NotesSort::updated, QStringLiteral("Sort by last edited")},
             std::pair{NotesSort::created, QStringLiteral("Sort by date created")},
             std::pair{NotesSort::title, QStringLiteral("Sort by title")}})
        items.append({sort, text, 0, true, false, sort == current, QString()});
    auto opening = PopupMenu::showUnder<NotesSort>(m_sort, items, QStringLiteral("desk_notes_sort_menu"));
    const std::optional<NotesSort> chosen = co_await std::move(opening);
    // A dismissed menu or the order already in use ends here, so nothing is written to the
    // settings.
    if (!self || !chosen || *chosen == current)
        co_return;
    // Read again after the wait instead of reusing an earlier copy, so other settings changed
    // while the menu was open are not overwritten.
    NotesSettings settings = m_page.notes().settings();
    settings.sort = *chosen;
    NotesFeedback::run(this, m_page.notes().updateSettings(settings));
}

// The entry is taken by value and lives in the coroutine's frame, so a refresh that replaces the
// model's entries while the menu is open does not affect it. Callers may drop the returned task: a
// QCoro task starts at once and runs on without it.
QCoro::Task<void> DeskNotesListPane::entryMenu(VaultEntry entry, QPoint globalPos)
{
    QPointer<DeskNotesListPane> self(this);
    QList<MenuItem> items{{EntryAction::open, QStringLiteral("Open"), MaterialIcons::openInNew, true, false, false,
                              QStringLiteral("entry_open")},
        {EntryAction::pin, entry.pinned() ? QStringLiteral("Unpin") : QStringLiteral("Pin"), char16_t(0xf10d), true,
            false, false, QStringLiteral("entry_pin")},
        {EntryAction::move, QStringLiteral("Move to folder…"), char16_t(0xe2c8), true, false, false,
            QStringLiteral("entry_move")}};
    // Only notes have an archived state, so files get no such row. It sits between moving and
    // trashing, which is why the trash row is appended afterwards.
    if (entry.isNote()) {
        const bool archived = entry.note().archived;
        items.append({EntryAction::archive, archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"),
            char16_t(archived ? 0xe169 : 0xe149), true, false, false, QStringLiteral("entry_archive")});
    }
    items.append({EntryAction::trash, QStringLiteral("Move to Trash"), char16_t(0xe872), true, true, false,
        QStringLiteral("entry_trash")});
    auto opening = PopupMenu::showAt<EntryAction>(m_list, globalPos, items, QStringLiteral("desk_notes_entry_menu"));
    const std::optional<EntryAction> chosen = co_await std::move(opening);
    if (!self || !chosen)
        co_return;
    switch (*chosen) {
    case EntryAction::open:
        m_page.open(entry);
        break;
    case EntryAction::pin:
        // Negates the state in the copied entry, the same one that chose the label, so "Unpin"
        // unpins even if the stored entry changed meanwhile.
        NotesFeedback::run(this, m_page.notes().setPinned({entry.id()}, !entry.pinned()));
        break;
    case EntryAction::move:
        moveEntry(entry);
        break;
    case EntryAction::archive:
        archiveEntry(entry);
        break;
    case EntryAction::trash:
        trashEntry(entry);
        break;
    }
}

QCoro::Task<void> DeskNotesListPane::moveEntry(VaultEntry entry)
{
    QPointer<DeskNotesListPane> self(this);
    NotesService *notes = &m_page.notes();
    auto picking = FolderPickerSheet::show(this, *notes, entry.folderId());
    const std::optional<FolderChoice> choice = co_await std::move(picking);
    // No choice means the sheet was dismissed, while a choice without a folder id means "out of
    // all folders". Picking the folder the entry is already in does nothing.
    if (!self || !choice || choice->folderId == entry.folderId())
        co_return;
    // Feedback is tied to the page rather than to this pane.
    QPointer<QWidget> host(&m_page);
    NotesFeedback::run(host, notes->move({entry.id()}, choice->folderId));
    const std::optional<NoteFolder> target = choice->folderId ? notes->folderById(choice->folderId) : std::nullopt;
    NotesFeedback::show(
        host, target ? QStringLiteral("Moved to ") + target->name : QStringLiteral("Moved out of folders"));
}

QCoro::Task<void> DeskNotesListPane::archiveEntry(VaultEntry entry)
{
    // The menu already leaves this action out for files, but the method is public and note() is
    // read below.
    if (!entry.isNote())
        co_return;
    QPointer<QWidget> host(&m_page);
    NotesService *notes = &m_page.notes();
    const QString id = entry.id();
    // Unarchiving needs no release of an open note and offers no undo, so it finishes without
    // waiting.
    if (entry.note().archived) {
        NotesFeedback::run(host, notes->setArchived({id}, false));
        NotesFeedback::show(host, QStringLiteral("Note unarchived"));
        co_return;
    }
    QPointer<DeskNotesListPane> self(this);
    // The page must finish releasing the note before the archive call is made, so the two do not
    // overlap.
    auto releasing = m_page.releaseIfOpen(id);
    co_await std::move(releasing);
    if (!self)
        co_return;
    NotesFeedback::run(host, notes->setArchived({id}, true));
    // The undo callback captures host, service and id by value and not the pane, so it does not
    // depend on the pane still existing. The service is a plain pointer and has to outlive the
    // message.
    NotesFeedback::show(host, QStringLiteral("Note archived"),
        [host, notes, id] { NotesFeedback::run(host, notes->setArchived({id}, false)); });
}

// Follows the same order as archiving: wait for the page to release the entry, check the pane,
// then write. It applies to files as well as notes.
QCoro::Task<void> DeskNotesListPane::trashEntry(VaultEntry entry)
{
    QPointer<QWidget> host(&m_page);
    NotesService *notes = &m_page.notes();
    const QString id = entry.id();
    QPointer<DeskNotesListPane> self(this);
    auto releasing = m_page.releaseIfOpen(id);
    co_await std::move(releasing);
    if (!self)
        co_return;
    NotesFeedback::run(host, notes->trash({id}));
    // The wording comes from the copied entry, so it does not need a lookup after the entry has
    // been trashed. Undo restores by id.
    NotesFeedback::show(host,
        entry.isNote() ? QStringLiteral("Note moved to Trash") : QStringLiteral("File moved to Trash"),
        [host, notes, id] { NotesFeedback::run(host, notes->restore({id})); });
}
