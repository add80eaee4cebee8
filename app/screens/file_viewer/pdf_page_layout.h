#pragma once

#include "screens/file_viewer/pdf_page_sizes.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <utility>

// Where the pages of a document lie in the scrolled view: one column, centred, with a gap
// between pages, at a scale in logical pixels per PDF point. The sizes come as runs with the
// heights above them summed (PdfPageSizes), so a new scale or width (every zoom step and resize)
// costs nothing per page. Positions are doubles: a column of millions of pages at the largest zoom
// lies far past the range of an int, and doubles stay exact far beyond it.
class PdfPageLayout final
{
public:
    static constexpr double gap = 12;

    PdfPageLayout() = default;
    PdfPageLayout(PdfPageSizes pointSizes, double scale, double viewportWidth);

    // Pages past the sizes given, up to the count, take the size of the last one.
    void extendTo(int count) { m_sizes.extendTo(count); }
    void setScale(double scale, double viewportWidth);
    double widestPoints() const { return m_sizes.widest(); }
    // Whether both lay out pages of the same sizes.
    bool hasSizesOf(const PdfPageLayout &other) const { return m_sizes == other.m_sizes; }

    int count() const { return m_sizes.count(); }
    QSizeF pointSize(int index) const { return m_sizes.at(index); }
    QRectF pageRect(int index) const;
    QSizeF contentSize() const;
    // The page at the height, or the next one when the height falls in a gap; -1 when empty.
    int pageAt(double y) const;
    // The first and last page that overlap the band [top, bottom); {0, -1} when none does.
    std::pair<int, int> pagesIn(double top, double bottom) const;

    // The pixel size of a page rendered at the scale, rounded up as pdftoppm rounds.
    static QSize renderSize(QSizeF points, double pixelsPerPoint);

private:
    double top(int index) const { return gap * (index + 1) + m_scale * m_sizes.heightAbove(index); }
    double bottom(int index) const { return top(index) + m_scale * pointSize(index).height(); }
    // The first page from `from` on for which `past` holds, `past` holding for every page after
    // it (the pages lie in order); count() when none.
    template <typename Past> int firstPast(int from, Past past) const;
    // The first page whose bottom lies below the height.
    int firstEndingBelow(double y) const;

    PdfPageSizes m_sizes;
    double m_scale = 1;
    double m_width = 0;
};
