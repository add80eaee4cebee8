#pragma once

#include <QString>
#include <stdexcept>

// The vault's error for a full disk; target is the file's path or the note's id.
class NotesStorageFullException : public std::runtime_error
{
public:
    explicit NotesStorageFullException(const QString &target)
        : std::runtime_error("Not enough storage to save " + target.toStdString())
        , m_target(target)
    { }

    QString target() const { return m_target; }

private:
    QString m_target;
};
