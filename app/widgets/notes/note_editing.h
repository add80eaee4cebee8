#pragma once

#include "models/notes/note.h"

#include <exception>
#include <QString>

class ChecklistEditor;
class NoteDraftController;
class QPlainTextEdit;

// What the desktop note editor, the note editor screen and the quick note sheet share about their
// fields and their autosave; each keeps its own layout and wording.
namespace NoteEditing {

// The store refuses a note over its limits with an argument error; no other save raises one.
bool isTooLong(const std::exception_ptr &error);

// The items an editor starts from: a checklist's own, or one new empty item when it has none;
// none for a text note.
QList<ChecklistItem> itemsToEdit(const Note &note);

// The body's text, first cut back to the store's limit in the field itself when typing or a paste
// went past it, as a field with a limit would; the cut raises no change of its own.
QString keepBodyWithinLimit(QPlainTextEdit *body);

// The note with what the fields hold: the title, and the body of a text note or the items of a
// checklist.
void takeFields(Note &note, const QString &title, const QString &body, const QList<ChecklistItem> &items);

// Enter in the title, or a click below the body: the caret to the end of the body, or into the
// checklist's first open item.
void focusContent(NoteKind kind, QPlainTextEdit *body, ChecklistEditor *checklist);

// True while a failed save holds changes that leaving now would lose.
bool unsavedAfterFailure(const NoteDraftController &draft);

} // namespace NoteEditing
