#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Where the pages of a document lie in the scrolled view: one column, centred, with a gap
// between pages, at a scale in logical pixels per PDF point. The pages' heights are summed once
// per document, so a new scale or width (every zoom step and resize) costs nothing per page: a
// document of tens of thousands of pages lays out at once.
class PdfPageLayout final
{
public:
    static constexpr double gap = 12;

    PdfPageLayout() = default;
    PdfPageLayout(QList<QSizeF> pointSizes, double scale, double viewportWidth);

    void setScale(double scale, double viewportWidth);
    double widestPoints() const { return m_widest; }

    int count() const { return int(m_sizes.size()); }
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
    double top(int index) const { return gap * (index + 1) + m_scale * m_above.at(index); }
    double bottom(int index) const { return top(index) + m_scale * m_sizes.at(index).height(); }
    // The first page from `from` on for which `past` holds, `past` holding for every page after
    // it (the pages lie in order); count() when none.
    template <typename Past> int firstPast(int from, Past past) const;
    // The first page whose bottom lies below the height.
    int firstEndingBelow(double y) const;

    QList<QSizeF> m_sizes;
    // The heights, in points, of the pages above each page, and of them all at the end.
    QList<double> m_above;
    double m_widest = 0;
    double m_scale = 1;
    double m_width = 0;
};
