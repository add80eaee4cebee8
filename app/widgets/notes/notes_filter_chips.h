#pragma once

#include "models/notes/notes_filter.h"

#include <QString>

// The display names and icons of the notes filters, shared by every notes screen.
class NotesFilterChips final
{
public:
    NotesFilterChips() = delete;

    static QString labelOf(NotesFilter filter);
    static char16_t iconOf(NotesFilter filter);
};
