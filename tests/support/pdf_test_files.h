#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Real PDF files for the viewer and journey tests, written as a few lines of PDF and rebuilt by qpdf, and the
// poppler tools' own answers about them.
namespace pdf_test_files {

// Every page is 300 × 400 points with a black box from (40, 280) to (160, 360), in points from
// the top left, and lines of the search word in mixed case.
inline constexpr double pageWidth = 300;
inline constexpr double pageHeight = 400;
inline const QString word = QStringLiteral("quokka");

// A PDF of the pages, each with the word that many times; the file's path. Pages of another size
// keep the box and the text at the same place from their bottom left corner.
QString makePdf(const QString &path, int pages, int wordsPerPage = 2, QSizeF points = QSizeF(pageWidth, pageHeight));
// qpdf --encrypt <user> owner 256: an empty user password opens without one.
QString encrypted(const QString &source, const QString &userPassword, const QString &path);
QString empty(const QString &path);
// The pages of the files, one after another.
QString joined(const QStringList &sources, const QString &path);
QString truncated(const QString &source, const QString &path);
// A well-formed file whose page tree lists itself as its only kid: PDFium never finishes opening it.
QString selfListingPageTree(const QString &path);

// One page of that size in points, with the box at its bottom left.
QString sizedPage(const QString &path, QSizeF points);

// Documents that keep PDFium busy for seconds though they are small files. One page whose
// content draws a form that draws the next one twice, `depth` forms deep: 2^depth boxes.
QString nestedForms(const QString &path, int depth);
// One page with that many one-point boxes, each filled on its own, in a compressed stream.
QString manyBoxes(const QString &path, int boxes);
// That many pages, each with the word once, in compressed object streams.
QString manyPages(const QString &path, int pages);
// One A4 page of that many lines of 5.5-point prose, each as long as the page is wide, as crowded
// as small print: 124 lines hold about 23,700 characters and 3,600 letters e.
QString crowdedPage(const QString &path, int lines);

// One page of the lines, from the top, in a font of that size: any characters, Greek and
// letters past Unicode's first plane among them, each read back as written (through the font's
// map to Unicode) and all equally wide; drawn as themselves are ASCII, and µ and μ both as mu.
QString textPage(
    const QString &path, const QStringList &lines, double fontSize = 14, QSizeF points = QSizeF(pageWidth, pageHeight));

// How often pdftotext's output holds the word, in any case.
int pdftotextCount(const QString &path);
// pdftoppm's rendering of one page (counted from 1) at the resolution.
QImage pdftoppmPage(const QString &path, int page, int dpi);
// The image over white paper, as the viewer shows it.
QImage onPaper(const QImage &image);

} // namespace pdf_test_files
