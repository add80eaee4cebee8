#pragma once

#include "models/notes/enum_names.h"

// The filter of the notes list; not stored.
enum class NotesFilter { all, notes, checklists, files, fromSessions, parked };

inline constexpr EnumNames<NotesFilter, 6> notesFilterNames{
    "NotesFilter", {"all", "notes", "checklists", "files", "fromSessions", "parked"}};
