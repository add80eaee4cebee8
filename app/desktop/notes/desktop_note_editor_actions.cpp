/*
 * Builds the note editor's top bar and trash banner and carries out the actions started from them:
 * pin, colour, folder, conversion, copying, archiving, trashing and restoring. Small changes to a
 * note's properties go through updateMeta, which alters the open note and its stored copy together
 * and then redraws. Archive and trash share leaveWith, which moves the note away, offers Undo and
 * closes the editor. Actions that wait for a sheet, a menu or the store are coroutines, so they
 * hold the editor or its parent through QPointer and test it again after the wait.
 */
#include "desktop/notes/desktop_note_editor.h"

#include "data/vault_note_colors.h"
#include "desktop/notes/desk_note_top_bar.h"
#include "navigation/popup_menu.h"
#include "services/notes/notes_service.h"
#include "state/notes/note_draft_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/folder_picker_sheet.h"
#include "widgets/notes/note_body_field.h"
#include "widgets/notes/note_color_sheet.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/note_editor_actions.h"
#include "widgets/notes/note_folder_chip.h"
#include "widgets/notes/notes_feedback.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTextCursor>
#include <QToolButton>

namespace {

QToolButton *editorIconButton(char16_t icon, const QString &key)
{
    return NoteEditing::iconButton(icon, key, QString(), 20, 36);
}

// Sets the tooltip and the accessible name together so they can't drift apart. openMenu also uses
// the tooltip as the row text when a button has overflowed into the menu, so an icon button
// without a tip would give a row without words.
void setEditorTip(QToolButton *button, const QString &tip)
{
    button->setToolTip(tip);
    button->setAccessibleName(tip);
}

} // namespace

// Returns the bar alone. The trash banner is made here too, but it is not a child of the bar: it
// has no parent yet and is reached through m_trashBanner.
QWidget *DesktopNoteEditor::buildTopBar()
{
    m_folderChip = new NoteFolderChip(Fonts::text(13, 600), 16);
    m_folderChip->setObjectName(QStringLiteral("desk_note_folder"));
    connect(m_folderChip, &NoteFolderChip::clicked, this, [this] { pickFolder(); });
    auto *archivedPill = new QLabel(QStringLiteral("Archived"));
    archivedPill->setObjectName(QStringLiteral("desk_note_archived"));
    archivedPill->setFont(Fonts::text(12, 600));

    // The object names share the prefix desk_note_ because openMenu derives the menu row keys from
    // it, turning desk_note_pin into desk_note_menu_pin. The tips of pin, convert and colour
    // depend on the note, so refreshTopBar sets them.
    m_pin = editorIconButton(0xf10d, QStringLiteral("desk_note_pin")); // push_pin
    m_convert = editorIconButton(0xe6b1, QStringLiteral("desk_note_convert")); // checklist
    m_color = editorIconButton(0xe40a, QStringLiteral("desk_note_color")); // palette
    // Kept in a local, unlike its neighbours, because its tip and icon don't change with the note
    // and nothing here needs to reach it again.
    auto *copy = editorIconButton(0xe14d, QStringLiteral("desk_note_copy_text")); // content_copy
    setEditorTip(copy, QStringLiteral("Copy text"));
    m_more = editorIconButton(0xe5d4, QStringLiteral("desk_note_more")); // more_vert
    setEditorTip(m_more, QStringLiteral("More options"));
    m_topBar = new DeskNoteTopBar(m_folderChip, archivedPill, {m_pin, m_convert, m_color, copy}, m_more);
    connect(m_pin, &QToolButton::clicked, this, &DesktopNoteEditor::togglePin);
    connect(m_convert, &QToolButton::clicked, this, &DesktopNoteEditor::convert);
    connect(m_color, &QToolButton::clicked, this, [this] { pickColor(); });
    connect(copy, &QToolButton::clicked, this, &DesktopNoteEditor::copyText);
    connect(m_more, &QToolButton::clicked, this, &DesktopNoteEditor::openMenu);

    m_trashBanner = new QWidget;
    m_trashBanner->setObjectName(QStringLiteral("desk_note_trash_banner"));
    auto *banner = new QHBoxLayout(m_trashBanner);
    banner->setContentsMargins(36, 6, 24, 6);
    auto *bannerText = new QLabel(QStringLiteral("This note is in the Trash. Restore it to edit."));
    bannerText->setTextFormat(Qt::PlainText);
    bannerText->setWordWrap(true);
    banner->addWidget(bannerText, 1);
    auto *restore = new DeskButton(
        QStringLiteral("Restore"), char16_t(0xe929), [this] { restoreFromTrash(); }, std::nullopt, std::nullopt, 34);
    restore->setObjectName(QStringLiteral("desk_note_restore"));
    banner->addWidget(restore);
    return m_topBar;
}

// Brings the bar and the banner in line with the note as meta() gives it, and leaves them
// untouched when there is none. A trashed note swaps the actions for the banner and locks the
// folder chip, which then loses its tooltip and the "Move to folder" part of its accessible name.
void DesktopNoteEditor::refreshTopBar()
{
    const std::optional<Note> shown = meta();
    if (!shown)
        return;
    const bool trashed = shown->trashedAt.has_value();
    const QList<NoteFolder> path = m_notes.folderPath(shown->folderId);
    const QString pathText = NoteFolderChip::pathLabel(path);
    m_topBar->setFolder(path, !trashed);
    m_folderChip->setEnabled(!trashed);
    m_folderChip->setToolTip(trashed ? QString() : QStringLiteral("Move to folder"));
    m_folderChip->setAccessibleName(
        QStringLiteral("Folder: ") + pathText + (trashed ? QString() : QStringLiteral(". Move to folder")));
    m_topBar->setArchived(shown->archived);
    m_topBar->setActionsShown(!trashed);
    m_trashBanner->setVisible(trashed);
    setEditorTip(m_pin, shown->pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
    // Must be checkable before setChecked, which Qt ignores on a button that isn't. openMenu reads
    // the same checked state to tick the row when the pin has overflowed.
    m_pin->setCheckable(true);
    m_pin->setChecked(shown->pinned);
    // Normalized first, so the comparisons with "default" and the lookups of label and accent
    // below work on the same key.
    const QString colorKey = NoteColors::normalize(shown->colorKey);
    setEditorTip(m_color,
        colorKey == QStringLiteral("default") ? QStringLiteral("Colour")
                                              : QStringLiteral("Colour: ") + NoteColors::of(colorKey).label);
    // Without a colour the icon is drawn like its neighbours, in the theme in force.
    if (colorKey == QStringLiteral("default"))
        ThemedColor::follow(m_color, QPalette::ButtonText, &Desk::text);
    else
        ThemedColor::fix(m_color, QPalette::ButtonText, QColor::fromRgba(NoteColors::of(colorKey).accent));
    // Read from m_note, the copy that toChecklist and toText change. The button shows what a click
    // would lead to: a checklist offers the notes icon and "Convert to text".
    const bool checklist = m_note->kind == NoteKind::checklist;
    setEditorTip(m_convert, checklist ? QStringLiteral("Convert to text") : QStringLiteral("Convert to checklist"));
    m_convert->setText(QString(QChar(checklist ? MaterialIcons::notes : char16_t(0xe6b1))));
}

// The change runs twice, once on the open note and once on the stored one, so it should set a
// fixed value rather than work one out from the note it is given. The stored copy is read fresh
// and saved with this change alone, while text still being edited goes through the draft's own
// flush. A note not stored yet skips the direct save. Once m_leaving is set nothing is written.
void DesktopNoteEditor::updateMeta(const std::function<void(Note &)> &change)
{
    if (!m_note || m_leaving)
        return;
    std::optional<Note> stored = m_notes.noteById(m_note->id);
    change(*m_note);
    if (stored) {
        change(*stored);
        NotesFeedback::run(parentWidget(), m_notes.saveNote(*stored));
    }
    m_draft->changed();
    m_draft->flush();
    refresh();
}

void DesktopNoteEditor::togglePin()
{
    const std::optional<Note> shown = meta();
    if (!shown)
        return;
    // The new state is worked out before the lambda, so the open note and the stored one end up
    // with the same value even if they differed before.
    const bool pinned = !shown->pinned;
    updateMeta([pinned](Note &note) { NoteEditorActions::setPinned(note, pinned); });
}

// Lets the user choose a folder and moves the note there. The outer optional tells whether a
// choice was made at all; the folderId inside it may itself be empty, which means taking the note
// out of its folders.
QCoro::Task<void> DesktopNoteEditor::pickFolder()
{
    const std::optional<Note> shown = meta();
    if (!shown || shown->trashedAt)
        co_return;
    QPointer<DesktopNoteEditor> self(this);
    // The message at the end is shown on the parent, which may still be there when the editor is
    // not.
    QPointer<QWidget> host(parentWidget());
    auto picking = FolderPickerSheet::show(this, m_notes, shown->folderId);
    const std::optional<FolderChoice> choice = co_await std::move(picking);
    // The sheet can stay open for a long time, so the editor, the choice and the note are tested
    // again before use.
    if (!self || !choice || !m_note)
        co_return;
    // Read again because the note may have been moved while the sheet was open. Picking the folder
    // it is already in ends here, without a save or a message.
    const std::optional<Note> now = meta();
    if (!now || choice->folderId == now->folderId)
        co_return;
    const std::optional<QString> folderId = choice->folderId;
    updateMeta([folderId](Note &note) { note.folderId = folderId; });
    const std::optional<NoteFolder> target = folderId ? m_notes.folderById(folderId) : std::nullopt;
    NotesFeedback::show(
        host, target ? QStringLiteral("Moved to ") + target->name : QStringLiteral("Moved out of folders"));
}

QCoro::Task<void> DesktopNoteEditor::pickColor()
{
    const std::optional<Note> shown = meta();
    if (!shown || shown->trashedAt)
        co_return;
    QPointer<DesktopNoteEditor> self(this);
    auto picking = NoteColorSheet::show(this, shown->colorKey);
    const std::optional<QString> key = co_await std::move(picking);
    if (!self || !key || !m_note)
        co_return;
    // The picked key is normalized before it is stored, the same way refreshTopBar normalizes it
    // for display.
    const QString colorKey = NoteColors::normalize(*key);
    updateMeta([colorKey](Note &note) { note.colorKey = colorKey; });
}

void DesktopNoteEditor::convert()
{
    if (!m_note || m_leaving || readOnly())
        return;
    if (m_note->kind == NoteKind::text)
        toChecklist();
    else
        toText();
}

// Turns the text in the field into checklist items. The text comes from the field, not from
// m_note->body, so what was just typed is included. Without a result from checklistFrom the note
// stays as it was.
void DesktopNoteEditor::toChecklist()
{
    const std::optional<QList<ChecklistItem>> items = NoteEditorActions::checklistFrom(
        NoteEditing::fieldText(m_body), [this](const QString &text) { NotesFeedback::show(parentWidget(), text); });
    if (!items)
        return;
    m_body->clearFocus();
    m_note->kind = NoteKind::checklist;
    m_note->body.clear();
    m_note->items = *items;
    // m_items is the working list that toText later converts back, so it has to match the note's
    // items before buildContent runs.
    m_items = m_note->items;
    // m_loading is raised for just as long as the code itself empties the field, which sets this
    // apart from typing. The conversion is recorded once, by recordEdit at the end.
    m_loading = true;
    m_body->clear();
    m_loading = false;
    buildContent();
    recordEdit();
}

// The way back from toChecklist: joins the items in m_items into text and clears both item lists.
// Nothing is changed until textFrom has given a result.
void DesktopNoteEditor::toText()
{
    const std::optional<QString> text = NoteEditorActions::textFrom(
        m_items, m_note->body, [this](const QString &message) { NotesFeedback::show(parentWidget(), message); });
    if (!text)
        return;
    // Focus is taken off the row being edited before buildContent replaces the checklist with the
    // text layout.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_note->kind = NoteKind::text;
    m_note->body.clear();
    m_note->items.clear();
    m_items.clear();
    buildContent();
    // The content is rebuilt for the text kind first and the field filled afterwards. The cursor
    // goes to the end so typing carries on after the converted text.
    m_loading = true;
    NoteEditing::setFieldText(m_body, *text);
    m_body->moveCursor(QTextCursor::End);
    m_loading = false;
    recordEdit();
}

void DesktopNoteEditor::copyText()
{
    // Taken from compose(), the note as the editor holds it now. Trimming serves only the test for
    // emptiness; the clipboard gets the text with its spacing intact.
    const QString text = compose().plainText();
    if (text.trimmed().isEmpty()) {
        NotesFeedback::show(parentWidget(), QStringLiteral("Nothing to copy yet"));
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    NotesFeedback::show(parentWidget(), QStringLiteral("Copied to the clipboard"));
}

void DesktopNoteEditor::openMenu()
{
    // Each row's value is what choosing it does to the editor.
    using Run = std::function<void(DesktopNoteEditor &)>;
    // The lambda is a coroutine and its closure dies when openMenu returns, while the menu is
    // still open. A captured pointer would go with it; a parameter lives in the coroutine's frame,
    // so the editor is passed in.
    [](QPointer<DesktopNoteEditor> self) -> QCoro::Task<void> {
        const std::optional<Note> shown = self->meta();
        if (!shown)
            co_return;
        QList<MenuItem> items;
        // The actions the bar had no room for come first, as they would show in it.
        for (QToolButton *button : self->m_topBar->overflow()) {
            MenuItem row;
            // An overflow row clicks the real button, so the menu and the bar run the same code.
            // The QPointer covers a button deleted while the menu is open.
            row.value = Run([button = QPointer<QToolButton>(button)](DesktopNoteEditor &) {
                if (button)
                    button->click();
            });
            row.text = button->toolTip();
            // The button's text is its icon glyph, so the first character serves as the row's
            // icon, or 0 when there is no text.
            row.icon = button->text().isEmpty() ? char16_t(0) : button->text().front().unicode();
            row.checked = button->isChecked();
            row.key = button->objectName().replace(QStringLiteral("desk_note_"), QStringLiteral("desk_note_menu_"));
            items.append(row);
        }
        QList<MenuItem> leaving = NoteEditorActions::leavingRows(shown->archived, QStringLiteral("Move to Trash"),
            {QStringLiteral("desk_note_make_copy"), QStringLiteral("desk_note_archive"),
                QStringLiteral("desk_note_trash")});
        const bool afterOverflow = !items.isEmpty();
        for (MenuItem &row : leaving) {
            // Of the rows both editors share, the desktop menu holds those that take the note away.
            switch (std::any_cast<NoteMenuAction>(row.value)) {
            case NoteMenuAction::copy:
                row.value = Run([](DesktopNoteEditor &editor) { editor.makeCopy(); });
                break;
            case NoteMenuAction::archive:
                row.value = Run([](DesktopNoteEditor &editor) { editor.archive(); });
                break;
            default:
                row.value = Run([](DesktopNoteEditor &editor) { editor.trash(); });
                break;
            }
            items.append(row);
        }
        // Puts a divider above the first of the leaving rows when others come before them. With
        // two overflow rows and three leaving rows the list has five entries, and 5 - 3 gives
        // index 2.
        if (afterOverflow)
            items[items.size() - leaving.size()].dividerBefore = true;
        auto opening = PopupMenu::showUnder<Run>(self->m_more, items);
        const std::optional<Run> chosen = co_await std::move(opening);
        // Nothing chosen gives an empty result. The row's action gets the editor as an argument,
        // and only after the check that it still exists.
        if (self && chosen)
            (*chosen)(*self);
    }(this);
}

// Duplicates the note and opens the copy in place of this one. A note that compose() finds empty
// is refused with a message.
QCoro::Task<void> DesktopNoteEditor::makeCopy()
{
    QPointer<DesktopNoteEditor> self(this);
    QPointer<QWidget> host(parentWidget());
    if (compose().isEmpty()) {
        NotesFeedback::show(host, QStringLiteral("Write something first"));
        co_return;
    }
    auto duplicating = NoteEditorActions::duplicate(this, m_notes, *m_draft, m_note->id);
    const std::optional<Note> copy = co_await std::move(duplicating);
    if (!self)
        co_return;
    if (!copy) {
        NotesFeedback::show(host, QStringLiteral("Could not make a copy"));
        co_return;
    }
    // Set before the copy opens, so that a late updateMeta or convert on this editor does nothing.
    m_leaving = true;
    // Opening the copy can replace this editor, so the callback is copied to a local that stays
    // alive for the whole call.
    const auto open = m_onOpen;
    open(copy->id);
    NotesFeedback::show(host, QStringLiteral("Copy made. You are editing the copy."));
}

QCoro::Task<void> DesktopNoteEditor::archive()
{
    const std::optional<Note> shown = meta();
    if (!shown)
        co_return;
    // Unarchiving is a plain property change and keeps the editor open; archiving goes through
    // leaveWith and closes it.
    if (shown->archived) {
        updateMeta([](Note &note) { note.archived = false; });
        NotesFeedback::show(parentWidget(), QStringLiteral("Note unarchived"));
        co_return;
    }
    auto leaving
        = leaveWith(NoteEditorActions::archiving(&m_notes), QStringLiteral("archive"), QStringLiteral("Note archived"));
    co_await std::move(leaving);
}

QCoro::Task<void> DesktopNoteEditor::trash()
{
    auto leaving = leaveWith(
        NoteEditorActions::trashing(&m_notes), QStringLiteral("trash"), QStringLiteral("Note moved to Trash"));
    co_await std::move(leaving);
}

// Shared path of archive and trash. The move, name and message are taken by value because the
// coroutine outlives the call that started it. The name goes into the error prefix, for example
// "[DesktopNoteEditor] trash failed: ".
QCoro::Task<void> DesktopNoteEditor::leaveWith(NoteMove move, QString name, QString message)
{
    if (!m_note)
        co_return;
    QPointer<DesktopNoteEditor> self(this);
    QPointer<QWidget> host(parentWidget());
    const QString id = m_note->id;
    auto moving = NoteEditorActions::moveAway(
        this, m_notes, *m_draft, id, compose().isEmpty(), [this] { leave(); }, move.action,
        QStringLiteral("[DesktopNoteEditor] ") + name + QStringLiteral(" failed: "));
    const NoteMoveResult moved = co_await std::move(moving);
    // Only the moved outcome goes on to the Undo message below. For notSaved the user is told and
    // the editor stays open; for gone nothing is said.
    switch (moved.outcome) {
    case NoteMoveResult::dropped:
        m_onClose();
        co_return;
    case NoteMoveResult::gone:
        co_return;
    case NoteMoveResult::notSaved:
        NotesFeedback::show(host, NoteEditorActions::notSavedText());
        co_return;
    case NoteMoveResult::moved:
        break;
    }
    if (moved.failure) {
        // Nothing moved: no Undo to offer, only what went wrong.
        NotesFeedback::show(host, NotesFeedback::messageFor(moved.failure));
    } else {
        const auto undo = move.undo;
        // The Undo lambda holds copies of the parent pointer, the undo function and the id, and
        // nothing of the editor, because it may be pressed after the editor has closed.
        NotesFeedback::show(host, message, [host, undo, id] { NotesFeedback::run(host, undo({id})); });
    }
    if (self)
        m_onClose();
}

// Takes the note out of the trash and keeps the editor open. refresh() then redraws it as an
// editable note; on failure the error is shown and the editor is left as it was.
QCoro::Task<void> DesktopNoteEditor::restoreFromTrash()
{
    if (!m_note)
        co_return;
    QPointer<DesktopNoteEditor> self(this);
    QPointer<QWidget> host(parentWidget());
    try {
        auto restoring = m_notes.restore({m_note->id});
        co_await std::move(restoring);
    } catch (...) {
        NotesFeedback::show(host, NotesFeedback::messageFor(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    refresh();
    NotesFeedback::show(host, QStringLiteral("Note restored"));
}
