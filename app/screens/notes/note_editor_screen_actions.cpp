/*
 * Builds the editor's app bar and trash banner and carries out what their buttons ask for. Changes
 * to pin, folder and colour, and unarchiving, copy the current note, alter the copy and pass it to
 * metaChanged, which shows it and has the draft controller save it. Converting rewrites the note's
 * kind and content in place, while archiving and trashing go through leaveWith, which closes the
 * page. The sheets, the menu and the store calls are awaited, so the screen may be destroyed
 * meanwhile; a QPointer taken beforehand tells the code after the await whether its members may
 * still be touched. Once m_closing is set, metaChanged no longer saves, and convert and leaveWith
 * do nothing.
 */
#include "screens/notes/note_editor_screen.h"

#include "data/vault_note_colors.h"
#include "desktop/notes/note_title_field.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "services/notes/notes_service.h"
#include "services/notes/vault_platform.h"
#include "state/notes/note_draft_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/folder_picker_sheet.h"
#include "widgets/notes/note_color_sheet.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/note_editor_actions.h"
#include "widgets/notes/note_folder_chip.h"
#include "widgets/notes/notes_feedback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Keeps the two sizes in one place, so that the back, pin and more buttons stay alike.
QToolButton *appBarButton(char16_t icon, const QString &key, const QString &tip)
{
    return NoteEditing::iconButton(icon, key, tip, 22, 40);
}

} // namespace

QWidget *NoteEditorScreen::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("note_editor_app_bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);
    auto *backButton
        = appBarButton(MaterialIcons::arrowBack, QStringLiteral("note_editor_back"), QStringLiteral("Back"));
    connect(backButton, &QToolButton::clicked, this, &NoteEditorScreen::back);
    row->addWidget(backButton);
    m_folderChip = new NoteFolderChip(Fonts::text(14, 600), 18);
    m_folderChip->setObjectName(QStringLiteral("note_editor_folder"));
    m_folderChip->setToolTip(QStringLiteral("Move to folder"));
    // The lambda drops the returned task. The coroutine still runs on to its end by itself, so
    // pickFolder has to handle its own outcome and the loss of the screen.
    connect(m_folderChip, &NoteFolderChip::clicked, this, [this] { pickFolder(); });
    // The chip gives up room before the buttons do: it shortens its label.
    row->addWidget(m_folderChip);
    // The stretch takes the spare width: back and the chip stay on the left, pin and more on the
    // right.
    row->addStretch(1);
    m_pin = appBarButton(0xf10d, QStringLiteral("note_editor_pin"), QStringLiteral("Pin")); // push_pin
    connect(m_pin, &QToolButton::clicked, this, &NoteEditorScreen::togglePin);
    row->addWidget(m_pin);
    m_more = appBarButton(0xe5d4, QStringLiteral("note_editor_more"), QStringLiteral("More options")); // more_vert
    connect(m_more, &QToolButton::clicked, this, [this] { openMenu(); });
    row->addWidget(m_more);
    return bar;
}

// Keeps the banner in m_trashBanner for refreshAppBar and hands it back without a parent, so the
// caller has to place it in a layout.
QWidget *NoteEditorScreen::buildTrashBanner()
{
    m_trashBanner = new QWidget;
    m_trashBanner->setObjectName(QStringLiteral("note_editor_trash_banner"));
    auto *row = new QHBoxLayout(m_trashBanner);
    row->setContentsMargins(20, 6, 16, 6);
    auto *icon = new QLabel(QString(QChar(0xe872))); // delete
    icon->setFont(Fonts::icons(20));
    icon->setStyleSheet(QStringLiteral("color: #EF4444;"));
    row->addWidget(icon);
    auto *text = new QLabel(QStringLiteral("This note is in the trash. Restore it to edit."));
    text->setObjectName(QStringLiteral("note_editor_trash_text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(Fonts::text(13, 500));
    row->addWidget(text, 1);
    auto *restore = new QPushButton(QStringLiteral("Restore"));
    restore->setObjectName(QStringLiteral("note_editor_restore"));
    restore->setFlat(true);
    restore->setFont(Fonts::text(14, 700));
    restore->setCursor(Qt::PointingHandCursor);
    connect(restore, &QPushButton::clicked, this, [this] { restoreFromTrash(); });
    row->addWidget(restore);
    // Starts hidden; refreshAppBar shows it once a read-only note is loaded.
    m_trashBanner->hide();
    return m_trashBanner;
}

// Switches between two states: a read-only note shows the banner alone, any other shows the chip,
// pin and more buttons. Does nothing before a note is loaded or before buildAppBar has run. The
// banner is used without a null check, so buildTrashBanner must have run too by the time both
// exist.
void NoteEditorScreen::refreshAppBar()
{
    if (!m_note || !m_folderChip)
        return;
    const bool trashed = readOnly();
    m_folderChip->setVisible(!trashed);
    m_pin->setVisible(!trashed);
    m_more->setVisible(!trashed);
    m_trashBanner->setVisible(trashed);
    // The hidden controls keep their old label and tip here; the next call for an editable note
    // brings them up to date.
    if (trashed)
        return;
    m_folderChip->setPath(m_notes.folderPath(m_note->folderId),
        [](const NoteFolder &folder) { return QColor::fromRgba(NoteColors::of(folder.colorKey).accent); });
    // Read after setPath, since the label comes from the path just given.
    m_folderChip->setAccessibleName(m_folderChip->label());
    // The tip names what a click will do, not the present state: a pinned note shows "Unpin" on a
    // blue pin, an unpinned one "Pin" on a grey pin.
    const QString pinTip = m_note->pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin");
    m_pin->setToolTip(pinTip);
    m_pin->setAccessibleName(pinTip);
    // The colour is written into the style sheet as fixed text, so a change of theme reaches the
    // pin only when this runs again.
    m_pin->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; }")
            .arg(m_note->pinned ? QStringLiteral("#0066FF") : AppColors::pick(0xFF94A3B8, 0xFF64748B).name()));
}

// The common end of every change to the note's properties. The note is replaced before the refresh
// so that the screen shows the new values, and the draft is flushed at once rather than left to
// wait as typing may be. While the page is closing the new values are shown but not saved.
void NoteEditorScreen::metaChanged(const Note &note)
{
    m_note = note;
    refresh();
    if (m_closing)
        return;
    m_draft->changed();
    m_draft->flush();
}

void NoteEditorScreen::togglePin()
{
    if (!m_note || readOnly())
        return;
    Note note = *m_note;
    NoteEditorActions::setPinned(note, !note.pinned);
    metaChanged(note);
}

// Three results of the sheet leave the note alone: the screen is gone, no choice was made, or the
// chosen folder is the one the note is already in. The last case avoids a save that would change
// nothing.
QCoro::Task<void> NoteEditorScreen::pickFolder()
{
    if (!m_note || readOnly())
        co_return;
    QPointer<NoteEditorScreen> self(this);
    auto picking = FolderPickerSheet::show(this, m_notes, m_note->folderId);
    const std::optional<FolderChoice> choice = co_await std::move(picking);
    if (!self || !choice || !m_note || choice->folderId == m_note->folderId)
        co_return;
    // Copied after the await, not before it, so that changes made to the note while the sheet was
    // open are kept.
    Note note = *m_note;
    note.folderId = choice->folderId;
    metaChanged(note);
}

QCoro::Task<void> NoteEditorScreen::pickColor()
{
    if (!m_note || readOnly())
        co_return;
    QPointer<NoteEditorScreen> self(this);
    auto picking = NoteColorSheet::show(this, m_note->colorKey);
    const std::optional<QString> key = co_await std::move(picking);
    if (!self || !key || !m_note)
        co_return;
    Note note = *m_note;
    // The key is normalized before it is stored, so the note holds it in the form NoteColors works
    // with.
    note.colorKey = NoteColors::normalize(*key);
    metaChanged(note);
}

// Shows the menu under the more button and starts the chosen action. Closing the menu without a
// choice ends here. The actions are started but not awaited, so this coroutine finishes while a
// sheet or a move may still be going on.
QCoro::Task<void> NoteEditorScreen::openMenu()
{
    if (!m_note || readOnly())
        co_return;
    QPointer<NoteEditorScreen> self(this);
    const bool checklist = m_note->kind == NoteKind::checklist;
    QList<MenuItem> items{
        {NoteMenuAction::color, QStringLiteral("Colour"), char16_t(0xe40a), true, false, false,
            QStringLiteral("note_menu_color")},
        {NoteMenuAction::share, QStringLiteral("Share as text"), char16_t(0xe80d), true, false, false,
            QStringLiteral("note_menu_share")},
    };
    // The rows are used by position: the first must be the copy row, and the rest archive and
    // trash. The finished menu reads colour, share, copy, convert, archive, trash.
    const QList<MenuItem> leaving = NoteEditorActions::leavingRows(m_note->archived, QStringLiteral("Move to trash"),
        {QStringLiteral("note_menu_copy"), QStringLiteral("note_menu_archive"), QStringLiteral("note_menu_trash")});
    // Convert sits between "Make a copy" and the rows that take the note away.
    items.append(leaving.first());
    items.append({NoteMenuAction::convert,
        checklist ? QStringLiteral("Convert to text") : QStringLiteral("Convert to checklist"),
        checklist ? MaterialIcons::notes : char16_t(0xe6b1), true, false, false, QStringLiteral("note_menu_convert")});
    items.append(leaving.mid(1));
    auto opening = PopupMenu::showUnder<NoteMenuAction>(m_more, items, QStringLiteral("note_editor_menu"));
    const std::optional<NoteMenuAction> chosen = co_await std::move(opening);
    if (!self || !chosen)
        co_return;
    switch (*chosen) {
    case NoteMenuAction::color:
        pickColor();
        break;
    case NoteMenuAction::share:
        share();
        break;
    case NoteMenuAction::copy:
        makeCopy();
        break;
    case NoteMenuAction::convert:
        convert();
        break;
    case NoteMenuAction::archive:
        archive();
        break;
    case NoteMenuAction::trash:
        trash();
        break;
    }
}

// Works on compose(), so text typed but not yet saved is shared as well. A note whose text is only
// spaces or line breaks counts as empty. The text itself goes out untrimmed; only the subject is
// trimmed, and a blank title is sent as no subject at all.
QCoro::Task<void> NoteEditorScreen::share()
{
    const Note note = compose();
    const QString text = note.plainText();
    if (text.trimmed().isEmpty()) {
        snack(QStringLiteral("Nothing to share yet"));
        co_return;
    }
    QPointer<NoteEditorScreen> self(this);
    const QString subject = note.title.trimmed();
    auto sharing
        = VaultPlatform::instance().shareText(text, subject.isEmpty() ? std::nullopt : std::optional<QString>(subject));
    const bool shared = co_await std::move(sharing);
    if (self && !shared)
        snack(QStringLiteral("Could not open the share menu"));
}

// Duplicates the note and puts an editor of the copy in place of this page, so that going back
// from the copy does not lead to the original. An empty note is refused before anything is stored.
QCoro::Task<void> NoteEditorScreen::makeCopy()
{
    if (!m_note)
        co_return;
    if (compose().isEmpty()) {
        snack(QStringLiteral("Write something first"));
        co_return;
    }
    QPointer<NoteEditorScreen> self(this);
    // Fetched before the await and held weakly, because the navigator as well as the screen may be
    // gone when the copy is ready.
    QPointer<Navigator> navigator = Navigator::of(this);
    auto duplicating = NoteEditorActions::duplicate(this, m_notes, *m_draft, m_note->id);
    const std::optional<Note> copy = co_await std::move(duplicating);
    if (!self || !navigator)
        co_return;
    if (!copy) {
        snack(QStringLiteral("Could not make a copy"));
        co_return;
    }
    // Set before the page is replaced, so that later calls on this screen neither save properties
    // nor convert or move the original.
    m_closing = true;
    // Another page may have been opened on top during the await; replacing the top then would
    // remove that page instead of this editor.
    if (m_route && navigator->topRoute() == m_route) {
        auto *screen = new NoteEditorScreen(m_notes, copy->id, std::nullopt);
        Route *route = navigator->replaceTop(screen);
        // The new screen learns its route only now, since replaceTop creates the route from the
        // screen.
        screen->attach(route);
    }
    NotesFeedback::showBar(
        navigator, SnackBar{QStringLiteral("Copy made. You are editing the copy."), QColor(), 4000, {}});
}

void NoteEditorScreen::convert()
{
    if (!m_note || m_closing || readOnly())
        return;
    if (m_note->kind == NoteKind::text)
        toChecklist();
    else
        toText();
}

// Turns the text of the body field into items. The field is read rather than m_note->body, so the
// latest typing is included. If checklistFrom gives nothing, the callback has the message and the
// note stays as it was.
void NoteEditorScreen::toChecklist()
{
    const std::optional<QList<ChecklistItem>> items = NoteEditorActions::checklistFrom(
        NoteEditing::fieldText(m_body), [this](const QString &text) { snack(text); });
    if (!items)
        return;
    m_body->clearFocus();
    // Kind and items are set before buildContent, so that the content is built for a checklist
    // with its items already there. The body is emptied because the items now hold its text.
    m_note->kind = NoteKind::checklist;
    m_note->body.clear();
    m_items = *items;
    m_autofocusItem = false;
    setBodyText(QString());
    buildContent();
    refresh();
    changed();
}

// The reverse of toChecklist: joins the items and any body text into one text. With no result the
// checklist is left untouched.
void NoteEditorScreen::toText()
{
    const std::optional<QString> text
        = NoteEditorActions::textFrom(m_items, m_note->body, [this](const QString &message) { snack(message); });
    if (!text)
        return;
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_note->kind = NoteKind::text;
    m_note->body.clear();
    m_note->items.clear();
    m_items.clear();
    buildContent();
    // Filled after buildContent has put the text content in place; the cursor then goes to the
    // end, so typing continues after the converted text.
    setBodyText(*text);
    m_body->moveCursor(QTextCursor::End);
    refresh();
    changed();
}

// Works as a switch. Unarchiving is a plain property change and the editor stays open; archiving
// moves the note away and closes the page with an Undo.
QCoro::Task<void> NoteEditorScreen::archive()
{
    if (!m_note)
        co_return;
    if (m_note->archived) {
        Note note = *m_note;
        note.archived = false;
        metaChanged(note);
        snack(QStringLiteral("Note unarchived"));
        co_return;
    }
    auto leaving = leaveWith(NoteEditorActions::archiving(&m_notes), QStringLiteral("Note archived"));
    co_await std::move(leaving);
}

QCoro::Task<void> NoteEditorScreen::trash()
{
    auto leaving = leaveWith(NoteEditorActions::trashing(&m_notes), QStringLiteral("Note moved to trash"));
    co_await std::move(leaving);
}

// Shared by archive and trash: moves the note away, closes the page, then reports on the
// navigator. The move supplies the action and its undo, and the message serves both the bar and
// the log prefix, for example "[NoteEditor] Note archived failed: ".
QCoro::Task<void> NoteEditorScreen::leaveWith(NoteMove move, QString message)
{
    if (!m_note || m_closing)
        co_return;
    QPointer<NoteEditorScreen> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    const QString id = m_note->id;
    auto moving = NoteEditorActions::moveAway(
        this, m_notes, *m_draft, id, compose().isEmpty(),
        [this] {
            // Marks the page as closing and stops the draft together, so that no late autosave
            // writes the note again after it has been moved.
            m_closing = true;
            m_draft->stop();
        },
        move.action, QStringLiteral("[NoteEditor] ") + message + QStringLiteral(" failed: "));
    const NoteMoveResult moved = co_await std::move(moving);
    switch (moved.outcome) {
    // Here the page closes with no bar, as there is no moved note to bring back. The notSaved case
    // below is the opposite: the page stays open so that the text is not lost.
    case NoteMoveResult::dropped:
        closePage();
        co_return;
    case NoteMoveResult::gone:
        co_return;
    case NoteMoveResult::notSaved:
        snack(NoteEditorActions::notSavedText());
        co_return;
    case NoteMoveResult::moved:
        break;
    }
    if (!self)
        co_return;
    closePage();
    // The outcome can be "moved" and still carry a failure, so this is checked separately, after
    // the page has closed.
    if (moved.failure) {
        // Nothing moved: no Undo to offer, only what went wrong.
        NotesFeedback::showBar(navigator, SnackBar{NotesFeedback::messageFor(moved.failure), QColor(), 4000, {}});
        co_return;
    }
    // The Undo may be pressed long after this screen and coroutine have ended, so the callback
    // holds its own copies of the undo function and the id and uses no member.
    const auto undo = move.undo;
    NotesFeedback::showBar(navigator, SnackBar{message, QColor(), std::nullopt, QStringLiteral("Undo")},
        [navigator, undo, id] { NotesFeedback::run(navigator, undo({id})); });
}

QCoro::Task<void> NoteEditorScreen::restoreFromTrash()
{
    if (!m_note)
        co_return;
    QPointer<NoteEditorScreen> self(this);
    const QString id = m_note->id;
    try {
        auto restoring = m_notes.restore({id});
        co_await std::move(restoring);
    } catch (...) {
        // The text is taken inside the handler, while the exception is still current.
        const QString text = NotesFeedback::messageFor(std::current_exception());
        if (self)
            snack(text);
        co_return;
    }
    if (!self || !m_note)
        co_return;
    // Takes the store's view of the restored note, or the editor's own if the store does not find
    // it. Only the folder, pin, archive state and time are copied back; title and content stay as
    // the editor holds them. Nothing is marked as changed, because the store has already made the
    // change.
    Note note = m_notes.noteById(id).value_or(*m_note);
    note.trashedAt.reset();
    note.trashedWithFolderId.reset();
    m_note->folderId = note.folderId;
    m_note->pinned = note.pinned;
    m_note->archived = note.archived;
    m_note->trashedAt.reset();
    m_note->trashedWithFolderId.reset();
    m_note->updatedAt = note.updatedAt;
    refresh();
    snack(QStringLiteral("Note restored"));
}
