/*
 * Converts the view mode and sort order to and from JSON by name, with grid and updated as
 * fallbacks; "v" is written but not read here.
 */
#include "models/notes/notes_settings.h"

NotesSettings NotesSettings::fromJson(const Json &object)
{
    NotesSettings settings;
    settings.viewMode = notesViewModeNames.fromJson(json::member(object, "viewMode"), NotesViewMode::grid);
    settings.sort = notesSortNames.fromJson(json::member(object, "sort"), NotesSort::updated);
    return settings;
}

Json NotesSettings::toJson() const
{
    return {{"v", 1}, {"viewMode", notesViewModeNames.toJson(viewMode)}, {"sort", notesSortNames.toJson(sort)}};
}
