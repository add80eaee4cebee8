#pragma once

#include "models/notes/note.h"
#include "services/notes/note_search_text.h"
#include "services/notes/record_map.h"

#include <optional>
#include <vector>

// The open vault's notes by id, in insertion order, each kept with its search text so that a query
// lowers no note text of its own, and with the time of its file after its last write or load.
class NoteRecords final
{
    struct Entry
    {
        Note note;
        NoteSearchText searchText;
        qint64 fileTime = -1; // none

        friend const QString &recordIdOf(const Entry &entry) { return entry.note.id; }
    };

public:
    // A load's notes, each put at its own place by any one thread, several at once: moving the notes
    // of a large vault in one by one took a good part of a load. Places left empty hold no note.
    class Batch
    {
    public:
        explicit Batch(qsizetype places)
            : m_slots(size_t(places))
            , m_hashes(size_t(places))
        { }
        // id is the note's own, given apart so that a caller holding it near at hand spares the
        // note's, which a load reads cold. It is hashed here, by the putting thread, so that
        // adopting the batch reads no id.
        void put(qsizetype at, QStringView id, Note &&note, NoteSearchText &&searchText, qint64 fileTime)
        {
            Q_ASSERT(id == note.id);
            m_hashes[size_t(at)] = recordIdHash(id);
            // Made in place: a note is large, and a load moves thousands of them.
            m_slots[size_t(at)].emplace(std::move(note), std::move(searchText), fileTime);
        }

    private:
        friend class NoteRecords;
        std::vector<std::optional<Entry>> m_slots;
        std::vector<std::optional<std::size_t>> m_hashes; // none for an empty place
    };

    const Note *find(const QString &id) const
    {
        const Entry *entry = m_entries.find(id);
        return entry ? &entry->note : nullptr;
    }
    bool contains(const QString &id) const { return m_entries.contains(id); }
    qsizetype size() const { return m_entries.size(); }
    // -1 for a note without a file time, or no note.
    qint64 fileTime(const QString &id) const
    {
        const Entry *entry = m_entries.find(id);
        return entry ? entry->fileTime : -1;
    }
    void setFileTime(const QString &id, qint64 time)
    {
        if (Entry *entry = m_entries.find(id))
            entry->fileTime = time;
    }

    void put(Note note)
    {
        NoteSearchText searchText(note);
        put(std::move(note), std::move(searchText));
    }
    // For a search text prepared elsewhere, such as in the loader's worker. A note put again keeps
    // its file's time until the file is written.
    void put(Note note, NoteSearchText searchText)
    {
        const qint64 time = fileTime(note.id);
        m_entries.put(Entry{std::move(note), std::move(searchText), time});
    }
    // Replaces every note by the batch's, in the order of their places.
    void adopt(Batch batch) { m_entries.adopt(std::move(batch.m_slots), batch.m_hashes); }
    bool remove(const QString &id) { return m_entries.remove(id); }
    void clear() { m_entries.clear(); }

    template <typename Fn> void forEach(Fn fn) const
    {
        m_entries.forEach([&](const Entry &entry) { fn(entry.note); });
    }
    // The notes at places first up to last (see RecordMap::places), which threads may walk apart.
    qsizetype places() const { return m_entries.places(); }
    template <typename Fn> void forEachWithSearchTextIn(qsizetype first, qsizetype last, Fn fn) const
    {
        m_entries.forEachIn(first, last, [&](const Entry &entry) { fn(entry.note, entry.searchText); });
    }
    template <typename Fn> void forEachWithFileTime(Fn fn) const
    {
        m_entries.forEach([&](const Entry &entry) { fn(entry.note, entry.fileTime); });
    }

private:
    RecordMap<Entry> m_entries;
};
