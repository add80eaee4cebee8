/*
 * The outcomes of opening a file, with their names in the same order.
 */
#pragma once

#include "models/notes/enum_names.h"

enum class OpenFileResult { opened, noApp, error };

inline constexpr EnumNames<OpenFileResult, 3> openFileResultNames{"OpenFileResult", {"opened", "noApp", "error"}};
