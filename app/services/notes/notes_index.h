#pragma once

#include "json.h"
#include "models/notes/note.h"

#include <optional>
#include <QHash>
#include <QList>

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
    QString searchText; // Note::searchText, prepared by NotesIndex::read beside the parse
};

// What a read of the index found: its entries in the order of its list, and where each id's entry is.
struct NotesIndexEntries
{
    QList<std::optional<NotesIndexEntry>> entries; // one per element; none where it is no readable note
    QHash<QString, qsizetype> positions; // note id -> the position of its last entry

    // The entry the id counts with; null when the index has none.
    NotesIndexEntry *find(const QString &id)
    {
        const auto it = positions.constFind(id);
        return it == positions.cend() ? nullptr : &*entries[*it];
    }
    qsizetype size() const { return positions.size(); }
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
