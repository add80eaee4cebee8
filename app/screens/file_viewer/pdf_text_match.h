#pragma once

#include <QList>
#include <QRectF>

// One place a search text was found: its page, its place in the page's text and its rectangles
// in the page's points (empty until that page's rectangles are read).
struct PdfTextMatch
{
    int pageIndex = 0;
    int textIndex = 0;
    int length = 0;
    QList<QRectF> rects;
};
