/*
 * Walks a session's notes afresh on each call, to count those with two of the origins or to find
 * the first with a third.
 */
#include "state/notes/session_notes.h"

#include "services/notes/notes_service.h"

namespace SessionNotes {

int parkedCount(const NotesService &notes, const QString &sessionId)
{
    int count = 0;
    for (const Note &note : notes.notesForSession(sessionId)) {
        if (note.origin == NoteOrigin::sessionCapture || note.origin == NoteOrigin::distraction)
            ++count;
    }
    return count;
}

// Returns a copy of the note, or none when the session has no reflection.
std::optional<Note> reflection(const NotesService &notes, const QString &sessionId)
{
    for (const Note &note : notes.notesForSession(sessionId)) {
        if (note.origin == NoteOrigin::reflection)
            return note;
    }
    return std::nullopt;
}

} // namespace SessionNotes
