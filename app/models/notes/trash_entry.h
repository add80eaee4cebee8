#pragma once

#include "models/notes/note_folder.h"
#include "models/notes/vault_entry.h"

#include <variant>

// A folder trashed by itself, with the number of items that went with it.
struct TrashedFolder
{
    NoteFolder folder;
    int count = 0;
};

// A note or file trashed by itself.
struct TrashedItem
{
    VaultEntry entry;
};

// One entry of the trash list.
class TrashEntry
{
public:
    TrashEntry(TrashedFolder entry)
        : m_value(std::move(entry))
    { }
    TrashEntry(TrashedItem entry)
        : m_value(std::move(entry))
    { }

    bool isFolder() const { return std::holds_alternative<TrashedFolder>(m_value); }
    const TrashedFolder &folder() const { return std::get<TrashedFolder>(m_value); }
    const TrashedItem &item() const { return std::get<TrashedItem>(m_value); }

    // 0 when the record carries no trash time.
    qint64 trashedAt() const;

private:
    std::variant<TrashedFolder, TrashedItem> m_value;
};
