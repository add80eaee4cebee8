#pragma once

#include <QList>
#include <QString>

// A search of one page's text that finds what Qt PDF's search of the page finds (PDFium's text
// find, matching neither case nor whole words), match for match and in the same order, so that the
// matches counted and gone to are the ones the library marks, and its rectangles can be taken by
// rank. Its rules: the page's text and the search text are lower-cased a character at a time (ς
// stays ς and µ stays µ, İ becomes i); the search text is cut into words at its spaces, and every
// character outside Latin-1, Cyrillic, Arabic and general punctuation (Greek and CJK among them)
// is a word of its own; a match is the words in order with nothing but spaces, line ends or
// no-break spaces between them, and nothing at all only beside a word of one such character;
// after a match the search goes on past it, and after a start that fails, past that start's first
// word.
namespace PdfPageSearch {

struct Match
{
    // In the page's text as getAllText gives it, in UTF-16 units; across a line's end a match
    // holds the line's end.
    int textIndex;
    int length;
};

struct Found
{
    // The first matches, as many as were to be kept.
    QList<Match> matches;
    // Every match on the page, those past the kept ones too.
    qsizetype count = 0;
};

// The text as it is searched: PDFium takes a leading space for a word that must follow white
// space, and aborts the process for a text ending with a space on some pages.
QString searchedText(const QString &text);
// The matches of a searched text in the page's text; none for an empty text.
Found find(const QString &pageText, const QString &searched, qsizetype keep);

} // namespace PdfPageSearch
