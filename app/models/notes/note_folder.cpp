/*
 * Reads and writes the stored form of a folder through the notes_json helpers. Reading first makes
 * sure the value is an object, then fills a default folder member by member; a wrongly typed
 * member ends the read with NotesReadError. Empty optional fields are left out when writing, and
 * reading turns their absence back into an empty optional.
 */
#include "models/notes/note_folder.h"

#include "clock.h"
#include "models/notes/notes_json.h"

NoteFolder NoteFolder::fromJson(const Json &object)
{
    notes_json::requireObject(object, "folder");
    NoteFolder folder;
    folder.id = notes_json::requiredText(object, "id");
    const auto name = notes_json::optText(object, "name");
    // A blank name such as "  " leaves the struct's default "Folder" in place.
    if (name && !name->trimmed().isEmpty())
        folder.name = *name;
    folder.parentId = notes_json::optText(object, "parentId");
    folder.iconKey = notes_json::text(object, "iconKey", QStringLiteral("folder"));
    folder.colorKey = notes_json::text(object, "colorKey", QStringLiteral("default"));
    folder.sortOrder = notes_json::int32(object, "sortOrder");
    folder.createdAt = notes_json::integer(object, "createdAt", Clock::nowMs());
    // Must follow createdAt, which stands in for a missing updatedAt.
    folder.updatedAt = notes_json::integer(object, "updatedAt", folder.createdAt);
    folder.trashedAt = notes_json::optInteger(object, "trashedAt");
    folder.trashedWithFolderId = notes_json::optText(object, "trashedWithFolderId");
    return folder;
}

Json NoteFolder::toJson() const
{
    Json object = {{"id", json::str(id)}, {"name", json::str(name)}};
    notes_json::putOpt(object, "parentId", parentId);
    object["iconKey"] = json::str(iconKey);
    object["colorKey"] = json::str(colorKey);
    object["sortOrder"] = sortOrder;
    object["createdAt"] = createdAt;
    object["updatedAt"] = updatedAt;
    notes_json::putOpt(object, "trashedAt", trashedAt);
    notes_json::putOpt(object, "trashedWithFolderId", trashedWithFolderId);
    return object;
}
