#include "screens/file_viewer/pdf_match_marks.h"

#include <vector>

namespace PdfMatchMarks {

namespace {

// Past any page's size in points (PDF's limit is 14,400), and far inside an int in units.
constexpr double largestPagePoints = 1 << 20;

// Halves united, so that thousands of marks cost their number times its log.
QRegion unite(const std::vector<QRect> &marks, size_t begin, size_t end)
{
    if (end - begin == 1)
        return QRegion(marks[begin]);
    if (begin == end)
        return {};
    const size_t middle = begin + (end - begin) / 2;
    return unite(marks, begin, middle).united(unite(marks, middle, end));
}

} // namespace

QRectF toUnits(const QRectF &points)
{
    return QRectF(points.topLeft() * unitsPerPoint, points.size() * unitsPerPoint);
}

QRegion regionOf(const QList<QList<QRectF>> &rects)
{
    const QRectF largest(0, 0, largestPagePoints, largestPagePoints);
    std::vector<QRect> marks;
    for (const QList<QRectF> &match : rects) {
        for (const QRectF &rect : match) {
            // A rectangle with no number where its place should be (NaN) is not valid either.
            const QRectF kept = rect.normalized().intersected(largest);
            if (kept.isValid())
                marks.push_back(toUnits(kept).toAlignedRect());
        }
    }
    return unite(marks, 0, marks.size());
}

} // namespace PdfMatchMarks
