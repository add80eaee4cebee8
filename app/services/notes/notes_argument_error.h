#pragma once

#include <stdexcept>
#include <string>

// A refused argument; the message is the text the screens show.
class NotesArgumentError : public std::invalid_argument
{
public:
    explicit NotesArgumentError(const std::string &message)
        : std::invalid_argument(message)
    { }
};
