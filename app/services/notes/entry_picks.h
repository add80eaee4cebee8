#pragma once

#include "models/notes/notes_settings.h"
#include "models/notes/vault_entry.h"

#include <QList>
#include <variant>
#include <vector>

// The notes and files a query picked, held where they stand in the store until they are in order.
// An entry carries a whole note, and copying one touches each of its texts, scattered over memory:
// each entry is made once, in its place, and several threads make a part of them each.
class EntryPicks final
{
public:
    explicit EntryPicks(NotesSort sort)
        : m_sort(sort)
    { }

    // The store must hold item unchanged until entries() is made.
    void add(const Note &note) { addItem(note); }
    void add(const VaultFile &file) { addItem(file); }
    // Adds others' picks after these, as if they had been added here.
    void add(EntryPicks &&others);

    // Pinned first, then in the sort's order; picks that tie keep the order they were added in.
    QList<VaultEntry> entries();

private:
    struct Pick
    {
        bool pinned;
        qint64 time;
        QString title; // for the order by title only: it is made once per pick, not per comparison
        std::variant<const Note *, const VaultFile *> item;
    };

    template <typename Item> void addItem(const Item &item)
    {
        m_picks.push_back({item.pinned, m_sort == NotesSort::created ? item.createdAt : item.updatedAt,
            m_sort == NotesSort::title ? VaultEntry::sortTitle(item) : QString(), &item});
    }

    NotesSort m_sort;
    std::vector<Pick> m_picks;
};
