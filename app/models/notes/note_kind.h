/*
 * Tells text notes from checklists and pairs each kind with a name.
 */
#pragma once

#include "models/notes/enum_names.h"

enum class NoteKind { text, checklist };

inline constexpr EnumNames<NoteKind, 2> noteKindNames{"NoteKind", {"text", "checklist"}};
