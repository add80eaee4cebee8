#pragma once

#include "models/notes/enum_names.h"

// The user's answer when an imported file matches a stored one.
enum class DuplicateChoice { skip, keepBoth };

inline constexpr EnumNames<DuplicateChoice, 2> duplicateChoiceNames{"DuplicateChoice", {"skip", "keepBoth"}};
