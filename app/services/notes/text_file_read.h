#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a text file read for viewing, through one handle: a file that grows or is
// replaced after a size check is never read past the limit.
struct TextFileRead
{
    QByteArray bytes; // empty when the file is too large
    qint64 sizeOnDisk = 0; // as the open handle reports it
    bool tooLarge = false;

    // Reads at most maxBytes + 1 bytes of a regular file (links are not followed); more than
    // maxBytes makes it too large. Throws NotesFileError when the file cannot be opened or read,
    // or is not a regular file.
    static TextFileRead read(const QString &path, qint64 maxBytes);
};
