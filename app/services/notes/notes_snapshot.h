#pragma once

#include "models/notes/note.h"
#include "models/notes/note_folder.h"
#include "models/notes/notes_settings.h"
#include "models/notes/vault_file.h"
#include "services/notes/note_records.h"

#include <QList>
#include <QStringList>

// One account's notes folder as the loader found it; copied back from its worker.
struct NotesSnapshot
{
    // In the order of the folder listing, each with its search text, prepared off the event loop;
    // the service takes them over as they are.
    NoteRecords notes; // with their files' times in whole milliseconds
    QList<NoteFolder> folders;
    QList<VaultFile> files;
    NotesSettings settings;
    int unreadable = 0; // note files set aside in this load
    // Notes taken from the index because their file could not be read: they have no file now.
    QStringList recovered;
};
