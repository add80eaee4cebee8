#pragma once

#include <stdexcept>
#include <string>

// A stored notes record that cannot be read; the caller decides whether to skip, rebuild or set it aside.
class NotesReadError : public std::runtime_error
{
public:
    explicit NotesReadError(const std::string &what)
        : std::runtime_error(what)
    { }
};
