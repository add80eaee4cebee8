#pragma once

#include "json.h"

#include <optional>
#include <QString>

// A folder of notes and files; at most one level lies below the top.
struct NoteFolder
{
    QString id;
    QString name = QStringLiteral("Folder"); // unchanged, not trimmed
    std::optional<QString> parentId; // none = top level
    QString iconKey = QStringLiteral("folder");
    QString colorKey = QStringLiteral("default");
    int sortOrder = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<qint64> trashedAt;
    std::optional<QString> trashedWithFolderId;

    // Throws NotesReadError on a missing or non-text id or a wrongly typed value.
    static NoteFolder fromJson(const Json &object);
    Json toJson() const;

    bool operator==(const NoteFolder &) const = default;
};
