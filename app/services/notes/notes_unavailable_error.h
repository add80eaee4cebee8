#pragma once

#include <stdexcept>

// The platform offers no application-support folder, so there is nowhere to keep notes.
class NotesUnavailableError : public std::runtime_error
{
public:
    NotesUnavailableError()
        : std::runtime_error("no application-support folder")
    { }
};
