/*
 * Takes a short note in a bottom sheet and stores it, drops it or passes it to the full editor.
 * The static show() pushes the sheet and awaits its route. The sheet's actions end in finish(),
 * which closes the route with or without a Result, and show() then returns the saved note or opens
 * the editor. m_saving marks a save under way and m_finished a closed sheet. The coroutines wait
 * on the store or the user, so after each wait they check that the sheet still exists.
 */
#include "screens/notes/quick_note_sheet.h"

#include "desktop/notes/note_title_field.h"
#include "navigation/navigator.h"
#include "screens/notes/note_editor_screen.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_service.h"
#include "state/notes/notes_ready_wait.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/notes_confirm_dialog.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/session_link_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The resting border is transparent but as wide as the focus border, so a field keeps its size
// when it gains focus.
QString quickNoteFieldStyle(const QString &type)
{
    const bool dark = AppColors::isDark();
    return QStringLiteral("%1 { background: %2; color: %3; border: 1.5px solid transparent; border-radius: 12px; "
                          "padding: 8px 10px; } %1:focus { border-color: #0066FF; }")
        .arg(type, dark ? QStringLiteral("#1E293B") : QStringLiteral("#F1F5F9"),
            dark ? QStringLiteral("white") : QStringLiteral("#0F172A"));
}

// Cuts only the end: "  a \n" becomes "  a", where QString::trimmed() would also take the
// indentation of the first line.
QString trimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QuickNoteSheet::QuickNoteSheet(NotesService &notes, QuickNoteOptions options, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_options(std::move(options))
    , m_title(new QLineEdit)
    , m_body(new QPlainTextEdit)
    , m_message(new QLabel)
    , m_openEditor(new QPushButton(QStringLiteral("Open full editor")))
    , m_save(new QPushButton(QStringLiteral("Save")))
{
    setObjectName(QStringLiteral("quick_note_sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *icon = new QLabel(QString(QChar(MaterialIcons::stickyNote)));
    icon->setFont(Fonts::icons(22));
    icon->setStyleSheet(QStringLiteral("color: #0066FF;"));
    header->addWidget(icon);
    auto *heading = new QLabel;
    heading->setObjectName(QStringLiteral("quick-note-heading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(Fonts::text(18, 700));
    heading->setText(heading->fontMetrics().elidedText(QuickNoteSheet::heading(m_options.origin), Qt::ElideRight, 600));
    // With the Ignored policy the layout does not use the label's text width, so a long heading
    // cannot widen the sheet.
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(heading, 1);
    auto *closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("quick-note-close"));
    closeButton->setAutoRaise(true);
    closeButton->setFont(Fonts::icons(22));
    closeButton->setText(QString(QChar(MaterialIcons::close)));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    connect(closeButton, &QToolButton::clicked, this, [this] { close(); });
    header->addWidget(closeButton);
    column->addLayout(header);

    if (m_options.session)
        column->addWidget(new SessionLinkChip(*m_options.session), 0, Qt::AlignLeft);
    m_title->setObjectName(QStringLiteral("quick-note-title"));
    m_title->setPlaceholderText(QStringLiteral("Title"));
    m_title->setMaxLength(NoteTitleField::maxLength);
    m_title->setFont(Fonts::text(16, 600));
    m_title->setText(m_options.title.value_or(QString()));
    connect(m_title, &QLineEdit::returnPressed, this, [this] { m_body->setFocus(Qt::OtherFocusReason); });
    column->addWidget(m_title);
    m_body->setObjectName(QStringLiteral("quick-note-body"));
    m_body->setPlaceholderText(m_options.hint);
    m_body->setFont(Fonts::text(15));
    NoteEditing::breakLinesPlainly(m_body);
    const int line = m_body->fontMetrics().lineSpacing();
    // Between three and eight lines plus 20 pixels: with a line spacing of 20 the field is 80 to
    // 180 high, and longer text scrolls.
    m_body->setMinimumHeight(3 * line + 20);
    m_body->setMaximumHeight(8 * line + 20);
    column->addWidget(m_body);
    m_message->setObjectName(QStringLiteral("quick-note-message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(Fonts::text(13, 500));
    m_message->setStyleSheet(QStringLiteral("color: #EF4444;"));
    m_message->hide();
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    m_openEditor->setObjectName(QStringLiteral("quick-note-open-editor"));
    m_openEditor->setFlat(true);
    m_openEditor->setStyleSheet(QStringLiteral("QPushButton { color: #0066FF; border: none; padding: 8px 4px; } "
                                               "QPushButton:disabled { color: rgba(0, 102, 255, 0.4); }"));
    m_openEditor->setFont(Fonts::text(14, 600));
    m_openEditor->setCursor(Qt::PointingHandCursor);
    connect(m_openEditor, &QPushButton::clicked, this, [this] { openFullEditor(); });
    buttons->addWidget(m_openEditor);
    buttons->addStretch(1);
    m_save->setObjectName(QStringLiteral("quick-note-save"));
    m_save->setFont(Fonts::text(14, 700));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: #0066FF; color: white; border: none; "
                                         "border-radius: 12px; padding: 9px 20px; } QPushButton:disabled { "
                                         "background: rgba(0, 102, 255, 0.35); }"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // Qt has separate key codes for Return and the keypad's Enter, so each needs its own shortcut.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        // Works while the focus is in the sheet or one of its fields, and not from elsewhere in
        // the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { save(); });
    }
    connect(m_title, &QLineEdit::textChanged, this, &QuickNoteSheet::refresh);
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] {
        // The limit is applied first, so refresh() judges the text that stays.
        NoteEditing::keepBodyWithinLimit(m_body);
        refresh();
    });
    // Focus given to the sheet lands in the body; show() relies on this when it calls setFocus()
    // on the sheet.
    setFocusProxy(m_body);
    applyColors();
    // The style sheets hold fixed colours, so a theme change has to build them anew.
    connect(&AppColors::instance(), &AppColors::changed, this, &QuickNoteSheet::applyColors);
    refresh();
    // Looks at once whether the store becomes ready, so that the user can be warned before
    // pressing Save.
    if (m_notes.status() != NotesStatus::ready)
        checkReady();
}

void QuickNoteSheet::applyColors()
{
    m_title->setStyleSheet(quickNoteFieldStyle(QStringLiteral("QLineEdit")));
    m_body->setStyleSheet(quickNoteFieldStyle(QStringLiteral("QPlainTextEdit")));
    update();
}

QString QuickNoteSheet::heading(NoteOrigin origin)
{
    switch (origin) {
    case NoteOrigin::sessionCapture:
        return QStringLiteral("Capture a thought");
    case NoteOrigin::distraction:
        return QStringLiteral("Write it down instead");
    case NoteOrigin::reflection:
        return QStringLiteral("Reflect on this session");
    default:
        return QStringLiteral("Quick note");
    }
}

// Any body text counts, but a title counts only when it differs from the preset one. With the
// preset "Reading" and an empty body, "Reading" and an emptied title are no content, while
// "Reading 2" is. An untouched sheet can therefore close without a question.
bool QuickNoteSheet::hasContent() const
{
    if (!m_body->toPlainText().trimmed().isEmpty())
        return true;
    const QString title = m_title->text().trimmed();
    return !title.isEmpty() && title != m_options.title.value_or(QString()).trimmed();
}

// Brings the buttons and the message in line with the state. Call it after changing m_saving,
// m_error or m_unavailable, as none of them updates the widgets itself.
void QuickNoteSheet::refresh()
{
    m_save->setEnabled(hasContent() && !m_saving);
    m_save->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Save"));
    m_openEditor->setEnabled(!m_saving);
    showMessage();
}

void QuickNoteSheet::showMessage()
{
    // An unavailable store hides a save error. The error itself is kept until the next save()
    // resets it.
    const QString text = m_unavailable
        ? QStringLiteral("Notes are not available right now. Keep this sheet open and try again in a moment.")
        : m_error.value_or(QString());
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

Note QuickNoteSheet::compose()
{
    // The draft is made once and kept, so repeated tries carry the same id and do not become
    // separate notes. The fields are read afresh into a copy on each call. Both callers wait for
    // the store to be ready first.
    if (!m_draftNote) {
        m_draftNote = m_notes.newDraft(
            {.origin = m_options.origin, .session = m_options.session, .sourceApp = m_options.sourceApp});
    }
    Note note = *m_draftNote;
    note.title = m_title->text().trimmed();
    note.body = trimmedEnd(NoteEditing::fieldText(m_body));
    return note;
}

QCoro::Task<void> QuickNoteSheet::checkReady()
{
    QPointer<QuickNoteSheet> self(this);
    auto waiting = waitForNotesReady(m_notes, readyWaitMs);
    const bool ready = co_await std::move(waiting);
    // Both tests are needed: the sheet may be destroyed, or be finished while its object still
    // exists.
    if (!self || m_finished)
        co_return;
    m_unavailable = !ready;
    refresh();
}

QCoro::Task<void> QuickNoteSheet::save()
{
    if (m_saving || m_finished)
        co_return;
    // The keyboard shortcut gets here even while the Save button is disabled. On a sheet with
    // nothing written it just closes it.
    if (!hasContent()) {
        finish(std::nullopt);
        co_return;
    }
    QPointer<QuickNoteSheet> self(this);
    // Set before the first wait, so a second press during it returns at once.
    m_saving = true;
    m_error.reset();
    refresh();
    auto waiting = waitForNotesReady(m_notes, readyWaitMs);
    const bool ready = co_await std::move(waiting);
    if (!self || m_finished)
        co_return;
    // The sheet stays open with its text, and clearing m_saving lets the user try again.
    if (!ready) {
        m_saving = false;
        m_unavailable = true;
        refresh();
        co_return;
    }
    m_unavailable = false;
    // Composed after the wait, so it includes what was typed in the meantime; the fields stay
    // editable.
    const Note note = compose();
    std::exception_ptr failure;
    try {
        auto saving = m_notes.saveNote(note);
        co_await std::move(saving);
    } catch (...) {
        // Kept for later, because the sheet must be checked first and the kind of failure then
        // picks the message.
        failure = std::current_exception();
    }
    if (!self || m_finished)
        co_return;
    // A save that did not throw still counts only if the store can return the note. The stored
    // copy is what goes back to the caller; if it is missing, the sheet stays open with an error.
    const std::optional<Note> stored = failure ? std::nullopt : m_notes.noteById(note.id);
    if (stored) {
        finish(Result{.saved = stored});
        co_return;
    }
    m_saving = false;
    if (failure && NotesFileSystem::isStorageFull(failure))
        m_error = QStringLiteral("Not saved: phone storage is full. Free up some space and try again.");
    else if (NoteEditing::isTooLong(failure))
        m_error = QStringLiteral("This note is too long to save.");
    else
        m_error = QStringLiteral("Could not save this note. Try again.");
    refresh();
}

QCoro::Task<void> QuickNoteSheet::openFullEditor()
{
    if (m_saving || m_finished)
        co_return;
    QPointer<QuickNoteSheet> self(this);
    auto waiting = waitForNotesReady(m_notes, readyWaitMs);
    const bool ready = co_await std::move(waiting);
    if (!self || m_finished)
        co_return;
    if (!ready) {
        m_unavailable = true;
        refresh();
        co_return;
    }
    const Note note = compose();
    // With nothing written the editor starts from the unsaved draft, so no empty note is stored.
    // The draft still carries the preset title, origin and session.
    if (!hasContent()) {
        finish(Result{.editorDraft = note});
        co_return;
    }
    m_saving = true;
    refresh();
    bool saved = false;
    try {
        auto saving = m_notes.saveNote(note);
        co_await std::move(saving);
        saved = true;
    } catch (...) {
        // The editor keeps trying to save the draft.
    }
    if (!self || m_finished)
        co_return;
    // The editor opens either way: on the stored note if the save went through, otherwise on the
    // composed draft, so the text is not lost with the sheet.
    if (saved && m_notes.noteById(note.id))
        finish(Result{.editorNoteId = note.id});
    else
        finish(Result{.editorDraft = note});
}

QCoro::Task<void> QuickNoteSheet::close()
{
    if (m_finished)
        co_return;
    if (!hasContent()) {
        finish(std::nullopt);
        co_return;
    }
    QPointer<QuickNoteSheet> self(this);
    auto asking = NotesConfirmDialog::show(this, QStringLiteral("Discard this note?"),
        QStringLiteral("What you wrote will not be saved."), QStringLiteral("Discard"), QStringLiteral("Keep writing"));
    const bool discard = co_await std::move(asking);
    // A save may have closed the sheet while the question was up; finish() then ignores this
    // second call.
    if (self && discard)
        finish(std::nullopt);
}

// Runs from the pop handler that show() sets. It closes without asking when nothing would be lost
// or a save is under way, and otherwise leaves the question to close().
void QuickNoteSheet::onBack()
{
    if (!hasContent() || m_saving)
        finish(std::nullopt);
    else
        close();
}

void QuickNoteSheet::finish(std::optional<Result> result)
{
    if (m_finished)
        return;
    Navigator *navigator = Navigator::of(this);
    Route *route = navigator ? navigator->routeOf(this) : nullptr;
    // Returns before m_finished is set, so a sheet that has no route stays usable.
    if (!route)
        return;
    m_finished = true;
    // pop() takes the top route, which may be the discard question. A sheet lying below another
    // route therefore removes its own.
    if (navigator->topRoute() != route)
        navigator->removeRoute(route);
    else if (result)
        navigator->pop(std::move(*result));
    else
        navigator->pop();
}

void QuickNoteSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // The shape reaches 24 pixels below the widget, which cuts off its lower corners, so only the
    // top ones look round.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
}

QCoro::Task<std::optional<Note>> QuickNoteSheet::show(QWidget *context, NotesService &notes, QuickNoteOptions options)
{
    QPointer<Navigator> navigator = NoteEditorScreen::navigatorFor(context);
    if (!navigator)
        co_return std::nullopt;
    // The service may be destroyed while the sheet or the editor is open, so it is checked after
    // each wait before it is used again.
    QPointer<NotesService> service(&notes);
    auto *sheet = new QuickNoteSheet(notes, std::move(options));
    // Not dragged away; the back action, Escape and a tap outside ask first once there is content.
    Route *route = navigator->pushRoute(RouteKind::bottomSheet, sheet, RouteOptions{.dismissible = false});
    // The handler holds a QPointer, so it does nothing if the route outlives the sheet.
    route->setPopHandler([sheet = QPointer<QuickNoteSheet>(sheet)] {
        if (sheet)
            sheet->onBack();
    });
    sheet->setFocus(Qt::OtherFocusReason);
    Completion::Awaiter awaiter{route->completion()};
    const std::optional<Result> result = completionValue<Result>(co_await awaiter);
    // There is no result when the sheet was closed with nothing to keep.
    if (!result || !service)
        co_return std::nullopt;
    if (result->saved)
        co_return result->saved;
    if (!navigator)
        co_return std::nullopt;
    auto editing = NoteEditorScreen::open(navigator, notes, result->editorNoteId, result->editorDraft);
    co_await std::move(editing);
    if (!service)
        co_return std::nullopt;
    // The id comes from the stored note or from the draft, whichever the editor was opened with.
    const QString id = result->editorNoteId.value_or(result->editorDraft ? result->editorDraft->id : QString());
    const std::optional<Note> note = service->noteById(id);
    // The store decides what is returned: a draft that was never saved, or a note trashed in the
    // editor, gives nothing. Otherwise the caller gets the note as it stands after editing.
    if (!note || note->trashedAt)
        co_return std::nullopt;
    co_return note;
}
