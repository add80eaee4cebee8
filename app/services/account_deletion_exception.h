#pragma once

#include <QString>
#include <stdexcept>

// The server did not delete the account; message is the text to show.
class AccountDeletionException : public std::runtime_error
{
public:
    explicit AccountDeletionException(QString message)
        : std::runtime_error(message.toStdString())
        , message(std::move(message))
    { }

    QString message;
};
