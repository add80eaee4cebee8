#pragma once

#include "json.h"
#include "models/notes/note.h"

#include <QHash>
#include <QList>

class QThreadPool;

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

// index.json, a cache of the note files that lets a load skip parsing the unchanged ones. Both
// directions are heavy for a large vault and run in background workers, never on the event loop.
class NotesIndex final
{
public:
    NotesIndex() = delete;

    // The notes of a well-formed index of version 1 by id, a later entry replacing an earlier one;
    // empty when the file is missing or malformed. Entries that are not readable notes are skipped.
    // The notes are read in parallel on the pool given, or on a pool of the read's own; never on
    // the pool the calling thread belongs to.
    static QHash<QString, NotesIndexEntry> read(const QString &file, QThreadPool *pool = nullptr);
    static Json document(const NotesIndexContent &content);
    // Writes the document atomically (AtomicJson::writeSync).
    static void write(const QString &file, const NotesIndexContent &content);
};
