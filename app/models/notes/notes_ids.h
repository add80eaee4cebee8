#pragma once

#include <QString>

// Identifiers of the vault: prefix, "_", epoch milliseconds, "_", 4 random characters of 0-9a-z.
class NotesIds final
{
public:
    NotesIds() = delete;

    // Prefixes in use: "note", "fold", "item", "file". Never fails; no uniqueness check.
    static QString next(const QString &prefix);
};
