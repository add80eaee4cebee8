/*
 * Converts a stored file's record to and from JSON, and derives its extension and a display name
 * without invisible characters. Reading cleans the display name on every load and lets wrongly
 * typed members throw through notes_json. Empty optional fields are omitted when writing.
 */
#include "models/notes/vault_file.h"

#include "clock.h"
#include "models/notes/notes_json.h"

VaultFile VaultFile::fromJson(const Json &object)
{
    notes_json::requireObject(object, "file");
    VaultFile file;
    file.id = notes_json::requiredText(object, "id");
    const auto displayName = notes_json::optText(object, "displayName");
    const auto storedName = notes_json::optText(object, "storedName");
    // A missing displayName falls back to storedName and then to "file"; cleaning runs last so
    // that it covers whichever was picked.
    file.displayName = withoutHiddenControls(displayName.value_or(storedName.value_or(QStringLiteral("file"))));
    // A present storedName is kept exactly as written, because the file's bytes lie under that
    // name.
    file.storedName = storedName.value_or(file.displayName);
    file.mimeType = notes_json::text(object, "mimeType", QStringLiteral("application/octet-stream"));
    file.kind = vaultFileKindNames.fromJson(json::member(object, "kind"), VaultFileKind::other);
    file.sizeBytes = notes_json::integer(object, "sizeBytes");
    file.fingerprint = notes_json::optText(object, "fingerprint");
    file.folderId = notes_json::optText(object, "folderId");
    file.pinned = notes_json::boolean(object, "pinned");
    file.createdAt = notes_json::integer(object, "createdAt", Clock::nowMs());
    // createdAt has to be read first, as it replaces a missing updatedAt.
    file.updatedAt = notes_json::integer(object, "updatedAt", file.createdAt);
    file.lastOpenedAt = notes_json::optInteger(object, "lastOpenedAt");
    file.lastPage = notes_json::optInt32(object, "lastPage");
    file.trashedAt = notes_json::optInteger(object, "trashedAt");
    file.trashedWithFolderId = notes_json::optText(object, "trashedWithFolderId");
    file.origin = noteOriginNames.fromJson(json::member(object, "origin"), NoteOrigin::manual);
    return file;
}

Json VaultFile::toJson() const
{
    Json object = {{"v", 1}, {"id", json::str(id)}, {"displayName", json::str(displayName)},
        {"storedName", json::str(storedName)}, {"mimeType", json::str(mimeType)},
        {"kind", vaultFileKindNames.toJson(kind)}, {"sizeBytes", sizeBytes}};
    notes_json::putOpt(object, "fingerprint", fingerprint);
    notes_json::putOpt(object, "folderId", folderId);
    object["pinned"] = pinned;
    object["createdAt"] = createdAt;
    object["updatedAt"] = updatedAt;
    notes_json::putOpt(object, "lastOpenedAt", lastOpenedAt);
    notes_json::putOpt(object, "lastPage", lastPage);
    notes_json::putOpt(object, "trashedAt", trashedAt);
    notes_json::putOpt(object, "trashedWithFolderId", trashedWithFolderId);
    object["origin"] = noteOriginNames.toJson(origin);
    return object;
}

QString VaultFile::extension() const
{
    const qsizetype dot = displayName.lastIndexOf(u'.');
    // The index is -1 without a dot and 0 for ".hidden", so both give no extension. "a.tar.GZ"
    // gives "gz".
    if (dot <= 0 || dot == displayName.size() - 1)
        return {};
    return displayName.mid(dot + 1).toLower();
}

QString VaultFile::withoutHiddenControls(QString name)
{
    // Testing single UTF-16 units is enough, since the listed characters all fit in one unit;
    // surrogate pairs pass untouched.
    name.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        // With U+202E after its first letter, "afdp.exe" would be displayed as "aexe.pdf".
        const bool reorders
            = u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        const bool breaksLine = u == 0x2028 || u == 0x2029;
        // Dropping U+200D also splits emoji joined by it into their parts.
        const bool zeroWidth = (u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF;
        return control || reorders || breaksLine || zeroWidth;
    });
    return name;
}
