#pragma once

#include <cstring>
#include <QFile>
#include <QString>
#include <stdexcept>

// A failed file-system call of the notes vault, keeping the operating system's error code.
class NotesFileError : public std::runtime_error
{
public:
    NotesFileError(const char *operation, const QString &path, int code)
        : std::runtime_error(
            std::string(operation) + ' ' + QFile::encodeName(path).toStdString() + ": " + std::strerror(code))
        , m_path(path)
        , m_code(code)
    { }

    int code() const { return m_code; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_code;
};
