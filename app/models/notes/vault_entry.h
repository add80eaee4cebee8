#pragma once

#include "models/notes/note.h"
#include "models/notes/vault_file.h"

#include <variant>

struct NoteEntry
{
    Note note;
};

struct FileEntry
{
    VaultFile file;
};

// One entry of a notes list: a note or a stored file.
class VaultEntry
{
public:
    VaultEntry(NoteEntry entry)
        : m_value(std::move(entry))
    { }
    VaultEntry(FileEntry entry)
        : m_value(std::move(entry))
    { }

    bool isNote() const { return std::holds_alternative<NoteEntry>(m_value); }
    const Note &note() const { return std::get<NoteEntry>(m_value).note; }
    const VaultFile &file() const { return std::get<FileEntry>(m_value).file; }

    QString id() const;
    std::optional<QString> folderId() const;
    bool pinned() const;
    qint64 createdAt() const;
    qint64 updatedAt() const;
    std::optional<qint64> trashedAt() const;
    // A note's trimmed title, else its trimmed body, else its preview; a file's display name; lower-cased.
    QString sortTitle() const { return isNote() ? sortTitle(note()) : sortTitle(file()); }
    static QString sortTitle(const Note &note);
    static QString sortTitle(const VaultFile &file);

private:
    std::variant<NoteEntry, FileEntry> m_value;
};
