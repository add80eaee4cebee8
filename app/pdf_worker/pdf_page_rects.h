#pragma once

#include <optional>
#include <QList>
#include <QRectF>
#include <QString>

class QPdfDocument;
class QPdfSearchModel;

// The rectangles, in the page's points, of a search's matches on one page. A match read on its
// own costs a load of the page and its text, so a crowded page would cost its matches times its
// text; PDFium's own search of the page reads it once and gives every match's rectangles. But it
// does not find what we find: it lower-cases where we fold case (µ and μ, ς and σ meet only for
// us; İ is i only for it) and takes any run of spaces or a line's end between words. So one of
// its matches gives a match of ours its rectangles only when the text it quotes around itself
// lies around ours, at the places its own rectangles chose; the others are read on their own.
namespace PdfPageRects {

struct Range
{
    // In the page's text as getAllText gives it.
    int textIndex;
    int length;
};

// Each range's rectangles, as the search (of the same text, over the same document) gives them
// for that very match; none where none of its matches is shown to be that one.
QList<std::optional<QList<QRectF>>> readPage(
    QPdfSearchModel &search, int page, const QString &pageText, const QList<Range> &ranges);
// One range's rectangles, read on its own.
QList<QRectF> readOne(QPdfDocument &pdf, int page, const QString &pageText, Range range);

} // namespace PdfPageRects
