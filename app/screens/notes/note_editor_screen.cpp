/*
 * Edits one note, as text or checklist, and saves through a draft controller while the user types.
 * start() finds the note, waiting for the store if needed, and apply() loads it into the fields;
 * from then on changed() passes edits to the controller, which gets the current content through
 * compose(). A failed save makes blocksPop() true, and updatePopGuard() then sends the back action
 * through tryLeave(). On exit finishOnExit() flushes what is left and hands the rest to a free
 * coroutine. open() must attach the route after pushing it, or neither the guard nor the exit save
 * is wired.
 */
#include "screens/notes/note_editor_screen.h"

#include "data/vault_note_colors.h"
#include "debug_log.h"
#include "desktop/notes/desk_notes_texts.h"
#include "desktop/notes/note_title_field.h"
#include "error_text.h"
#include "navigation/navigator.h"
#include "services/notes/notes_service.h"
#include "state/notes/note_draft_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/note_text_stats.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/session_link_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *footerIconButton(char16_t icon, const QString &key, const QString &tip)
{
    return NoteEditing::iconButton(icon, key, tip, 20, 36);
}

// After the page has closed: the last save, or the deletion of a note the user emptied.
QCoro::Task<void> finishEditorExit(
    QCoro::Task<void> flushing, QPointer<NotesService> notes, QString discardId, QPointer<Navigator> navigator)
{
    // Can run on after the page is destroyed, so it holds just the flush task, guarded pointers
    // and a copied id. The flush is awaited first: the store must have the emptied text before it
    // is asked to discard the note.
    try {
        co_await std::move(flushing);
        if (discardId.isEmpty() || !notes)
            co_return;
        auto discarding = notes->discardIfEmpty(discardId);
        co_await std::move(discarding);
        if (notes && !notes->noteById(discardId))
            NotesFeedback::showBar(navigator, SnackBar{QStringLiteral("Empty note discarded"), QColor(), 4000, {}});
    } catch (...) {
        // No caller awaits this task, so a failure is logged at this point instead of being lost.
        debugLog(QStringLiteral("[NoteEditor] save on exit failed: ") + errorText(std::current_exception()));
    }
}

} // namespace

// Members initialise in the order the class declares them: m_editing has to come before
// m_editingLayout, and m_body before m_bodyStats, which reads its document. The draft controller
// gets compose() as a callback; the fields compose() reads must exist before it is first called.
NoteEditorScreen::NoteEditorScreen(
    NotesService &notes, std::optional<QString> noteId, std::optional<Note> draft, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_noteId(std::move(noteId))
    , m_draftInput(std::move(draft))
    , m_draft(new NoteDraftController([this] { return compose(); }, notes, this))
    , m_stack(new QStackedWidget(this))
    , m_placeholder(NoteEditing::plainLabel(QStringLiteral("note_editor_missing"), Fonts::text(15)))
    , m_editing(new QWidget)
    , m_editingLayout(new QVBoxLayout(m_editing))
    , m_textContent(new QWidget)
    , m_title(new NoteTitleField([this] { focusContent(); }))
    , m_body(new QPlainTextEdit)
    , m_bodyStats(new NoteTextStats(m_body->document()))
    , m_footer(new QWidget)
    , m_problem(NoteEditing::plainLabel(QStringLiteral("note_editor_problem"), Fonts::text(13, 600)))
    , m_characters(NoteEditing::plainLabel(QStringLiteral("note_editor_characters"), Fonts::text(12, 600)))
    , m_chipPlace(new QWidget)
    , m_undo(footerIconButton(MaterialIcons::undo, QStringLiteral("note_editor_undo"), QStringLiteral("Undo")))
    , m_redo(footerIconButton(0xe15a, QStringLiteral("note_editor_redo"), QStringLiteral("Redo"))) // redo
    , m_info(NoteEditing::plainLabel(QStringLiteral("note_editor_info"), Fonts::text(12)))
    , m_saveState(NoteEditing::plainLabel(QStringLiteral("note_editor_save_state"), Fonts::text(12, 600)))
{
    setObjectName(QStringLiteral("note_editor_screen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);

    // Without a note: a plain bar over a waiting indicator or the missing text.
    auto *empty = new QWidget;
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(8, 8, 8, 8);
    auto *emptyBack
        = footerIconButton(MaterialIcons::arrowBack, QStringLiteral("note_editor_back"), QStringLiteral("Back"));
    connect(emptyBack, &QToolButton::clicked, this, &NoteEditorScreen::back);
    emptyColumn->addWidget(emptyBack, 0, Qt::AlignLeft);
    emptyColumn->addStretch(1);
    auto *busy = new QProgressBar;
    busy->setObjectName(QStringLiteral("note_editor_loading"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(160);
    busy->hide();
    emptyColumn->addWidget(busy, 0, Qt::AlignCenter);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    emptyColumn->addWidget(m_placeholder);
    emptyColumn->addStretch(1);
    // The order fixes the indexes used elsewhere: 0 is the page without a note, 1 the editing
    // page.
    m_stack->addWidget(empty);
    m_stack->addWidget(m_editing);

    m_title->setObjectName(QStringLiteral("note-title"));
    m_title->setPlaceholderText(QStringLiteral("Title"));
    m_title->setFont(Fonts::text(22, 700));
    m_body->setObjectName(QStringLiteral("note-body"));
    m_body->setPlaceholderText(QStringLiteral("Note"));
    NoteEditing::seeThrough(m_body);
    NoteEditing::breakLinesPlainly(m_body);
    m_body->setFont(Fonts::text(16));
    m_body->setMinimumHeight(3 * m_body->fontMetrics().lineSpacing() + 12);
    // Gives the empty space under the text a press target that puts the cursor in the note. It
    // takes no focus itself, so a press does not pull the focus away from the field.
    auto *tapArea = new QPushButton;
    tapArea->setObjectName(QStringLiteral("note_body_tap_area"));
    tapArea->setFlat(true);
    tapArea->setFocusPolicy(Qt::NoFocus);
    tapArea->setFixedHeight(160);
    tapArea->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(tapArea, &QPushButton::clicked, this, [this] {
        if (!readOnly())
            focusContent();
    });
    auto *text = new QVBoxLayout(m_textContent);
    text->setContentsMargins(20, 8, 20, 0);
    text->setSpacing(4);
    text->addWidget(m_title);
    text->addWidget(m_body, 1);
    text->addWidget(tapArea);

    m_problem->setWordWrap(true);
    m_problem->setContentsMargins(10, 8, 10, 8);
    NoteEditing::setTextColor(m_problem, QColor::fromRgba(Accent::red));
    m_info->setWordWrap(true);
    m_info->setMaximumHeight(2 * m_info->fontMetrics().lineSpacing() + 2);
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(16, 6, 16, 8);
    footer->setSpacing(6);
    footer->addWidget(m_problem);
    footer->addWidget(m_characters);
    auto *chipRow = new QHBoxLayout(m_chipPlace);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addStretch(1);
    footer->addWidget(m_chipPlace);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(m_undo);
    row->addWidget(m_redo);
    row->addSpacing(6);
    row->addWidget(m_info, 1);
    row->addWidget(m_saveState);
    footer->addLayout(row);
    connect(m_undo, &QToolButton::clicked, m_body, &QPlainTextEdit::undo);
    connect(m_redo, &QToolButton::clicked, m_body, &QPlainTextEdit::redo);
    connect(m_body, &QPlainTextEdit::undoAvailable, m_undo, &QToolButton::setEnabled);
    connect(m_body, &QPlainTextEdit::redoAvailable, m_redo, &QToolButton::setEnabled);
    // Both start disabled because the availability signals fire on a change, not on connecting.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);

    m_editingLayout->setContentsMargins(0, 0, 0, 0);
    m_editingLayout->setSpacing(0);
    m_editingLayout->addWidget(buildAppBar());
    m_editingLayout->addWidget(buildTrashBanner());
    m_editingLayout->addWidget(m_textContent, 1);
    m_editingLayout->addWidget(m_footer);

    connect(m_title, &QPlainTextEdit::textChanged, this, &NoteEditorScreen::onTitleChanged);
    connect(m_body, &QPlainTextEdit::textChanged, this, &NoteEditorScreen::onBodyChanged);
    connect(m_draft, &NoteDraftController::stateChanged, this, [this] {
        refreshFooter();
        updatePopGuard();
    });
    // A store change refreshes the bar and footer but not the fields, so text being typed is not
    // overwritten.
    connect(&m_notes, &NotesService::changed, this, [this] {
        refreshAppBar();
        refreshFooter();
    });
    connect(&AppColors::instance(), &AppColors::changed, this, &NoteEditorScreen::refreshColors);
    // Must come last: a QCoro task runs at once up to its first suspension, so apply() can already
    // fill the widgets and fire their signals during this call.
    start();
}

NoteEditorScreen::~NoteEditorScreen()
{
    // Disconnected before dispose(), so that a signal sent while disposing or from the store
    // cannot call into a page that is being destroyed.
    disconnect(&m_notes, nullptr, this, nullptr);
    disconnect(m_draft, nullptr, this, nullptr);
    m_draft->dispose();
}

Navigator *NoteEditorScreen::navigatorFor(QWidget *context)
{
    if (auto *navigator = qobject_cast<Navigator *>(context))
        return navigator;
    return context ? Navigator::of(context) : nullptr;
}

QCoro::Task<void> NoteEditorScreen::open(
    QWidget *context, NotesService &notes, std::optional<QString> noteId, std::optional<Note> draft)
{
    Navigator *navigator = navigatorFor(context);
    if (!navigator)
        co_return;
    auto *screen = new NoteEditorScreen(notes, std::move(noteId), std::move(draft));
    Route *route = navigator->pushRoute(RouteKind::page, screen);
    screen->attach(route);
    Completion::Awaiter awaiter{route->completion()};
    co_await awaiter;
}

void NoteEditorScreen::attach(Route *route)
{
    m_route = route;
    connect(route, &Route::finished, this, &NoteEditorScreen::finishOnExit);
    updatePopGuard();
}

// Picks the note in order of preference: the stored note with the given id, the stored note with
// the draft's id, then the draft itself. The stored version wins because a draft already saved may
// have newer content there. With neither id nor draft a new draft is made; with an unknown id
// alone the result is empty.
std::optional<Note> NoteEditorScreen::resolve() const
{
    if (m_noteId) {
        if (std::optional<Note> note = m_notes.noteById(*m_noteId))
            return note;
    }
    if (!m_draftInput) {
        if (!m_noteId)
            return m_notes.newDraft();
        return std::nullopt;
    }
    if (std::optional<Note> note = m_notes.noteById(m_draftInput->id))
        return note;
    return m_draftInput;
}

QCoro::Task<void> NoteEditorScreen::start()
{
    if (const std::optional<Note> note = resolve()) {
        apply(*note);
        co_return;
    }
    // A note not found is reported missing once the store is ready; before that it may just not be
    // loaded yet.
    if (!m_noteId || m_notes.status() == NotesStatus::ready) {
        showMissing();
        co_return;
    }
    m_loading = true;
    findChild<QProgressBar *>(QStringLiteral("note_editor_loading"))->show();
    QPointer<NoteEditorScreen> self(this);
    try {
        auto opening = m_notes.ready();
        co_await std::move(opening);
    } catch (...) {
        // A failed opening leaves the note missing.
    }
    if (!self)
        co_return;
    m_loading = false;
    findChild<QProgressBar *>(QStringLiteral("note_editor_loading"))->hide();
    if (const std::optional<Note> note = resolve())
        apply(*note);
    else
        showMissing();
}

void NoteEditorScreen::showMissing()
{
    m_missing = true;
    m_placeholder->setText(QStringLiteral("This note is no longer available."));
    m_stack->setCurrentIndex(0);
}

void NoteEditorScreen::apply(const Note &note)
{
    m_note = note;
    m_items = NoteEditing::itemsToEdit(note);
    // The last-seen texts first, so that loading the fields is no edit.
    m_lastTitle = note.title;
    m_title->setText(note.title);
    setBodyText(note.kind == NoteKind::text ? note.body : QString());
    // A fresh note is a draft not yet in the store; it gets the input focus, an existing note does
    // not.
    const bool fresh = !stored() && !note.trashedAt;
    m_autofocusItem = fresh && note.kind == NoteKind::checklist;
    if (m_chip) {
        m_chip->deleteLater();
        m_chip = nullptr;
    }
    if (note.session) {
        m_chip = new SessionLinkChip(*note.session);
        static_cast<QHBoxLayout *>(m_chipPlace->layout())->insertWidget(0, m_chip);
    }
    m_chipPlace->setVisible(note.session.has_value());
    buildContent();
    m_stack->setCurrentIndex(1);
    refresh();
    if (fresh && note.kind == NoteKind::text) {
        QPointer<NoteEditorScreen> self(this);
        // Deferred to the next event loop turn, because the constructor may still be running now
        // and the page not yet pushed.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->focusContent();
        });
    }
}

void NoteEditorScreen::buildContent()
{
    const bool checklist = m_note && m_note->kind == NoteKind::checklist;
    // The one title field serves both forms: a checklist takes it into its header, text keeps it
    // above the body. The old checklist is therefore dropped, with m_title passed along, before a
    // new header is built around the field.
    NoteEditing::dropChecklist(m_checklist, m_textContent, {m_title});
    m_textContent->setVisible(!checklist);
    if (!checklist)
        return;
    QWidget *header = NoteEditing::checklistHeader({m_title}, QMargins(0, 8, 0, 4));
    m_checklist = new ChecklistEditor(
        m_items,
        [this](const QList<ChecklistItem> &items) {
            // The items are stored before changed() is called, since compose() reads m_items and
            // not the editor widget.
            m_items = items;
            changed();
        },
        header, readOnly());
    m_checklist->setObjectName(QStringLiteral("note_editor_checklist"));
    m_checklist->setSidePadding(20, 20);
    m_checklist->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_editingLayout->insertWidget(m_editingLayout->indexOf(m_footer), m_checklist, 1);
    if (m_autofocusItem) {
        m_autofocusItem = false;
        QPointer<ChecklistEditor> list(m_checklist);
        QTimer::singleShot(0, this, [list] {
            if (list)
                list->focusFirstItem();
        });
    }
}

Note NoteEditorScreen::compose() const
{
    // Starting from a copy of the loaded note keeps its id and whatever else takeFields() does not
    // set.
    Note note = m_note.value_or(Note{});
    NoteEditing::takeFields(note, m_title->text(), NoteEditing::fieldText(m_body), m_items);
    return note;
}

void NoteEditorScreen::onTitleChanged()
{
    if (m_title->text() == m_lastTitle)
        return;
    m_lastTitle = m_title->text();
    changed();
}

void NoteEditorScreen::onBodyChanged()
{
    // Loading a text is no edit, unless it had to be cut to the limit.
    if (!NoteEditing::cutBodyOverLimit(m_body, *m_bodyStats) && m_settingBody)
        return;
    changed();
}

void NoteEditorScreen::setBodyText(const QString &text)
{
    m_settingBody = true;
    NoteEditing::setFieldText(m_body, text);
    m_settingBody = false;
}

void NoteEditorScreen::changed()
{
    // Edits count for nothing once the page is closing, before a note is loaded or while it is in
    // the trash; the draft controller is then not told.
    if (m_closing || !m_note || readOnly())
        return;
    m_draft->changed();
    refreshCounts();
    updatePopGuard();
}

void NoteEditorScreen::focusContent()
{
    if (m_note)
        NoteEditing::focusContent(m_note->kind, m_body, m_checklist);
}

bool NoteEditorScreen::readOnly() const
{
    return m_note && m_note->trashedAt.has_value();
}

bool NoteEditorScreen::stored() const
{
    return m_note && m_notes.noteById(m_note->id).has_value();
}

void NoteEditorScreen::refresh()
{
    const bool locked = readOnly();
    m_title->setReadOnly(locked);
    m_body->setReadOnly(locked);
    if (m_checklist)
        m_checklist->setReadOnly(locked);
    refreshColors();
    refreshFooter();
}

void NoteEditorScreen::refreshFooter()
{
    if (!m_note)
        return;
    const DraftSaveState state = m_draft->state();
    const bool failed = state == DraftSaveState::storageFull || state == DraftSaveState::error;
    m_problem->setText(NoteEditing::saveProblem(*m_draft,
        QStringLiteral(
            "Not saved: phone storage is full. Free up some space; Stellwick tries again when you keep typing.")));
    m_problem->setVisible(failed);

    // The undo buttons act on the body field, which a checklist does not use, and a trashed note
    // cannot be edited.
    const bool history = m_note->kind == NoteKind::text && !readOnly();
    m_undo->setVisible(history);
    m_redo->setVisible(history);
    const std::optional<Note> storedNote = m_notes.noteById(m_note->id);
    // Set before refreshCounts(), which joins it with the word count into the info line.
    m_edited = storedNote ? DeskNotesTexts::editedLabel(storedNote->updatedAt) : QStringLiteral("New note");
    NoteEditing::setTextColor(m_info, [] { return AppColors::pick(0xFF94A3B8, 0xFF64748B); });
    refreshCounts();
    QString saveText;
    if (state == DraftSaveState::saving)
        saveText = QStringLiteral("Saving…");
    else if (state == DraftSaveState::saved)
        saveText = QStringLiteral("Saved");
    else if (failed)
        saveText = QStringLiteral("Not saved");
    m_saveState->setText(saveText);
    NoteEditing::setTextColor(m_saveState,
        [failed] { return failed ? QColor::fromRgba(Accent::red) : AppColors::pick(0xFF94A3B8, 0xFF64748B); });
}

void NoteEditorScreen::refreshCounts()
{
    const bool text = m_note->kind == NoteKind::text;
    const int length = text ? m_bodyStats->characters() : 0;
    const QString characters = text ? DeskNotesTexts::characterCount(length) : QString();
    NoteEditing::setFittedText(m_characters, characters);
    m_characters->setVisible(!characters.isEmpty());
    NoteEditing::setTextColor(
        m_characters, QColor::fromRgba(length >= NotesService::maxBodyLength ? Accent::red : Accent::amber));
    // Text adds the title's words to the body's: 2 in the title and 40 in the body show 42. A
    // checklist keeps its content in m_items, so the whole note is composed and counted.
    const int words = text ? Note::countWords(m_title->text()) + m_bodyStats->words() : compose().wordCount();
    m_info->setText(m_edited + QStringLiteral(" · ") + DeskNotesTexts::wordCount(words));
}

void NoteEditorScreen::refreshColors()
{
    const QColor ink = AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
    for (QPlainTextEdit *field : {static_cast<QPlainTextEdit *>(m_title), m_body}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, ink);
        field->setPalette(palette);
    }
    refreshAppBar();
    update();
}

void NoteEditorScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_note) {
        const NoteColor &color = NoteColors::of(m_note->colorKey);
        painter.fillRect(rect(), QColor::fromRgba(AppColors::isDark() ? color.dark : color.light));
    } else {
        painter.fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
    }
}

bool NoteEditorScreen::blocksPop() const
{
    // Leaving is held up when changes are still unsaved after a failed save, not during an
    // ordinary pending one, which finishOnExit() flushes. Once m_closing is set the user has
    // decided or the exit is running.
    return !m_closing && NoteEditing::unsavedAfterFailure(*m_draft);
}

void NoteEditorScreen::updatePopGuard()
{
    if (!m_route)
        return;
    // The handler takes over the route's pop and sends it to tryLeave(); an empty one removes it
    // again. It holds a guarded pointer, as the route may outlive the page.
    if (blocksPop())
        m_route->setPopHandler([self = QPointer<NoteEditorScreen>(this)] {
            if (self)
                self->tryLeave();
        });
    else
        m_route->setPopHandler({});
}

void NoteEditorScreen::back()
{
    if (blocksPop())
        tryLeave();
    else
        closePage();
}

QCoro::Task<void> NoteEditorScreen::tryLeave()
{
    QPointer<NoteEditorScreen> self(this);
    // One more save is tried before asking: if it succeeds, blocksPop() turns false and the page
    // closes without a dialog.
    auto flushing = m_draft->flush();
    co_await std::move(flushing);
    if (!self)
        co_return;
    if (blocksPop()) {
        auto asking = NoteEditing::askToLeaveUnsaved(this, *m_draft,
            QStringLiteral("Your phone storage is full, so your latest changes to this note could not be saved. "
                           "If you leave now, they will be lost."));
        const bool leave = co_await std::move(asking);
        if (!self || !leave)
            co_return;
        // The user accepted the loss: the flag lifts the guard and makes finishOnExit() return
        // early, so the exit does not flush the draft again.
        m_closing = true;
        m_draft->stop();
    }
    closePage();
}

void NoteEditorScreen::closePage()
{
    Navigator *navigator = Navigator::of(this);
    Route *route = m_route ? m_route.data() : (navigator ? navigator->routeOf(this) : nullptr);
    // After the waits in tryLeave() the route may already be gone from the navigator; popping then
    // would take away another page.
    if (!navigator || !route || !navigator->routes().contains(route))
        return;
    // Cleared first, so the pop below is not handed back to tryLeave().
    route->setPopHandler({});
    // With another route on top, pop() would remove that one, so this route is taken out by
    // itself.
    if (navigator->topRoute() == route)
        navigator->pop();
    else
        navigator->removeRoute(route);
}

// Decides what happens to the content as the route ends. Trashed notes and empty drafts not yet
// stored are left without a save; a note with content is flushed; a stored note emptied by the
// user is flushed and then discarded.
void NoteEditorScreen::finishOnExit()
{
    if (m_closing || !m_note)
        return;
    m_closing = true;
    QPointer<Navigator> navigator = Navigator::of(this);
    if (readOnly()) {
        m_draft->stop();
        return;
    }
    const Note composed = compose();
    QString discardId;
    if (composed.isEmpty()) {
        if (!stored()) {
            m_draft->stop();
            return;
        }
        // The emptied note is saved first, then the store drops it for good.
        m_draft->changed();
        discardId = composed.id;
    }
    // The order matters: flush() is called while the controller still runs, and stop() follows
    // because the note is about to be discarded.
    auto flushing = m_draft->flush();
    if (!discardId.isEmpty())
        m_draft->stop();
    finishEditorExit(std::move(flushing), &m_notes, discardId, navigator);
}

void NoteEditorScreen::snack(const QString &text)
{
    NotesFeedback::showBar(navigatorFor(this), SnackBar{text, QColor(), 4000, {}});
}
