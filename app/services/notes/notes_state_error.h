#pragma once

#include <stdexcept>
#include <string>

// A refusal because the store is not ready ("Notes are not loaded").
class NotesStateError : public std::runtime_error
{
public:
    explicit NotesStateError(const std::string &message)
        : std::runtime_error(message)
    { }
};
