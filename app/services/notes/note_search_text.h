#pragma once

#include "models/notes/note.h"

#include <QString>

class SearchTerm;

// What a search matches a note against: Note::searchText, its fields lowered and joined by line
// breaks, kept compact. Most fields lower to themselves, and a query term never holds a line break,
// so only the fields that lowering changes are copied, and a term is sought in each field apart.
class NoteSearchText final
{
public:
    NoteSearchText() = default;
    explicit NoteSearchText(const Note &note);

    // term: lower-cased and without white space. note: the one this was prepared from.
    bool contains(const Note &note, const SearchTerm &term) const;

    bool operator==(const NoteSearchText &) const = default;

private:
    // Each group of fields is either copied lowered or sought in the note as it stands.
    enum Group : quint8 {
        title = 1,
        body = 2,
        items = 4,
        sourceApp = 8,
        topic = 16,
    };

    QString m_lowered; // the copied groups, lowered and joined by line breaks
    quint8 m_copied = 0; // the groups in m_lowered
};
