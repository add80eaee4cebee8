#pragma once

#include <QList>
#include <QSizeF>

// A document's page sizes in points, in page order, held as runs of equal sizes with the height
// of the pages above each run summed as it is added. The millions of pages a document may claim,
// nearly all of one size, take a few runs, and they are added a frame of sizes at a time as they
// come, never in one pass over every page on the UI thread.
class PdfPageSizes final
{
public:
    // The longest side taken from a page, in points: PDF pages are at most 14,400, so only a
    // document's process lying about them meets it, and the column's height stays exact.
    static constexpr double maxSidePoints = 1 << 20;

    PdfPageSizes() = default;
    explicit PdfPageSizes(const QList<QSizeF> &sizes) { append(sizes); }

    // The sizes of the pages that follow.
    void append(const QList<QSizeF> &sizes);
    // Pages past the sizes given, up to the count, take the size of the last one.
    void extendTo(int count);

    int count() const { return m_count; }
    QSizeF at(int index) const { return runOf(index).size; }
    // The heights of the pages above the page, and of all of them.
    double heightAbove(int index) const;
    double height() const { return m_height; }
    double widest() const { return m_widest; }

    bool operator==(const PdfPageSizes &other) const { return m_count == other.m_count && m_runs == other.m_runs; }

private:
    // Pages of one size, from `first` on up to the next run's first page.
    struct Run
    {
        int first;
        QSizeF size;
        // The heights of the pages above its first page.
        double above;
        bool operator==(const Run &) const = default;
    };

    const Run &runOf(int index) const;
    // The height of every page, the last run reaching up to the count.
    void endAtCount();

    QList<Run> m_runs;
    int m_count = 0;
    double m_height = 0;
    double m_widest = 0;
};
