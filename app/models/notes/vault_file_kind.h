/*
 * Sorts stored files into broad groups and pairs each with the name written to the file's JSON
 * record.
 */
#pragma once

#include "models/notes/enum_names.h"

enum class VaultFileKind { pdf, image, text, document, spreadsheet, presentation, audio, video, archive, other };

inline constexpr EnumNames<VaultFileKind, 10> vaultFileKindNames{"VaultFileKind",
    {"pdf", "image", "text", "document", "spreadsheet", "presentation", "audio", "video", "archive", "other"}};
