/*
 * Edits one note and keeps three copies of it in step: the fields on screen, m_note with m_items,
 * and the note in the store. User edits go through recordEdit to the draft controller, which calls
 * compose() to get the note to save. Store changes come back through checkSavedCopy, which either
 * gives the note up or schedules a reload, and then refresh() updates the surroundings. m_loading
 * keeps programmatic field changes from counting as edits, and m_leaving ends editing for good.
 * The destructor decides in finishOnDispose whether the note is saved, dropped or discarded.
 */
#include "desktop/notes/desktop_note_editor.h"

#include "debug_log.h"
#include "desktop/notes/desk_note_margins.h"
#include "desktop/notes/desk_notes_texts.h"
#include "desktop/notes/note_editor_footer.h"
#include "desktop/notes/note_title_field.h"
#include "services/notes/notes_service.h"
#include "state/notes/note_draft_controller.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/note_body_field.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/note_text_column.h"
#include "widgets/notes/note_text_stats.h"
#include "widgets/notes/notes_feedback.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Members are initialized in the order the header declares them, and several initializers use
// earlier ones: the text column needs the title, meta line and body, the stats need the body's
// document, and the footer needs the draft. Keep that order when adding members. The compose
// callback is only handed over here; it reads fields that are created after the controller.
DesktopNoteEditor::DesktopNoteEditor(NotesService &notes, const QString &noteId, const std::optional<Note> &draft,
    std::function<void()> onClose, std::function<void(QString)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_noteId(noteId)
    , m_onClose(std::move(onClose))
    , m_onOpen(std::move(onOpen))
    , m_draft(new NoteDraftController([this] { return compose(); }, notes, this))
    , m_stack(new QStackedWidget(this))
    , m_editing(new QWidget)
    , m_editingLayout(new QVBoxLayout(m_editing))
    , m_title(new NoteTitleField([this] { focusContent(); }))
    , m_meta(NoteEditing::plainLabel(QStringLiteral("desk-note-meta"), Fonts::text(13)))
    , m_body(new NoteBodyField(6))
    , m_textColumn(new NoteTextColumn(
          {m_title, m_meta}, m_body,
          [this] {
              if (!readOnly())
                  focusContent();
          },
          6))
    , m_bodyStats(new NoteTextStats(m_body->document()))
    , m_footer(new NoteEditorFooter(*m_draft))
{
    setObjectName(QStringLiteral("desk_note_editor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    auto *unavailable = NoteEditing::plainLabel(QStringLiteral("desk_note_unavailable"), Fonts::text(15));
    unavailable->setText(QStringLiteral("This note is no longer available."));
    unavailable->setAlignment(Qt::AlignCenter);
    // The order fixes the page numbers used below: 0 is the unavailable message, 1 the editing
    // page.
    m_stack->addWidget(unavailable);
    m_stack->addWidget(m_editing);

    m_title->setObjectName(QStringLiteral("desk-note-title"));
    m_title->setPlaceholderText(QStringLiteral("Title"));
    m_title->setFont(Fonts::text(24, 700));
    m_body->setObjectName(QStringLiteral("desk-note-body"));
    m_body->setPlaceholderText(QStringLiteral("Start writing…"));
    m_body->setFont(Fonts::text(15));
    m_meta->setWordWrap(true);
    // The title, the meta line and the body start their text at one left edge.
    const qreal inset = m_title->document()->documentMargin();
    m_body->document()->setDocumentMargin(inset);
    m_meta->setContentsMargins(qRound(inset), 0, 0, 0);

    m_editingLayout->setContentsMargins(0, 0, 0, 0);
    m_editingLayout->setSpacing(0);
    // The top bar is built first because the trash banner added next has no value before that.
    m_editingLayout->addWidget(buildTopBar());
    m_editingLayout->addWidget(m_trashBanner);
    m_editingLayout->addWidget(m_textColumn, 1);
    m_editingLayout->addWidget(m_footer);

    // Connected before the note is loaded, so apply() has to shield its own field changes with
    // m_loading.
    connect(m_title, &QPlainTextEdit::textChanged, this, &DesktopNoteEditor::onTitleChanged);
    connect(m_body, &QPlainTextEdit::textChanged, this, &DesktopNoteEditor::onBodyChanged);
    connect(m_draft, &NoteDraftController::stateChanged, this, &DesktopNoteEditor::refresh);
    // The saved copy is checked first: if the note was deleted, the stack switches to page 0 and
    // refresh() then returns at once.
    connect(&m_notes, &NotesService::changed, this, [this] {
        checkSavedCopy();
        refresh();
    });
    auto *save = new QShortcut(Desk::activator(), this);
    // The shortcut works while the focus is on the editor or on one of its children, so it does
    // not act for other panes of the window.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &DesktopNoteEditor::saveShortcut);

    // The store wins over the passed draft, which is used only when its id matches and the store
    // has no such note.
    std::optional<Note> note = m_notes.noteById(noteId);
    if (!note && draft && draft->id == noteId)
        note = draft;
    if (!note) {
        // m_note stays empty on this path, and the edit, save and refresh methods return early
        // because of it.
        m_stack->setCurrentIndex(0);
        return;
    }
    apply(*note);
    buildContent();
    // Has to precede refresh(), which does nothing while page 0 is showing.
    m_stack->setCurrentIndex(1);
    refresh();
    // Only a note that is not stored yet gets the title focused. The zero timer delays this until
    // control is back in the event loop, after the constructor has finished.
    if (!m_wasSaved && !note->trashedAt) {
        QPointer<DesktopNoteEditor> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->focusTitle();
        });
    }
}

DesktopNoteEditor::~DesktopNoteEditor()
{
    // The last save announces itself while the fields are still here but the editor is ending.
    disconnect(&m_notes, nullptr, this, nullptr);
    disconnect(m_draft, nullptr, this, nullptr);
    finishOnDispose();
}

void DesktopNoteEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void DesktopNoteEditor::placeContent()
{
    // The text column widens its own right margin on a wide pane; the checklist's follow the same rule.
    m_textColumn->setTextMargins(DeskNoteMargins::left(width()), 12, 36, 720);
    if (m_checklist)
        m_checklist->setSidePadding(DeskNoteMargins::left(width()), DeskNoteMargins::right(width()));
}

void DesktopNoteEditor::apply(const Note &note)
{
    // Setting the fields emits textChanged; without this flag a load would be recorded as a user
    // edit.
    m_loading = true;
    m_note = note;
    m_wasSaved = m_notes.noteById(note.id).has_value();
    m_items = NoteEditing::itemsToEdit(note);
    m_lastTitle = note.title;
    // A checklist leaves the body field empty, so text from an earlier kind cannot linger there.
    const QString body = note.kind == NoteKind::text ? note.body : QString();
    // A field that already holds the text is not touched, so its caret stays where it is.
    if (m_title->text() != m_lastTitle)
        m_title->setText(m_lastTitle);
    if (NoteEditing::fieldText(m_body) != body)
        NoteEditing::setFieldText(m_body, body);
    m_loading = false;
}

void DesktopNoteEditor::buildContent()
{
    const bool checklist = m_note && m_note->kind == NoteKind::checklist;
    // The title and meta line are single widgets shared by both layouts, so they are taken back
    // from an old checklist before a new header can claim them.
    NoteEditing::dropChecklist(m_checklist, m_textColumn->content(), {m_title, m_meta});
    m_textColumn->setVisible(!checklist);
    if (!checklist)
        return;
    QWidget *header = NoteEditing::checklistHeader({m_title, m_meta}, QMargins(0, 12, 0, 6), 6);
    m_checklist = new ChecklistEditor(
        m_items,
        [this](const QList<ChecklistItem> &items) {
            // m_items must be current before recordEdit(), because compose() reads the rows from
            // it and not from the widget.
            m_items = items;
            recordEdit();
        },
        header, readOnly());
    // The margins depend on the editor's width, and a checklist created now has missed the earlier
    // resize events.
    placeContent();
    m_editingLayout->insertWidget(m_editingLayout->indexOf(m_footer), m_checklist, 1);
}

void DesktopNoteEditor::rebuildContent()
{
    buildContent();
    refresh();
}

Note DesktopNoteEditor::compose() const
{
    Note note = m_note.value_or(Note{});
    // Fields that are not typed here come from the store, so saving text does not undo a change
    // made elsewhere. If the note is pinned while its text has unsaved edits, the composed note is
    // pinned too. The kind is not copied: it stays that of m_note.
    if (const std::optional<Note> stored = m_notes.noteById(note.id)) {
        note.folderId = stored->folderId;
        note.pinned = stored->pinned;
        note.colorKey = stored->colorKey;
        note.archived = stored->archived;
        note.trashedAt = stored->trashedAt;
        note.trashedWithFolderId = stored->trashedWithFolderId;
        note.session = stored->session;
        note.origin = stored->origin;
        note.sourceApp = stored->sourceApp;
        note.createdAt = stored->createdAt;
        note.updatedAt = stored->updatedAt;
    }
    NoteEditing::takeFields(note, m_title->text(), NoteEditing::fieldText(m_body), m_items);
    return note;
}

void DesktopNoteEditor::onTitleChanged()
{
    // QPlainTextEdit also emits textChanged for formatting changes, so the text is compared before
    // it counts as an edit.
    if (m_loading || m_title->text() == m_lastTitle)
        return;
    m_lastTitle = m_title->text();
    recordEdit();
}

void DesktopNoteEditor::onBodyChanged()
{
    if (m_loading)
        return;
    // The cut comes first, so the draft is told about a body already within the limit.
    NoteEditing::cutBodyOverLimit(m_body, *m_bodyStats);
    recordEdit();
}

void DesktopNoteEditor::recordEdit()
{
    if (m_leaving || !m_note)
        return;
    // A note in the trash is never marked as changed, yet the display is still refreshed.
    if (!readOnly())
        m_draft->changed();
    refresh();
}

void DesktopNoteEditor::focusContent()
{
    if (m_note)
        NoteEditing::focusContent(m_note->kind, m_body, m_checklist);
}

void DesktopNoteEditor::focusTitle()
{
    m_title->setFocus(Qt::OtherFocusReason);
}

void DesktopNoteEditor::saveShortcut()
{
    if (m_leaving || readOnly() || !m_note)
        return;
    // Marks the note as changed even if nothing was typed since the last save, then saves without
    // waiting for the controller's own timing.
    m_draft->changed();
    m_draft->flush();
}

QCoro::Task<void> DesktopNoteEditor::flushNow()
{
    auto flushing = m_draft->flush();
    co_await std::move(flushing);
}

bool DesktopNoteEditor::blocksLeaving() const
{
    return !m_leaving && NoteEditing::unsavedAfterFailure(*m_draft);
}

// Goes from cheap to intrusive: leave at once if no failed save is pending, otherwise save again,
// and ask only if that fails too. The editor can be destroyed during either wait, so self is
// tested after each one. Vanishing during the save counts as free to leave, vanishing during the
// question as not.
QCoro::Task<bool> DesktopNoteEditor::confirmLeave()
{
    if (!blocksLeaving())
        co_return true;
    QPointer<DesktopNoteEditor> self(this);
    auto flushing = m_draft->flush();
    co_await std::move(flushing);
    if (!self || !self->blocksLeaving())
        co_return true;
    auto asking = NoteEditing::askToLeaveUnsaved(this, *m_draft,
        QStringLiteral("This computer is out of space, so your latest changes to this note could not be saved. If "
                       "you leave now, they will be lost."));
    const bool leaveAnyway = co_await std::move(asking);
    if (!self || !leaveAnyway)
        co_return false;
    // Accepting the loss stops the draft, so later disposal does not try to save the same text
    // again.
    self->leave();
    co_return true;
}

void DesktopNoteEditor::leave()
{
    // Never reset. It silences recordEdit, saveShortcut and checkSavedCopy, and makes
    // blocksLeaving() false.
    m_leaving = true;
    m_draft->stop();
}

std::optional<Note> DesktopNoteEditor::meta() const
{
    if (!m_note)
        return std::nullopt;
    // Prefers the stored note, so flags changed elsewhere show at once; m_note serves only while
    // the note is not stored.
    return m_notes.noteById(m_note->id).value_or(*m_note);
}

bool DesktopNoteEditor::readOnly() const
{
    // Worked out on each call instead of being kept, so trashing or restoring the note takes
    // effect with the next refresh().
    const std::optional<Note> shown = meta();
    return shown && shown->trashedAt.has_value();
}

bool DesktopNoteEditor::gone() const
{
    // m_wasSaved separates a deleted note from a new one that has never reached the store.
    return m_wasSaved && m_note && !m_notes.noteById(m_note->id);
}

// Compares only what the user writes: title, kind, and either the body or the filled rows in
// order. Rows "Milk" and "" equal the single row "Milk", so an empty row open in the editor does
// not cause a reload.
bool DesktopNoteEditor::sameText(const Note &a, const Note &b)
{
    if (a.title != b.title || a.kind != b.kind)
        return false;
    if (a.kind == NoteKind::text)
        return a.body == b.body;
    const auto filled = [](const Note &note) {
        QList<ChecklistItem> items;
        for (const ChecklistItem &item : note.items) {
            if (!item.text.trimmed().isEmpty())
                items.append(item);
        }
        return items;
    };
    const QList<ChecklistItem> left = filled(a);
    const QList<ChecklistItem> right = filled(b);
    if (left.size() != right.size())
        return false;
    for (qsizetype index = 0; index < left.size(); ++index) {
        if (left[index].text != right[index].text || left[index].checked != right[index].checked)
            return false;
    }
    return true;
}

void DesktopNoteEditor::checkSavedCopy()
{
    if (!m_note || m_leaving)
        return;
    const std::optional<Note> stored = m_notes.noteById(m_note->id);
    if (!stored) {
        // A new note is also absent from the store, but it stays open and editable.
        if (m_wasSaved) {
            leave();
            m_stack->setCurrentIndex(0);
        }
        return;
    }
    // From here on, a missing stored copy means that the note was deleted.
    m_wasSaved = true;
    // Text typed here takes precedence: nothing is reloaded while edits are unsaved or a save is
    // running. m_reloadPending folds several store changes in a row into one reload.
    if (m_reloadPending || m_draft->dirty() || m_draft->savesInFlight() > 0 || sameText(*stored, compose()))
        return;
    m_reloadPending = true;
    QPointer<DesktopNoteEditor> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->reloadStoredCopy();
    });
}

void DesktopNoteEditor::reloadStoredCopy()
{
    // Cleared before the early returns; otherwise one skipped reload would block later ones.
    m_reloadPending = false;
    // The conditions are tested again because typing or a new save may have started since the
    // timer was set.
    if (m_leaving || m_draft->dirty() || m_draft->savesInFlight() > 0 || !m_note)
        return;
    const std::optional<Note> stored = m_notes.noteById(m_note->id);
    if (!stored || sameText(*stored, compose()))
        return;
    // Read before apply(), which overwrites m_note with the stored copy.
    const bool kindChanged = stored->kind != m_note->kind;
    apply(*stored);
    // A checklist is rebuilt even when its kind is unchanged, because its editor receives the rows
    // at construction. A text body was already updated by apply().
    if (kindChanged || stored->kind == NoteKind::checklist)
        buildContent();
    refresh();
}

void DesktopNoteEditor::refresh()
{
    if (!m_note || m_stack->currentIndex() == 0)
        return;
    // The counts come from the body's stats: a keystroke reads no whole text.
    const bool text = m_note->kind == NoteKind::text;
    const bool stored = m_notes.noteById(m_note->id).has_value();
    // A title of 3 words and a body of 120 give 123. A checklist has no running stats, so its
    // words are counted on a composed note.
    const int words = text ? Note::countWords(m_title->text()) + m_bodyStats->words() : compose().wordCount();
    m_footer->refresh(stored, text ? m_bodyStats->characters() : 0, words, text);
    refreshMeta();
    refreshTopBar();
    const bool locked = readOnly();
    m_title->setReadOnly(locked);
    m_body->setReadOnly(locked);
    if (m_checklist)
        m_checklist->setReadOnly(locked);
}

// Needs m_note to be set, which refresh() checks. Joins the edit time, the session and the origin,
// for example "Edited yesterday · written during Algebra (50 min) · Parked thought". With a
// session present, a reflection adds no part of its own.
void DesktopNoteEditor::refreshMeta()
{
    const std::optional<Note> stored = m_notes.noteById(m_note->id);
    QStringList parts;
    parts.append(stored ? DeskNotesTexts::editedLabel(stored->updatedAt) : QStringLiteral("New note"));
    const Note shown = stored.value_or(*m_note);
    const bool parked = shown.origin == NoteOrigin::distraction || shown.origin == NoteOrigin::sessionCapture;
    if (shown.session) {
        const QString topic = shown.session->topic.value_or(QString()).trimmed();
        if (topic.isEmpty())
            parts.append(DeskNotesTexts::sessionLinkLabel(*shown.session));
        else if (shown.session->durationMinutes < 1)
            parts.append(QStringLiteral("written during ") + topic);
        else
            parts.append(QStringLiteral("written during %1 (%2 min)").arg(topic).arg(shown.session->durationMinutes));
        if (parked)
            parts.append(QStringLiteral("Parked thought"));
    } else if (parked) {
        parts.append(QStringLiteral("Parked thought"));
    } else if (shown.origin == NoteOrigin::reflection) {
        parts.append(QStringLiteral("Session reflection"));
    }
    m_meta->setText(parts.join(QStringLiteral(" · ")));
}

// Runs once from the destructor, after the signals are disconnected. A deleted note is not saved
// again, an empty note that was never stored is dropped, an empty stored note is discarded, and
// other notes go straight to dispose() without a stop.
void DesktopNoteEditor::finishOnDispose()
{
    if (m_leaving || !m_note) {
        m_draft->dispose();
        return;
    }
    m_leaving = true;
    if (gone()) {
        m_draft->stop();
    } else if (!readOnly() && compose().isEmpty()) {
        if (!m_notes.noteById(m_note->id)) {
            m_draft->stop();
        } else {
            // The user cleared a stored note: write the empty note, then let the store drop it.
            m_draft->changed();
            // A QCoro task starts running when it is called, so the save is under way before
            // stop() ends further ones.
            auto flushing = m_draft->flush();
            m_draft->stop();
            // This work outlives the editor, so the lambda captures nothing and takes what it
            // needs as parameters, which are kept in the coroutine's own frame. The service must
            // outlive it; the host may vanish, hence the QPointer.
            [](QCoro::Task<void> flushing, NotesService *notes, QString id,
                QPointer<QWidget> host) -> QCoro::Task<void> {
                co_await std::move(flushing);
                try {
                    auto discarding = notes->discardIfEmpty(id);
                    co_await std::move(discarding);
                    // The message appears only if the note has really left the store;
                    // discardIfEmpty may have kept it.
                    if (!notes->noteById(id))
                        NotesFeedback::show(host, QStringLiteral("Empty note discarded"));
                } catch (const std::exception &error) {
                    debugLog(QStringLiteral("[DesktopNoteEditor] discard failed: ") + QString::fromUtf8(error.what()));
                }
            }(std::move(flushing), &m_notes, m_note->id, parentWidget());
        }
    }
    m_draft->dispose();
}
