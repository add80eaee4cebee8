#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Where the pages of a document lie in the scrolled view: one column, centred, with a gap
// between pages, at a scale in logical pixels per PDF point. The pages are held as runs of equal
// sizes, each with the height of the pages above it summed once per document, so a new scale or
// width (every zoom step and resize) costs nothing per page, and the millions of pages a document
// may claim, nearly all of one size, take a few runs. Positions are doubles: a column of millions
// of pages at the largest zoom lies far past the range of an int, and doubles stay exact far
// beyond it.
class PdfPageLayout final
{
public:
    static constexpr double gap = 12;
    // The longest side taken from a page, in points: PDF pages are at most 14,400, so only a
    // document's process lying about them meets it, and the column's height stays exact.
    static constexpr double maxSidePoints = 1 << 20;

    PdfPageLayout() = default;
    PdfPageLayout(const QList<QSizeF> &pointSizes, double scale, double viewportWidth);

    // Pages past the sizes given, up to the count, take the size of the last one.
    void extendTo(int count);
    void setScale(double scale, double viewportWidth);
    double widestPoints() const { return m_widest; }
    // Whether both lay out pages of the same sizes.
    bool hasSizesOf(const PdfPageLayout &other) const { return m_count == other.m_count && m_runs == other.m_runs; }

    int count() const { return m_count; }
    QSizeF pointSize(int index) const { return runOf(index).size; }
    QRectF pageRect(int index) const;
    QSizeF contentSize() const;
    // The page at the height, or the next one when the height falls in a gap; -1 when empty.
    int pageAt(double y) const;
    // The first and last page that overlap the band [top, bottom); {0, -1} when none does.
    std::pair<int, int> pagesIn(double top, double bottom) const;

    // The pixel size of a page rendered at the scale, rounded up as pdftoppm rounds.
    static QSize renderSize(QSizeF points, double pixelsPerPoint);

private:
    // Pages of one size, from `first` on up to the next run's first page.
    struct Run
    {
        int first;
        QSizeF size;
        // The heights, in points, of the pages above its first page.
        double above;
        bool operator==(const Run &) const = default;
    };

    const Run &runOf(int index) const;
    double top(int index) const;
    double bottom(int index) const { return top(index) + m_scale * pointSize(index).height(); }
    // The first page from `from` on for which `past` holds, `past` holding for every page after
    // it (the pages lie in order); count() when none.
    template <typename Past> int firstPast(int from, Past past) const;
    // The first page whose bottom lies below the height.
    int firstEndingBelow(double y) const;

    QList<Run> m_runs;
    int m_count = 0;
    // The heights, in points, of all the pages.
    double m_height = 0;
    double m_widest = 0;
    double m_scale = 1;
    double m_width = 0;
};
