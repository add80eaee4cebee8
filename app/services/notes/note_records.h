#pragma once

#include "models/notes/note.h"
#include "services/notes/note_search_text.h"
#include "services/notes/record_map.h"

#include <optional>
#include <vector>

// The open vault's notes by id, in insertion order, each kept with its search text so that a query
// lowers no note text of its own.
class NoteRecords final
{
    struct Entry
    {
        QString id;
        Note note;
        NoteSearchText searchText;
    };

public:
    // A load's notes, each put at its own place by any one thread, several at once: moving the notes
    // of a large vault in one by one took a good part of a load. Places left empty hold no note.
    class Batch
    {
    public:
        explicit Batch(qsizetype places)
            : m_slots(size_t(places))
        { }
        // id is the note's own, given apart so that a caller holding a copy near at hand spares the
        // note's, which a load reads cold.
        void put(qsizetype at, QString id, Note note, NoteSearchText searchText)
        {
            Q_ASSERT(id == note.id);
            m_slots[size_t(at)].emplace(Entry{std::move(id), std::move(note), std::move(searchText)});
        }
        // The place of each note's id, made beside the notes being put (indexing them one by one
        // after took as long again): it names every place put, each id once, and nothing else.
        void setPlaces(QHash<QString, std::size_t> places) { m_places = std::move(places); }

    private:
        friend class NoteRecords;
        std::vector<std::optional<Entry>> m_slots;
        std::optional<QHash<QString, std::size_t>> m_places;
    };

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
    // Replaces every note by the batch's, in the order of their places.
    void adopt(Batch batch)
    {
        if (batch.m_places)
            m_entries.adopt(std::move(batch.m_slots), std::move(*batch.m_places));
        else
            m_entries.adopt(std::move(batch.m_slots));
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
    RecordMap<Entry> m_entries;
};
