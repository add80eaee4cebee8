#pragma once

#include <QString>
#include <stdexcept>

// An interactive desktop Google sign-in could not be done; message is the text to show.
class DesktopGoogleSignInException : public std::runtime_error
{
public:
    explicit DesktopGoogleSignInException(QString message)
        : std::runtime_error(message.toStdString())
        , message(std::move(message))
    { }

    QString message;
};
