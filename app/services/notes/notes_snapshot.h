#pragma once

#include "models/notes/note.h"
#include "models/notes/note_folder.h"
#include "models/notes/notes_settings.h"
#include "models/notes/vault_file.h"

#include <QHash>
#include <QList>
#include <QStringList>

// One account's notes folder as the loader found it; copied back from its worker.
struct NotesSnapshot
{
    QList<Note> notes; // in the order of the folder listing
    QStringList searchTexts; // Note::searchText of each note, prepared off the event loop
    QHash<QString, qint64> mtimes; // note id -> file time in whole milliseconds
    QList<NoteFolder> folders;
    QList<VaultFile> files;
    NotesSettings settings;
    int unreadable = 0; // note files set aside in this load
    // Notes taken from the index because their file could not be read: they have no file now.
    QStringList recovered;
};
