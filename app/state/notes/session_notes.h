#pragma once

#include "models/notes/note.h"

#include <optional>

class NotesService;

// What the session cards read from a session's notes (those not in the trash, oldest first).
namespace SessionNotes {

// The thoughts parked during the session: captured ones and those written instead of a program.
int parkedCount(const NotesService &notes, const QString &sessionId);
// The session's first reflection.
std::optional<Note> reflection(const NotesService &notes, const QString &sessionId);

} // namespace SessionNotes
