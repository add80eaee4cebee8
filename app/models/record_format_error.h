#pragma once

#include <QString>
#include <stdexcept>

// A stored or received record that cannot be read: a required value is missing or of the wrong kind.
class RecordFormatError : public std::runtime_error
{
public:
    explicit RecordFormatError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
    QString message() const { return QString::fromUtf8(what()); }
};
