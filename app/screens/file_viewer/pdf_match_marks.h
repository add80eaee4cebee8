#pragma once

#include <QList>
#include <QRectF>
#include <QRegion>

// The marks of a search's matches on a page as they are painted: one region in whole units of a
// sixteenth of a point, finer than any screen's pixel. Uniting the thousands of rectangles of a
// crowded page takes a while, so each part of them is united where it is read, off the UI thread,
// which only adds the parts up and paints.
namespace PdfMatchMarks {

inline constexpr int unitsPerPoint = 16;

QRectF toUnits(const QRectF &points);
// The rectangles' union, in units; each within the largest page there is, since an answer may
// hold anything.
QRegion regionOf(const QList<QList<QRectF>> &rects);

} // namespace PdfMatchMarks
