#pragma once

#include <QFile>
#include <QString>
#include <stdexcept>

// A path handed over for import that is not a regular file directly inside the staging folder.
class NotesStagedFileError : public std::runtime_error
{
public:
    explicit NotesStagedFileError(const QString &path)
        : std::runtime_error("not a staged file: " + QFile::encodeName(path).toStdString())
    { }
};
