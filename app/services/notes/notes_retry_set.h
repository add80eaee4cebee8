#pragma once

#include <QStringList>

// What a failed write left behind on disk, to be written again in its current form.
struct NotesRetrySet
{
    QStringList notes;
    QStringList files;
    bool folders = false;
    bool settings = false;

    bool isEmpty() const { return notes.isEmpty() && files.isEmpty() && !folders && !settings; }
    void clear() { *this = NotesRetrySet{}; }
};
