/*
 * Opens nothing: one function returns at once, the other's task completes without waiting.
 */
#include "screens/notes/open_note_from_list.h"

#include "models/notes/note.h"

#include <QString>

void openNoteFromList(QWidget *, NotesService &, const QString &)
{ }

QCoro::Task<void> openDraftFromList(QWidget *, NotesService &, Note)
{
    co_return;
}
