#include "widgets/notes/note_editing.h"

#include "services/notes/notes_service.h"
#include "state/notes/checklist_items.h"
#include "state/notes/note_draft_controller.h"
#include "widgets/notes/checklist_editor.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <stdexcept>

bool NoteEditing::isTooLong(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::invalid_argument &) {
        return true;
    } catch (...) {
        return false;
    }
}

QList<ChecklistItem> NoteEditing::itemsToEdit(const Note &note)
{
    if (note.kind != NoteKind::checklist)
        return {};
    return note.items.isEmpty() ? QList<ChecklistItem>{ChecklistItem::create()} : note.items;
}

QString NoteEditing::keepBodyWithinLimit(QPlainTextEdit *body)
{
    QString text = body->toPlainText();
    if (text.size() <= NotesService::maxBodyLength)
        return text;
    text = ChecklistItems::cut(text, NotesService::maxBodyLength);
    const QSignalBlocker quiet(body);
    body->setPlainText(text);
    body->moveCursor(QTextCursor::End);
    return text;
}

void NoteEditing::takeFields(Note &note, const QString &title, const QString &body, const QList<ChecklistItem> &items)
{
    note.title = title;
    if (note.kind == NoteKind::text) {
        note.body = body;
        note.items.clear();
    } else {
        note.items = items;
    }
}

void NoteEditing::focusContent(NoteKind kind, QPlainTextEdit *body, ChecklistEditor *checklist)
{
    if (kind == NoteKind::checklist) {
        if (checklist)
            checklist->focusFirstItem();
        return;
    }
    body->setFocus(Qt::OtherFocusReason);
    body->moveCursor(QTextCursor::End);
}

bool NoteEditing::unsavedAfterFailure(const NoteDraftController &draft)
{
    const DraftSaveState state = draft.state();
    return (state == DraftSaveState::storageFull || state == DraftSaveState::error)
        && (draft.dirty() || draft.savesInFlight() > 0);
}
