#pragma once

#include "json.h"
#include "models/notes/note_origin.h"
#include "models/notes/vault_file_kind.h"

#include <optional>
#include <QString>

// The record of one stored file; its bytes lie beside it under storedName. The names never change.
struct VaultFile
{
    QString id;
    QString displayName = QStringLiteral("file"); // unique among the live files of its folder
    QString storedName = QStringLiteral("file"); // a sanitised name
    QString mimeType = QStringLiteral("application/octet-stream");
    VaultFileKind kind = VaultFileKind::other;
    qint64 sizeBytes = 0;
    std::optional<QString> fingerprint;
    std::optional<QString> folderId;
    bool pinned = false;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<qint64> lastOpenedAt;
    std::optional<int> lastPage;
    std::optional<qint64> trashedAt;
    std::optional<QString> trashedWithFolderId;
    NoteOrigin origin = NoteOrigin::manual;

    // Throws NotesReadError on a missing or non-text id or a wrongly typed value.
    static VaultFile fromJson(const Json &object);
    Json toJson() const;

    // The display name's last extension, lower-cased; empty for ".hidden" or "name.".
    QString extension() const;
    // The name without the characters that do not show as themselves: control characters (U+0000
    // to U+001F, U+007F to U+009F), the marks that reorder the text around them (U+061C, U+200E,
    // U+200F, U+202A to U+202E, U+2066 to U+2069), line and paragraph separators and zero-width
    // characters (U+200B to U+200D, U+2060, U+FEFF). With them a name can show an extension not its
    // own, break its line, or look like another name.
    static QString withoutHiddenControls(QString name);

    bool operator==(const VaultFile &) const = default;
};
