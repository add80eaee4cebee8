#pragma once

#include "models/notes/note.h"
#include "services/notes/note_search_text.h"
#include "services/notes/record_map.h"

// The open vault's notes by id, in insertion order, each kept with its search text so that a query
// lowers no note text of its own.
class NoteRecords final
{
public:
    const Note *find(const QString &id) const
    {
        const Entry *entry = m_entries.find(id);
        return entry ? &entry->note : nullptr;
    }
    bool contains(const QString &id) const { return m_entries.contains(id); }
    qsizetype size() const { return m_entries.size(); }

    void put(Note note)
    {
        NoteSearchText searchText(note);
        put(std::move(note), std::move(searchText));
    }
    // For a search text prepared elsewhere, such as in the loader's worker.
    void put(Note note, NoteSearchText searchText)
    {
        QString id = note.id;
        m_entries.put(Entry{std::move(id), std::move(note), std::move(searchText)});
    }
    bool remove(const QString &id) { return m_entries.remove(id); }
    void reserve(qsizetype count) { m_entries.reserve(count); }
    void clear() { m_entries.clear(); }

    template <typename Fn> void forEach(Fn fn) const
    {
        m_entries.forEach([&](const Entry &entry) { fn(entry.note); });
    }
    template <typename Fn> void forEachWithSearchText(Fn fn) const
    {
        m_entries.forEach([&](const Entry &entry) { fn(entry.note, entry.searchText); });
    }
    QList<Note> values() const
    {
        QList<Note> out;
        out.reserve(size());
        forEach([&](const Note &note) { out.append(note); });
        return out;
    }

private:
    struct Entry
    {
        QString id;
        Note note;
        NoteSearchText searchText;
    };

    RecordMap<Entry> m_entries;
};
