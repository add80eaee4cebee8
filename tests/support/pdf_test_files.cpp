#include "pdf_test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

namespace pdf_test_files {

namespace {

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

} // namespace

QString makePdf(const QString &path, int pages, int wordsPerPage)
{
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its content for each page. No
    // cross-reference table: qpdf rebuilds it.
    QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    QByteArray kids;
    for (int page = 0; page < pages; ++page)
        kids += QByteArray::number(4 + 2 * page) + " 0 R ";
    pdf += "2 0 obj << /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >> endobj\n";
    pdf += "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
    for (int page = 0; page < pages; ++page) {
        const QByteArray content = pageContent(page + 1, wordsPerPage);
        pdf += QByteArray::number(4 + 2 * page) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] "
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
    file.close();
    // Exit code 3: rebuilt with warnings (the missing table).
    runTool(QStringLiteral("qpdf"), {raw, path}, {0, 3});
    QFile::remove(raw);
    return path;
}

QString encrypted(const QString &source, const QString &userPassword, const QString &path)
{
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

QString truncated(const QString &source, const QString &path)
{
    QFile in(source);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(bytes.size() / 2));
    return path;
}

QString selfListingPageTree(const QString &path)
{
    const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray table = "xref\n0 3\n0000000000 65535 f \n";
    for (qsizetype index = 0; index < objects.size(); ++index) {
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const QByteArray start = QByteArray::number(pdf.size());
    pdf += table + "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + start + "\n%%EOF\n";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    return path;
}

int pdftotextCount(const QString &path)
{
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    return int(text.count(word, Qt::CaseInsensitive));
}

QImage pdftoppmPage(const QString &path, int page, int dpi)
{
    const QString prefix = path + QStringLiteral(".ppm-") + QString::number(page);
    runTool(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QImage onPaper(const QImage &image)
{
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

} // namespace pdf_test_files
