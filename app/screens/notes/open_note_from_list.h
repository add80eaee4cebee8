#pragma once

#include <QCoro/QCoroTask>

class NotesService;
class QString;
class QWidget;
struct Note;

// Open a listed note, or a new draft, in the note editor; the draft completes when it closes.
void openNoteFromList(QWidget *context, NotesService &notes, const QString &noteId);
QCoro::Task<void> openDraftFromList(QWidget *context, NotesService &notes, Note draft);
