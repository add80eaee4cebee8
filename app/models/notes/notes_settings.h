#pragma once

#include "json.h"
#include "models/notes/enum_names.h"

enum class NotesViewMode { grid, list };
enum class NotesSort { updated, created, title };

inline constexpr EnumNames<NotesViewMode, 2> notesViewModeNames{"NotesViewMode", {"grid", "list"}};
inline constexpr EnumNames<NotesSort, 3> notesSortNames{"NotesSort", {"updated", "created", "title"}};

// The view settings of one vault; the defaults are used when none are stored.
struct NotesSettings
{
    NotesViewMode viewMode = NotesViewMode::grid;
    NotesSort sort = NotesSort::updated;

    static NotesSettings fromJson(const Json &object);
    Json toJson() const;

    bool operator==(const NotesSettings &) const = default;
};
