#pragma once

#include "models/notes/enum_names.h"

// Where a note or stored file came from.
enum class NoteOrigin { manual, sessionCapture, distraction, reflection, shared, restored };

inline constexpr EnumNames<NoteOrigin, 6> noteOriginNames{
    "NoteOrigin", {"manual", "sessionCapture", "distraction", "reflection", "shared", "restored"}};
