/*
 * Carries a failed e-mail sign-in as an exception, with display text and an optional code.
 */
#pragma once

#include "models/email_auth_reply.h"

#include <optional>
#include <QString>
#include <stdexcept>

// An e-mail sign-in failed; message is the text to show.
class EmailAuthException : public std::runtime_error
{
public:
    // The base is initialised first, so it reads the parameter before the member moves from it.
    explicit EmailAuthException(QString message, std::optional<QString> code = std::nullopt)
        : std::runtime_error(message.toStdString())
        , message(std::move(message))
        , code(std::move(code))
    { }

    static EmailAuthException from(const EmailAuthReply &reply);

    QString message;
    std::optional<QString> code;
};
