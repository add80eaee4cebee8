/*
 * Builds PDF files as bytes for tests and runs qpdf, pdftotext and pdftoppm on them through
 * runTool(). The makers that call writeObjects() pass a list of object bodies, which it numbers by
 * position, so references inside the bodies ("5 0 R") depend on the order of the list. makePdf()
 * numbers its objects itself and leaves the cross-reference table to qpdf. A failing tool is
 * recorded as a test failure, and the helper still returns.
 */
#include "pdf_test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

namespace pdf_test_files {

namespace {

// okCodes are the exit codes that count as success. A tool that does not start or runs longer than
// a minute fails the test and gives empty bytes.
QByteArray runTool(const QString &program, const QStringList &arguments, QList<int> okCodes = {0})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || !okCodes.contains(process.exitCode())) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// PDF counts y from the bottom, so the box spans 40 to 120, which is 280 to 360 from the top of a
// 400-point page. Words go four to a line: six words give lines of four and two, at baselines 352
// and 334.
QByteArray pageContent(int page, int words)
{
    static const QStringList forms{QStringLiteral("quokka"), QStringLiteral("Quokka"), QStringLiteral("QUOKKA")};
    QByteArray content = "0 0 0 rg 40 40 120 80 re f\n";
    double baseline = 370;
    content
        += "BT /F1 12 Tf 40 " + QByteArray::number(baseline) + " Td (Page " + QByteArray::number(page) + ") Tj ET\n";
    for (int written = 0; written < words; written += 4) {
        baseline -= 18;
        QStringList line;
        for (int index = written; index < std::min(words, written + 4); ++index)
            line.append(forms.at(index % forms.size()));
        content
            += "BT /F1 14 Tf 40 " + QByteArray::number(baseline) + " Td (" + line.join(u' ').toLatin1() + ") Tj ET\n";
    }
    return content;
}

// Writes the objects (numbered from 1) with a cross-reference table of their own.
QString writeObjects(const QString &path, const QList<QByteArray> &objects)
{
    QByteArray pdf = "%PDF-1.5\n";
    QByteArray table = "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype index = 0; index < objects.size(); ++index) {
        // The offset is taken before the object is appended; the first is 0000000009, the header's
        // length. The format demands entries of exactly 20 bytes, hence the padding and the space
        // before the newline.
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const QByteArray start = QByteArray::number(pdf.size());
    pdf += table + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + start + "\n%%EOF\n";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    return path;
}

QByteArray stream(const QByteArray &dictionary, const QByteArray &content, bool compressed)
{
    // qCompress is a zlib stream behind a four-byte length: without it, what /FlateDecode reads.
    const QByteArray data = compressed ? qCompress(content, 9).mid(4) : content;
    // /Length is the size after compression, without the line breaks around the data.
    return "<< " + dictionary + (compressed ? " /Filter /FlateDecode" : "") + " /Length "
        + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Fits only a list whose second object is this tree and whose third is the page.
const QByteArray onePageTree = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";

} // namespace

QString makePdf(const QString &path, int pages, int wordsPerPage, QSizeF points)
{
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its content for each page. No
    // cross-reference table: qpdf rebuilds it.
    QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    QByteArray kids;
    // Pages take the even numbers from 4 and their contents the odd ones from 5: two pages are
    // objects 4 and 6 with contents 5 and 7, and /Size is 8.
    for (int page = 0; page < pages; ++page)
        kids += QByteArray::number(4 + 2 * page) + " 0 R ";
    pdf += "2 0 obj << /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >> endobj\n";
    pdf += "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
    const QByteArray box
        = "[0 0 " + QByteArray::number(points.width()) + " " + QByteArray::number(points.height()) + "]";
    for (int page = 0; page < pages; ++page) {
        const QByteArray content = pageContent(page + 1, wordsPerPage);
        pdf += QByteArray::number(4 + 2 * page) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox " + box + " "
            + "/Resources << /Font << /F1 3 0 R >> >> /Contents " + QByteArray::number(5 + 2 * page)
            + " 0 R >> endobj\n";
        pdf += QByteArray::number(5 + 2 * page) + " 0 obj << /Length " + QByteArray::number(content.size())
            + " >>\nstream\n" + content + "endstream\nendobj\n";
    }
    pdf += "trailer << /Root 1 0 R /Size " + QByteArray::number(4 + 2 * pages) + " >>\n%%EOF\n";
    const QString raw = path + QStringLiteral(".raw");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(raw);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing flushes the buffered bytes, which qpdf is about to read from the disk.
    file.close();
    // Exit code 3: rebuilt with warnings (the missing table).
    runTool(QStringLiteral("qpdf"), {raw, path}, {0, 3});
    QFile::remove(raw);
    return path;
}

QString encrypted(const QString &source, const QString &userPassword, const QString &path)
{
    // qpdf expects user password, owner password and key length in this order; the -- ends the
    // encryption options.
    runTool(QStringLiteral("qpdf"),
        {QStringLiteral("--encrypt"), userPassword, QStringLiteral("owner"), QStringLiteral("256"),
            QStringLiteral("--"), source, path});
    return path;
}

QString empty(const QString &path)
{
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--empty"), path});
    return path;
}

QString joined(const QStringList &sources, const QString &path)
{
    // Without page ranges qpdf takes all pages of each source.
    runTool(QStringLiteral("qpdf"),
        QStringList{QStringLiteral("--empty"), QStringLiteral("--pages")} + sources
            + QStringList{QStringLiteral("--"), path});
    return path;
}

QString truncated(const QString &source, const QString &path)
{
    QFile in(source);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // Keeps the first half, rounded down, so the trailer at the end of the file is lost.
    out.write(bytes.left(bytes.size() / 2));
    return path;
}

QString selfListingPageTree(const QString &path)
{
    // Object 2 is its own kid, so a walk down the tree never reaches the page that /Count
    // promises.
    return writeObjects(path, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"});
}

QString sizedPage(const QString &path, QSizeF points)
{
    const QByteArray box = QByteArray::number(points.width()) + " " + QByteArray::number(points.height());
    return writeObjects(path,
        {"<< /Type /Catalog /Pages 2 0 R >>", onePageTree,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box + "] /Contents 4 0 R >>",
            stream({}, "0 0 0 rg 40 40 120 80 re f\n", false)});
}

// Forms are objects 5 onwards, and the page draws object 5, so depth must be at least 1. With
// depth 3, form 5 draws 6 twice and 6 draws 7 twice: the single box in 7 is painted four times.
QString nestedForms(const QString &path, int depth)
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", onePageTree,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Resources << /XObject << /X 5 0 R >> >> "
        "/Contents 4 0 R >>",
        stream({}, "/X Do\n", false)};
    for (int level = 0; level < depth; ++level) {
        const QByteArray form = "/Type /XObject /Subtype /Form /BBox [0 0 300 400]";
        if (level + 1 == depth) {
            objects.append(stream(form, "0 0 0 rg 40 40 120 80 re f\n", false));
        } else {
            // This form will be number size + 1, so the next one is size + 2: with four objects
            // listed, form 5 names 6.
            const QByteArray next = QByteArray::number(objects.size() + 2);
            objects.append(
                stream(form + " /Resources << /XObject << /X " + next + " 0 R >> >>", "/X Do /X Do\n", false));
        }
    }
    return writeObjects(path, objects);
}

QString manyBoxes(const QString &path, int boxes)
{
    // These 24 bytes repeat for each box, so 100,000 boxes are 2.4 MB of drawing commands that
    // compress to very little.
    const QByteArray box = "0 0 0 rg 40 40 1 1 re f\n";
    return writeObjects(path,
        {"<< /Type /Catalog /Pages 2 0 R >>", onePageTree,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R >>",
            stream({}, box.repeated(boxes), true)});
}

QString manyPages(const QString &path, int pages)
{
    // The media box, the font and the one content stream are shared through the page tree.
    QByteArray kids;
    // The empty second entry keeps the place of object 2 until the loop has gathered the kids.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {},
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stream({}, "BT /F1 14 Tf 40 350 Td (" + word.toLatin1() + ") Tj ET\n", false)};
    for (int page = 0; page < pages; ++page) {
        // Read before the append: the first page follows four fixed objects and is number 5.
        kids += QByteArray::number(objects.size() + 1) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    }
    objects[1] = "<< /Type /Pages /MediaBox [0 0 300 400] /Resources << /Font << /F1 3 0 R >> >> /Kids [" + kids
        + "] /Count " + QByteArray::number(pages) + " >>";
    const QString raw = writeObjects(path + QStringLiteral(".raw"), objects);
    runTool(QStringLiteral("qpdf"),
        {QStringLiteral("--object-streams=generate"), QStringLiteral("--compress-streams=y"), raw, path});
    QFile::remove(raw);
    return path;
}

QString crowdedPage(const QString &path, int lines)
{
    const QByteArray prose = "The tenant shall keep the premises and every fixture in good and tenantable repair, "
                             "and shall deliver them up at the end of the term in the same state, fair wear excepted; "
                             "where a notice is required under these terms it shall be given in writing. ";
    constexpr int charsPerLine = 191;
    QByteArray content;
    for (int line = 0; line < lines; ++line) {
        QByteArray text;
        // Each line goes on where the one before ended, wrapping round the prose: line index 2
        // starts at character 382. The text is not escaped, so the prose must stay free of
        // parentheses and backslashes.
        for (int at = line * charsPerLine; text.size() < charsPerLine; ++at)
            text += prose.at(at % prose.size());
        // Line index 123 has its baseline at 35.1; from index 129 on, baselines fall below the
        // page.
        content += "BT /F1 5.5 Tf 28 " + QByteArray::number(810 - 6.3 * line, 'f', 1) + " Td (" + text + ") Tj ET\n";
    }
    return writeObjects(path,
        {"<< /Type /Catalog /Pages 2 0 R >>", onePageTree,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
            "/Contents 4 0 R >>",
            stream({}, content, true), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
}

// Characters outside printable ASCII get codes in order of first appearance, and a repeat reuses
// its code. The page text, the map to Unicode and the glyph names each work out the code from the
// index, so the three formulas must stay the same.
QString textPage(const QString &path, const QStringList &lines, double fontSize, QSizeF points)
{
    // One byte a character: ASCII as itself, every other character a code of its own.
    QList<char32_t> others;
    QByteArray content;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        QByteArray codes;
        for (const char32_t character : lines.at(line).toUcs4()) {
            if (character >= 0x20 && character < 0x7F) {
                // These three have a meaning of their own inside a PDF string.
                if (character == '(' || character == ')' || character == '\\')
                    codes += '\\';
                codes += char(character);
                continue;
            }
            if (!others.contains(character))
                others.append(character);
            // Index 0 becomes \001, index 30 \037 and index 31 \200. Always writing three octal
            // digits keeps a digit that follows in the text from being read as part of the code.
            const qsizetype index = others.indexOf(character);
            // Codes 1 to 31, then 128 on.
            codes += QByteArray::number(index < 31 ? index + 1 : index - 31 + 0x80, 8)
                         .rightJustified(3, '0')
                         .prepend('\\');
        }
        // With the default size and page, the first baselines are 370 and 351.8.
        const double baseline = points.height() - 30 - line * fontSize * 1.3;
        content += "BT /F1 " + QByteArray::number(fontSize) + " Tf 20 " + QByteArray::number(baseline) + " Td (" + codes
            + ") Tj ET\n";
    }
    // A byte has room for 31 codes below the space and 128 from 0x80 to 0xFF.
    EXPECT_LE(others.size(), 31 + 128);
    QByteArray map;
    // Maps the 95 printable ASCII codes to themselves, as in <41> <0041>; the beginbfchar count
    // below relies on that 95.
    for (int code = 0x20; code < 0x7F; ++code)
        map += "<" + QByteArray::number(code, 16).rightJustified(2, '0') + "> <"
            + QByteArray::number(code, 16).rightJustified(4, '0') + ">\n";
    for (qsizetype index = 0; index < others.size(); ++index) {
        const int code = index < 31 ? int(index) + 1 : int(index) - 31 + 0x80;
        const QString unicode = QString::fromUcs4(&others.at(index), 1);
        QByteArray units;
        // The map takes UTF-16, so a character past the first plane is written as its surrogate
        // pair: U+1D6FC gives d835defc.
        for (const QChar unit : unicode)
            units += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0');
        map += "<" + QByteArray::number(code, 16).rightJustified(2, '0') + "> <" + units + ">\n";
    }
    const QByteArray toUnicode = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Stellwick "
                                 "def 1 begincodespacerange <00> <FF> endcodespacerange\n"
        + QByteArray::number(95 + others.size()) + " beginbfchar\n" + map
        + "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    // The micro sign and the Greek mu are drawn alike, as the font's only mu.
    QByteArray glyphs;
    // A number in /Differences sets the code for the name after it, as in "1 /mu"; codes not
    // listed keep their WinAnsiEncoding glyph.
    for (qsizetype index = 0; index < others.size(); ++index) {
        if (others.at(index) == U'\u00B5' || others.at(index) == U'\u03BC')
            glyphs += QByteArray::number(index < 31 ? index + 1 : index - 31 + 0x80) + " /mu ";
    }
    const QByteArray box = QByteArray::number(points.width()) + " " + QByteArray::number(points.height());
    // /Widths needs one entry for each code from /FirstChar to /LastChar, hence 256.
    return writeObjects(path,
        {"<< /Type /Catalog /Pages 2 0 R >>", onePageTree,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box
                + "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
            stream({}, content, true),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding /BaseEncoding "
            "/WinAnsiEncoding /Differences ["
                + glyphs + "] >> /FirstChar 0 /LastChar 255 /Widths [" + QByteArray("556 ").repeated(256)
                + "] /ToUnicode 6 0 R >>",
            stream({}, toUnicode, false)});
}

int pdftotextCount(const QString &path)
{
    // The "-" sends the text to standard output, which runTool() returns; a failed run counts as
    // 0.
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    return int(text.count(word, Qt::CaseInsensitive));
}

QImage pdftoppmPage(const QString &path, int page, int dpi)
{
    const QString prefix = path + QStringLiteral(".ppm-") + QString::number(page);
    // -singlefile keeps pdftoppm from adding a page number to the name, so the picture is at
    // prefix.png. It stays on the disk beside the PDF.
    runTool(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QImage onPaper(const QImage &image)
{
    // RGB32 has no alpha, so transparent parts of the image end up as plain white pixels.
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

} // namespace pdf_test_files
