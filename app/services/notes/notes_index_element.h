#pragma once

#include "services/notes/notes_index.h"

#include <optional>
#include <string_view>

// One element of the index's list of notes. Building a document for each of them took most of an
// open, so the form the index is written in is read straight into the note; any other text, damaged
// or merely unusual, goes through the document and reads exactly as it always did.
class NotesIndexElement final
{
public:
    NotesIndexElement() = delete;

    struct Reading
    {
        bool wellFormed = false; // the text is one JSON value
        std::optional<NotesIndexEntry> entry; // none when the value is not a readable note
    };

    static Reading read(std::string_view text);
    // The entry of a text in the written form, without a document; none for any other text, even
    // one that holds a readable note. What it gives equals what readDocument gives.
    static std::optional<NotesIndexEntry> readPlain(std::string_view text);
    // The same for the element text starts with, followed by anything, read into entry, which
    // starts as a new one; length gets its length. False leaves entry partly read.
    static bool readPlainAtStart(std::string_view text, size_t &length, NotesIndexEntry &entry);
    static Reading readDocument(std::string_view text);
};
