#pragma once

#include "json.h"
#include "models/notes/note.h"
#include "services/notes/note_search_text.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QStringList>
#include <utility>
#include <vector>

// What the index holds: every note with its file's time after its last write or load.
struct NotesIndexContent
{
    QList<Note> notes;
    QHash<QString, qint64> mtimes; // note id -> milliseconds; a note without one is written with -1
    qint64 generatedAt = 0;
};

struct NotesIndexEntry
{
    Note note;
    qint64 mtime = -1;
    NoteSearchText searchText; // prepared by NotesIndex::read beside the parse
};

// What a read of the index found: its entries in the order of its list, and where each id's entry is.
struct NotesIndexEntries
{
    QList<std::optional<NotesIndexEntry>> entries; // one per element; none where it is no readable note
    // (hash of the id, position) of each readable entry, sorted: a map built from plain numbers that
    // the parse prepared in parallel, where a hash table of ids took a load's time one by one.
    std::vector<std::pair<size_t, qsizetype>> byHash;

    // The position of the entry the id counts with, its last one; -1 when the index has none.
    qsizetype positionOf(const QString &id) const;
    NotesIndexEntry *find(const QString &id)
    {
        const qsizetype at = positionOf(id);
        return at < 0 ? nullptr : &*entries[at];
    }
    QStringList ids() const; // each id once, in the order of its last entry
};

// index.json, a cache of the note files that lets a load skip parsing the unchanged ones. Both
// directions are heavy for a large vault and run in background workers, never on the event loop.
class NotesIndex final
{
public:
    NotesIndex() = delete;

    // The notes of a well-formed index of version 1, a later entry of an id replacing an earlier one;
    // empty when the file is missing or malformed. Entries that are not readable notes are skipped.
    // The notes are read in parallel on NotesThreadPools::pieces, with the calling thread taking part:
    // never call it from a thread of that pool.
    static NotesIndexEntries read(const QString &file);
    static Json document(const NotesIndexContent &content);
    // Writes the document atomically (AtomicJson::writeSync).
    static void write(const QString &file, const NotesIndexContent &content);
};
