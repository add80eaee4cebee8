#pragma once

#include <functional>

#include "models/notes/note.h"

#include <exception>
#include <QCoro/QCoroTask>
#include <QString>

class ChecklistEditor;
class NoteDraftController;
class NoteTextStats;
class QColor;
class QFont;
class QLabel;
class QMargins;
class QPlainTextEdit;
class QToolButton;
class QWidget;

// What the desktop note editor, the note editor screen and the quick note sheet share about their
// fields and their autosave; each keeps its own layout and wording.
namespace NoteEditing {

// The store refuses a note over its limits with an argument error; no other save raises one.
bool isTooLong(const std::exception_ptr &error);

// The items an editor starts from: a checklist's own, or one new empty item when it has none;
// none for a text note.
QList<ChecklistItem> itemsToEdit(const Note &note);

// The text a note's field holds, character for character. Qt's plain-text read turns no-break
// spaces into plain ones and line and paragraph separators into "\n", and the document itself
// keeps every line break it is given ("\r\n", "\r", U+2029 ...) as the same paragraph break. A
// stored note holding them would never equal the editor's copy: the editor would reload it on
// every change in the store, and the next save would rewrite them. So a field is filled through
// setFieldText, which remembers the break before each paragraph, and read back with it; a break
// typed or pasted in the field reads as "\n".
QString fieldText(const QPlainTextEdit *field);
void setFieldText(QPlainTextEdit *field, const QString &text);
// Shift+Enter in a note field breaks the line as Enter does, so typed text holds only "\n" breaks
// whichever key made them.
void breakLinesPlainly(QPlainTextEdit *field);

// The body's text, first cut back to the store's limit in the field itself when typing or a paste
// went past it, as a field with a limit would; the cut raises no change of its own.
QString keepBodyWithinLimit(QPlainTextEdit *body);
// The same cut for an editor that keeps its body's counts: the text is read only once the counts
// show the body went past the limit, never on an ordinary keystroke. True when it cut.
bool cutBodyOverLimit(QPlainTextEdit *body, const NoteTextStats &stats);

// The note with what the fields hold: the title, and the body of a text note or the items of a
// checklist.
void takeFields(Note &note, const QString &title, const QString &body, const QList<ChecklistItem> &items);

// Enter in the title, or a click below the body: the caret to the end of the body, or into the
// checklist's first open item.
void focusContent(NoteKind kind, QPlainTextEdit *body, ChecklistEditor *checklist);

// The checklist's header: the fields above the items (the title, and on the desktop the meta
// line), in a column; a negative spacing keeps the style's.
QWidget *checklistHeader(const QList<QWidget *> &fields, const QMargins &margins, int spacing = -1);
// The fields go back to the top of the text column, in their order, before the old checklist
// goes on the next turn of the loop.
void dropChecklist(ChecklistEditor *&checklist, QWidget *textContent, const QList<QWidget *> &fields);

// An editor's text field drawn without a box of its own: the page shows through, in either theme.
void seeThrough(QPlainTextEdit *field);

// A label of the editors that shows its text as typed, never as markup.
QLabel *plainLabel(const QString &key, const QFont &font);
void setTextColor(QLabel *label, const QColor &color);
// A colour asked again at each change of theme.
void setTextColor(QLabel *label, std::function<QColor()> color);
// For a one-line count that changes as the user types: the label is held at its text's size, so a
// new text of the same size lays nothing out again; only a longer or shorter one does.
void setFittedText(QLabel *label, const QString &text);

// A flat icon button of the editors' bars; the tip is also its accessible name.
QToolButton *iconButton(char16_t icon, const QString &key, const QString &tip, int iconSize, int side);

// True while a failed save holds changes that leaving now would lose.
bool unsavedAfterFailure(const NoteDraftController &draft);
// What the footer's problem box says about the last failed save; only the full-disk wording
// differs between the forms.
QString saveProblem(const NoteDraftController &draft, const QString &storageFullText);
// Asks "Leave without saving?" after a failed save; true when the user chose "Leave".
QCoro::Task<bool> askToLeaveUnsaved(QWidget *context, const NoteDraftController &draft, const QString &storageFullText);

} // namespace NoteEditing
