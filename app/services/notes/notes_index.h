#pragma once

#include "json.h"
#include "models/notes/note.h"
#include "services/notes/note_search_text.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QStringList>
#include <utility>
#include <vector>

// What the index holds: every note with its file's time after its last write or load.
struct NotesIndexContent
{
    QList<Note> notes;
    // Each note's file time in milliseconds, in the order of the notes; a note without one, -1 or
    // past the list's end, is written with -1.
    QList<qint64> mtimes;
    qint64 generatedAt = 0;
};

struct NotesIndexEntry
{
    Note note;
    qint64 mtime = -1;
    NoteSearchText searchText; // prepared by NotesIndex::read beside the parse
};

// What a read of the index found: its entries in the order of its list, and where each id's entry is.
class NotesIndexEntries
{
public:
    // The entries kept in parts, each part a run of the list read by one thread.
    using Part = std::vector<std::optional<NotesIndexEntry>>;

    // One per element of the list; none where it is no readable note.
    qsizetype size() const { return m_partStarts.empty() ? 0 : m_partStarts.back() + qsizetype(m_parts.back().size()); }
    std::optional<NotesIndexEntry> &entry(qsizetype at);
    const std::optional<NotesIndexEntry> &entry(qsizetype at) const;
    // The position of the entry the id counts with, its last one; -1 when the index has none.
    qsizetype positionOf(QStringView id) const;
    NotesIndexEntry *find(const QString &id)
    {
        const qsizetype at = positionOf(id);
        return at < 0 ? nullptr : &*entry(at);
    }
    QStringList ids() const; // each id once, in the order of its last entry

    // The next run of entries, at the end.
    void append(Part part);
    // Whether the look-ups can hold count ids of idUnits characters in all.
    static bool canKey(qsizetype count, qsizetype idUnits);
    // Makes room for that many, which canKey allows.
    void reserveKeys(qsizetype count, qsizetype idUnits);
    // Adds a readable entry's id to the look-ups, its characters at idStart of the room made. Several
    // threads may add at once, each with positions and characters of its own.
    void key(size_t hash, qsizetype at, qsizetype idStart, QStringView id);

private:
    // Small, so that more of the table stays near at hand in the look-ups.
    struct Keyed
    {
        quint32 hashHigh = 0; // the upper half: the slot tells the lower
        qint32 at = -1; // none in an empty slot
        quint32 idStart = 0; // in m_idText
        quint32 idLength = 0;
    };
    std::vector<Part> m_parts;
    std::vector<qsizetype> m_partStarts; // the position of each part's first entry
    // A table of open addressing, a power of two in size and at most half full: a look-up meets one
    // or two slots, where searching a sorted list met a dozen cold ones.
    std::vector<Keyed> m_keys;
    // The ids one after another, compared there rather than in the notes all over memory. The
    // entries' notes may so be moved out while other ids are looked up.
    std::unique_ptr<char16_t[]> m_idText;
};

// index.json, a cache of the note files that lets a load skip parsing the unchanged ones. Both
// directions are heavy for a large vault and run in background workers, never on the event loop.
class NotesIndex final
{
public:
    NotesIndex() = delete;

    // The notes of a well-formed index of version 1, a later entry of an id replacing an earlier one;
    // empty when the file is missing or malformed. Entries that are not readable notes are skipped.
    // A large list is read in parts side by side, by the calling thread and NotesThreadPools::pieces;
    // a thread with no part left runs meanwhile() until it answers that it found nothing to do, and
    // a failure of meanwhile is thrown. Never call it from a thread of that pool.
    static NotesIndexEntries read(
        const QString &file, const std::function<bool()> &meanwhile = [] { return false; });
    static Json document(const NotesIndexContent &content);
    // Writes the document atomically (AtomicJson::writeSync).
    static void write(const QString &file, const NotesIndexContent &content);
};
