#pragma once

#include <optional>
#include <QList>
#include <QRectF>
#include <QString>

class QPdfDocument;

// The rectangles, in the page's points, of a search's matches on one page. A match read on its
// own costs a load of the page and its text, so a crowded page would cost its matches times its
// text; PDFium's own search of the page reads it once and gives every match's rectangles, which
// line up with ours when it finds as many as we did (both find case-insensitively in text order).
// Where they cannot be lined up, each match is read on its own.
namespace PdfPageRects {

struct Range
{
    int textIndex;
    int length;
};

// Each range's rectangles as one pass over the page gives them; none where it does not line up.
QList<std::optional<QList<QRectF>>> readPage(
    QPdfDocument &pdf, int page, const QString &text, const QList<Range> &ranges);
// One range's rectangles, read on its own.
QList<QRectF> readOne(QPdfDocument &pdf, int page, Range range);

} // namespace PdfPageRects
