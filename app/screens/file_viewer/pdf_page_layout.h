#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Where the pages of a document lie in the scrolled view: one column, centred, with a gap
// between pages, at a scale in logical pixels per PDF point.
class PdfPageLayout final
{
public:
    static constexpr double gap = 12;

    PdfPageLayout() = default;
    PdfPageLayout(QList<QSizeF> pointSizes, double scale, double viewportWidth);

    int count() const { return int(m_rects.size()); }
    QRectF pageRect(int index) const { return m_rects.at(index); }
    QSizeF contentSize() const { return m_content; }
    // The page at the height, or the next one when the height falls in a gap; -1 when empty.
    int pageAt(double y) const;
    // The first and last page that overlap the band [top, bottom); {0, -1} when none does.
    std::pair<int, int> pagesIn(double top, double bottom) const;

    // The pixel size of a page rendered at the scale, rounded up as pdftoppm rounds.
    static QSize renderSize(QSizeF points, double pixelsPerPoint);

private:
    QList<QRectF> m_rects;
    QSizeF m_content;
};
