// The file viewers on real files, each beside a plain baseline on the same files in the same run.
// PDF: a 400-page file opened to its first page shown, beside pdftoppm rendering that page at the
// same size; one more page rendered; a full search, beside pdftotext plus a plain count of the
// word; and the longest stall of the UI loop (the largest gap of a 10 ms timer) during open and
// search. Run offscreen: QT_QPA_PLATFORM=offscreen ./file_viewers_benchmark
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_page_layout.h"
#include "screens/file_viewer/pdf_text_searcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int pdfPages = 400;
constexpr double pdfDpi = 150;
const QString pdfWord = QStringLiteral("quokka");

double since(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the event loop until the condition holds; false after a minute.
bool spinUntil(const std::function<bool()> &condition)
{
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        if (limit.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120'000);
    return process.readAllStandardOutput();
}

// A letter-size page of forty lines of text (the word twice on each page) and a few boxes.
QString writePdf(const QString &folder)
{
    QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    QByteArray kids;
    for (int page = 0; page < pdfPages; ++page)
        kids += QByteArray::number(4 + 2 * page) + " 0 R ";
    pdf += "2 0 obj << /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pdfPages) + " >> endobj\n";
    pdf += "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
    for (int page = 0; page < pdfPages; ++page) {
        QByteArray content = "0.2 0.3 0.8 rg 72 72 200 120 re f 320 72 200 120 re f 0 0 0 rg\n";
        for (int line = 0; line < 40; ++line) {
            const QByteArray text = line == 3 || line == 27
                ? QByteArray("The quokka line of page " + QByteArray::number(page + 1))
                : "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                    + QByteArray::number(line);
            content += "BT /F1 10 Tf 72 " + QByteArray::number(720 - 12 * line) + " Td (" + text + ") Tj ET\n";
        }
        pdf += QByteArray::number(4 + 2 * page) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
            + "/Resources << /Font << /F1 3 0 R >> >> /Contents " + QByteArray::number(5 + 2 * page)
            + " 0 R >> endobj\n";
        pdf += QByteArray::number(5 + 2 * page) + " 0 obj << /Length " + QByteArray::number(content.size())
            + " >>\nstream\n" + content + "endstream\nendobj\n";
    }
    pdf += "trailer << /Root 1 0 R /Size " + QByteArray::number(4 + 2 * pdfPages) + " >>\n%%EOF\n";
    QFile raw(folder + QStringLiteral("/raw.pdf"));
    raw.open(QIODevice::WriteOnly);
    raw.write(pdf);
    raw.close();
    const QString path = folder + QStringLiteral("/long.pdf");
    runTool(QStringLiteral("qpdf"), {raw.fileName(), path});
    return path;
}

// The largest gap between ticks of a 10 ms timer while it runs.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void benchmarkPdf(const QString &folder)
{
    const QString path = writePdf(folder);
    std::printf("PDF: %d letter pages, %s, rendered at %.0f dpi\n", pdfPages,
        qPrintable(QString::number(QFile(path).size() / 1024) + QStringLiteral(" KiB")), pdfDpi);

    auto start = std::chrono::steady_clock::now();
    runTool(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(pdfDpi), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QStringLiteral("-png"), path, folder + QStringLiteral("/page")});
    const double pdftoppm = since(start);

    StallMeter openMeter;
    start = std::chrono::steady_clock::now();
    PdfDocumentView view(path, 1, []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    view.resize(1400, 1000);
    view.setScale(pdfDpi / 72);
    view.show();
    view.open();
    const QSize wanted = PdfPageLayout::renderSize(QSizeF(612, 792), pdfDpi / 72);
    const auto shown = [&](int index) {
        const auto image = view.pageImage(index);
        return image && image->size() == wanted;
    };
    if (!spinUntil([&] { return shown(0); })) {
        std::printf("  the first page never showed\n");
        return;
    }
    const double firstPage = since(start);
    std::printf("  open to first page shown   %8.1f ms   pdftoppm of that page %8.1f ms   ratio %.2f\n", firstPage,
        pdftoppm, firstPage / pdftoppm);
    std::printf("  longest UI stall in open   %8lld ms\n", static_cast<long long>(openMeter.longestMs()));

    start = std::chrono::steady_clock::now();
    view.goToPage(200);
    spinUntil([&] { return shown(199); });
    std::printf("  one more page (page 200)   %8.1f ms\n", since(start));

    start = std::chrono::steady_clock::now();
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    const qsizetype expected = text.count(pdfWord, Qt::CaseInsensitive);
    const double pdftotext = since(start);

    StallMeter searchMeter;
    PdfTextSearcher searcher(&view);
    start = std::chrono::steady_clock::now();
    searcher.startSearch(pdfWord);
    spinUntil([&] { return !searcher.isRunning(); });
    const double search = since(start);
    std::printf("  full search (%lld matches) %8.1f ms   pdftotext + count (%lld) %8.1f ms   ratio %.2f\n",
        static_cast<long long>(searcher.matches().size()), search, static_cast<long long>(expected), pdftotext,
        search / pdftotext);
    std::printf("  longest UI stall in search %8lld ms\n", static_cast<long long>(searchMeter.longestMs()));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QTemporaryDir folder;
    benchmarkPdf(folder.path());
    return 0;
}
