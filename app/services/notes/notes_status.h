#pragma once

#include "models/notes/enum_names.h"

// The state of the notes store; only ready serves the vault. Never stored.
enum class NotesStatus { closed, loading, ready, unavailable, error };

inline constexpr EnumNames<NotesStatus, 5> notesStatusNames{
    "NotesStatus", {"closed", "loading", "ready", "unavailable", "error"}};
