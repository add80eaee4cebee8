// The file viewers on real files, each beside a plain baseline on the same files in the same run.
// PDF: a 400-page file opened to its first page shown, beside pdftoppm rendering that page at the
// same size; one more page rendered; a full search, beside pdftotext plus a plain count of the
// word; the longest stall of the UI loop during open and search; and 15 screens scrolled at that
// size and at the largest zoom, with the longest stall and what the program grew by.
// Text: a 5 MiB file (one line; 100,000 lines) read, decoded and chunked to `ready`, and then its
// first chunks shown, beside reading and decoding its bytes alone, with the longest stall of the UI
// loop (the largest gap of a 10 ms timer) meanwhile. Images: a 6,000 × 4,000 JPEG decoded at the decode width of a
// 1,000-pixel window, beside its full-size decode. Run offscreen: ./file_viewers_benchmark
#include "bench_mode.h"
#include "resident_memory.h"
#include "screens/file_viewer/image_viewer_screen.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_page_layout.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_worker_process.h"
#include "screens/file_viewer/text_chunk_list.h"
#include "screens/file_viewer/text_file_viewer_screen.h"

#include "pdf_worker/pdf_worker_protocol.h"

#ifdef PDF_STANDIN_WORKER
#include "pdf_test_files.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

const int benchmarkRuns = benchScaled(3, 1);
const qint64 textBytes = benchScaled<qint64>(5'242'880, 65'536);
const int pdfPages = benchScaled(400, 4);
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

// The largest gap between ticks of a 10 ms timer while it runs, and the most the program held.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
            m_peak = std::max(m_peak, residentBytes());
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }
    qint64 peakBytes() const { return m_peak; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    qint64 m_peak = residentBytes();
};

// Runs the event loop for that long, as a person pausing between steps.
void spinFor(qint64 ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    spinUntil([&] { return elapsed.elapsed() >= ms; });
}

// A viewer of the file at 1,000 × 1,000 pixels, shown and opening.
std::unique_ptr<PdfDocumentView> openingView(const QString &path)
{
    auto view = std::make_unique<PdfDocumentView>(
        path, 1, []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    view->resize(1000, 1000);
    view->show();
    view->open();
    return view;
}

double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Exactly textBytes of prose with a few accented letters, so the UTF-8 check has work to do.
QByteArray textOf(int lines)
{
    const QByteArray sentence = "Ein kurzer Satz über Bücher, Kaffee und die Prüfung am Freitag. ";
    const qint64 perLine = textBytes / lines;
    QByteArray bytes;
    bytes.reserve(textBytes);
    for (int line = 0; line < lines; ++line) {
        QByteArray text;
        while (text.size() < perLine - 1)
            text += sentence;
        text.truncate(perLine - 1);
        // Keep the cut inside ASCII, so the file stays valid UTF-8.
        while (!text.isEmpty() && (uchar(text.back()) & 0x80))
            text.chop(1);
        text += lines > 1 ? "\n" : "x";
        bytes += text;
    }
    while (bytes.size() < textBytes)
        bytes += 'x';
    return bytes;
}

void benchmarkText(const QString &folder)
{
    for (const int lines : {1, benchScaled(100'000, 1'000)}) {
        const QString path = folder + QStringLiteral("/text_") + QString::number(lines) + QStringLiteral(".txt");
        writeFile(path, textOf(lines));

        std::vector<double> bare;
        for (int run = 0; run < benchmarkRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QStringDecoder decoder(QStringConverter::Utf8);
            const QString text = decoder.decode(file.readAll());
            bare.push_back(since(start));
            if (text.isEmpty())
                std::printf("  nothing decoded\n");
        }

        std::vector<double> ready;
        std::vector<double> shown;
        qint64 stall = 0;
        for (int run = 0; run < benchmarkRuns; ++run) {
            StallMeter meter;
            const auto start = std::chrono::steady_clock::now();
            std::optional<TextFileLoad> load;
            auto reading = [&]() -> QCoro::Task<void> {
                auto task = TextFileViewerScreen::readFile(path);
                load = co_await std::move(task);
            };
            auto running = reading();
            spinUntil([&] { return load.has_value(); });
            ready.push_back(since(start));
            auto content = std::make_shared<const TextFileContent>(std::move(*load->content));
            TextChunkList list(content, QFont(QStringLiteral("monospace")));
            list.resize(1000, 760);
            list.show();
            spinUntil([&] { return !list.builtChunks().isEmpty(); });
            shown.push_back(since(start));
            stall = std::max(stall, meter.longestMs());
        }
        const double bareMs = medianOf(bare);
        const double readyMs = medianOf(ready);
        std::printf("Text, %.2f MiB in %d line%s\n", double(textBytes) / 1048576, lines, lines == 1 ? "" : "s");
        std::printf("  read to ready              %8.1f ms   read and decode alone %8.1f ms   ratio %.2f (aim 3)\n",
            readyMs, bareMs, readyMs / bareMs);
        std::printf("  first chunks shown         %8.1f ms\n", medianOf(shown));
        std::printf("  longest UI stall           %8lld ms (aim 50)\n", static_cast<long long>(stall));
    }
}

void benchmarkImage(const QString &folder)
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, QColor(20, 60, 160));
        gradient.setColorAt(1, QColor(240, 180, 40));
        painter.fillRect(picture.rect(), gradient);
        for (int i = 0; i < 200; ++i)
            painter.fillRect(QRect((i * 337) % 5800, (i * 211) % 3800, 200, 200), QColor::fromHsv(i % 360, 200, 220));
    }
    const QString path = folder + QStringLiteral("/photo.jpg");
    picture.save(path, "JPEG", 90);
    const int width = ImageViewerScreen::decodeWidth(1000, 1);

    std::vector<double> full;
    std::vector<double> scaled;
    QSize fullSize;
    QSize scaledSize;
    for (int run = 0; run < benchmarkRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        const QImage whole = QImageReader(path).read();
        full.push_back(since(start));
        fullSize = whole.size();
        start = std::chrono::steady_clock::now();
        const QImage shown = ImageViewerScreen::decode(path, width).image;
        scaled.push_back(since(start));
        scaledSize = shown.size();
    }
    std::printf("Image, a %d x %d JPEG of %lld KiB\n", fullSize.width(), fullSize.height(),
        static_cast<long long>(QFile(path).size() / 1024));
    std::printf("  decoded at %d x %d     %8.1f ms   full-size decode %8.1f ms   ratio %.2f\n", scaledSize.width(),
        scaledSize.height(), medianOf(scaled), medianOf(full), medianOf(scaled) / medianOf(full));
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

void benchmarkPdf(const QString &folder)
{
    const QString path = writePdf(folder);
    std::printf("PDF: %d letter pages, %s, rendered at %.0f dpi, %.0f device pixels a pixel\n", pdfPages,
        qPrintable(QString::number(QFile(path).size() / 1024) + QStringLiteral(" KiB")), pdfDpi,
        qApp->devicePixelRatio());

    // Each side's median of a few runs, taken in turns, as for the search below.
    std::vector<double> pdftoppmTimes;
    std::vector<double> idleProcessTimes;
    std::vector<double> firstPageTimes;
    std::vector<double> readyTimes;
    qint64 openStall = 0;
    const double pixelRatio = qApp->devicePixelRatio();
    const QSize wanted = PdfPageLayout::renderSize(QSizeF(612, 792), pdfDpi / 72 * pixelRatio);
    std::unique_ptr<PdfDocumentView> view;
    // A page rendered in tiles (on a dense screen) counts once every tile asked for has come.
    const auto shown = [&](int index) {
        const auto image = view->pageImage(index);
        return (image && image->size() == wanted)
            || (PdfPageTiles::isTiled(wanted) && view->isReady() && !view->isRendering());
    };
    for (int run = 0; run < benchmarkRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(pdfDpi), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), path, folder + QStringLiteral("/page")});
        pdftoppmTimes.push_back(since(start));

        // The viewer's PDF process started and ended with nothing to do: its start alone.
        start = std::chrono::steady_clock::now();
        QProcess idle;
        idle.start(PdfWorkerProcess::programPath(), {});
        idle.closeWriteChannel();
        idle.waitForFinished(60'000);
        idleProcessTimes.push_back(since(start));

        view.reset();
        StallMeter openMeter;
        start = std::chrono::steady_clock::now();
        view = std::make_unique<PdfDocumentView>(
            path, 1, []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        QObject::connect(view.get(), &PdfDocumentView::ready, view.get(), [&] { readyTimes.push_back(since(start)); });
        view->resize(1400, 1000);
        view->setScale(pdfDpi / 72);
        view->show();
        view->open();
        if (!spinUntil([&] { return shown(0); })) {
            std::printf("  the first page never showed\n");
            return;
        }
        firstPageTimes.push_back(since(start));
        openStall = std::max(openStall, openMeter.longestMs());
    }
    const double firstPage = medianOf(firstPageTimes);
    const double pdftoppm = medianOf(pdftoppmTimes);
    const double ready = medianOf(readyTimes);
    std::printf("  open to first page shown   %8.1f ms   pdftoppm of that page %8.1f ms   ratio %.2f (aim 2)\n",
        firstPage, pdftoppm, firstPage / pdftoppm);
    std::printf("    to ready (process started, document opened, first sizes read) %6.1f ms, then the page "
                "rendered and shown %6.1f ms; the PDF process's start alone %6.1f ms\n",
        ready, firstPage - ready, medianOf(idleProcessTimes));
    std::printf("  longest UI stall in open   %8lld ms (aim 50)\n", static_cast<long long>(openStall));

    auto start = std::chrono::steady_clock::now();
    const int farPage = pdfPages / 2;
    view->goToPage(farPage);
    spinUntil([&] { return shown(farPage - 1); });
    std::printf("  one more page (page %d)   %8.1f ms\n", farPage, since(start));

    // Each side's median of a few runs, taken in turns, so a busy moment of the machine does not
    // decide the ratio.
    std::vector<double> pdftotextTimes;
    std::vector<double> searchTimes;
    qsizetype expected = 0;
    qsizetype found = 0;
    qint64 searchStall = 0;
    for (int run = 0; run < benchmarkRuns; ++run) {
        start = std::chrono::steady_clock::now();
        const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
        expected = text.count(pdfWord, Qt::CaseInsensitive);
        pdftotextTimes.push_back(since(start));

        PdfTextSearcher searcher(view.get());
        StallMeter searchMeter;
        start = std::chrono::steady_clock::now();
        searcher.startSearch(pdfWord);
        spinUntil([&] { return !searcher.isRunning(); });
        searchTimes.push_back(since(start));
        found = searcher.matches().size();
        searchStall = std::max(searchStall, searchMeter.longestMs());
    }
    const double search = medianOf(searchTimes);
    const double pdftotext = medianOf(pdftotextTimes);
    std::printf("  full search (%lld matches) %8.1f ms   pdftotext + count (%lld) %8.1f ms   ratio %.2f (aim 2)\n",
        static_cast<long long>(found), search, static_cast<long long>(expected), pdftotext, search / pdftotext);
    std::printf("  longest UI stall in search %8lld ms (aim 50)\n", static_cast<long long>(searchStall));

    // A reader's scrolling, from a zoom to that size: each screen's renders arrive before the next one.
    const int screens = benchScaled(15, 3);
    for (const double scale : {pdfDpi / 72, PdfDocumentView::maxScale}) {
        view->goToPage(1);
        spinUntil([&] { return !view->isRendering(); });
        StallMeter scrollMeter;
        const qint64 before = residentBytes();
        view->setScale(scale);
        spinUntil([&] { return !view->isRendering(); });
        for (int screen = 0; screen < screens; ++screen) {
            QScrollBar *bar = view->verticalScrollBar();
            bar->setValue(bar->value() + bar->pageStep());
            spinUntil([&] { return !view->isRendering(); });
        }
        std::printf("  %d screens at %3.0f dpi: longest UI stall %5lld ms (aim 50), program grew by %4lld MB\n",
            screens, scale * 72, static_cast<long long>(scrollMeter.longestMs()),
            static_cast<long long>((scrollMeter.peakBytes() - before) >> 20));
    }
}

// Pages of 5.5-point prose, as dense as a contract's small print or a table: the longest lines a
// page holds, each line its own text object, written out by qpdf. Every page shows the same text.
struct ProsePages
{
    QByteArray prose;
    // In points.
    QSizeF pageSize;
    int lines;
    int charsPerLine;
    int pages = 1;
};

QString writeProsePdf(const QString &path, const ProsePages &pages)
{
    QByteArray content;
    qsizetype at = 0;
    for (int line = 0; line < pages.lines; ++line) {
        QByteArray text;
        while (text.size() < pages.charsPerLine) {
            text += pages.prose.at(at % pages.prose.size());
            ++at;
        }
        content += "BT /F1 5.5 Tf 28 " + QByteArray::number(pages.pageSize.height() - 32 - 6.3 * line, 'f', 1) + " Td ("
            + text + ") Tj ET\n";
    }
    // Objects 1 to 4 are the catalog, the page tree, the font and the content; the pages follow.
    QByteArray kids;
    QByteArray pageObjects;
    for (int page = 0; page < pages.pages; ++page) {
        const QByteArray number = QByteArray::number(5 + page);
        kids += number + " 0 R ";
        pageObjects += number + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 "
            + QByteArray::number(pages.pageSize.width()) + ' ' + QByteArray::number(pages.pageSize.height())
            + "] /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >> endobj\n";
    }
    QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                     "2 0 obj << /Type /Pages /Kids ["
        + kids + "] /Count " + QByteArray::number(pages.pages)
        + " >> endobj\n"
          "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
          "4 0 obj << /Length "
        + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n" + pageObjects
        + "trailer << /Root 1 0 R /Size " + QByteArray::number(5 + pages.pages) + " >>\n%%EOF\n";
    QFile raw(path + QStringLiteral(".raw"));
    raw.open(QIODevice::WriteOnly);
    raw.write(pdf);
    raw.close();
    runTool(QStringLiteral("qpdf"), {raw.fileName(), path});
    return path;
}

const QByteArray tenancyProse = "The tenant shall keep the premises and every fixture in good and tenantable repair, "
                                "and shall deliver them up at the end of the term in the same state, fair wear "
                                "excepted; where a notice is required under these terms it shall be given in writing. ";

// One A4 page of 5.5-point prose. In the short mode a tenth of its lines.
QString writeCrowdedPdf(const QString &folder, int pages = 1)
{
    return writeProsePdf(folder + QStringLiteral("/crowded_%1.pdf").arg(pages),
        {tenancyProse, QSizeF(595, 842), benchScaled(124, 12), 191, pages});
}

struct CrowdedRun
{
    qsizetype matches = 0;
    double rectsMs = 0;
    qint64 longestStallMs = 0;
    bool failed = false;
};

// The search on the open crowded page, then every rectangle of its matches read and painted: from
// the matches known to the page repainted with all of them.
CrowdedRun searchCrowded(PdfDocumentView &view, const QString &text)
{
    CrowdedRun run;
    PdfTextSearcher searcher(&view);
    view.setPagePainters({[&searcher](QPainter &painter, const QRectF &pageRect, int pageIndex) {
        searcher.paintMatches(painter, pageRect, pageIndex);
    }});
    std::optional<std::chrono::steady_clock::time_point> found;
    QObject::connect(&searcher, &PdfTextSearcher::changed, &searcher, [&] {
        if (!found && !searcher.matches().isEmpty())
            found = std::chrono::steady_clock::now();
    });
    StallMeter meter;
    searcher.startSearch(text);
    if (!spinUntil([&] { return (!searcher.isRunning() && found && searcher.rectsLoaded(0)) || !view.isReady(); })
        || !view.isReady()) {
        run.failed = true;
        view.setPagePainters({});
        return run;
    }
    view.viewport()->repaint();
    run.rectsMs = since(*found);
    run.matches = searcher.matches().size();
    run.longestStallMs = meter.longestMs();
    view.setPagePainters({});
    return run;
}

// Runs the measure with the viewer's process replaced by the tests' stand-in in that mode; nothing
// where the tests, and so the stand-in, are not built.
void withStandIn(const QByteArray &mode, const std::function<void()> &measure)
{
#ifdef PDF_STANDIN_WORKER
    qputenv("STANDIN_PDF_WORKER", mode);
    PdfWorkerProcess::setProgramPathForTests(QStringLiteral(PDF_STANDIN_WORKER));
    measure();
    PdfWorkerProcess::setProgramPathForTests(std::nullopt);
    qunsetenv("STANDIN_PDF_WORKER");
#else
    Q_UNUSED(mode);
    Q_UNUSED(measure);
#endif
}

// A process's answers within every bound that cover the page: as many matches as a page may
// report, each with as many rectangles as a match may have, each past the whole page, or each
// small and apart from all the others (160,000 of them). The stand-in process of the tests gives
// them; the longest stall from the search to the highlights painted, over a few repaints after and
// while going from match to match.
void benchmarkCoveringHighlights(const QString &path)
{
    for (const auto &[mode, shape] : {std::pair{"covering", "past the whole page"}, {"scattered", "small and apart"}}) {
        withStandIn(mode, [&] {
            const auto opened = openingView(path);
            PdfDocumentView &view = *opened;
            if (!spinUntil([&] { return view.isReady(); })) {
                std::printf("  the stand-in's document never opened\n");
                return;
            }
            PdfTextSearcher searcher(&view);
            view.setPagePainters({[&searcher](QPainter &painter, const QRectF &pageRect, int pageIndex) {
                searcher.paintMatches(painter, pageRect, pageIndex);
            }});
            StallMeter meter;
            searcher.startSearch(QStringLiteral("e"));
            spinUntil([&] { return searcher.rectsLoaded(0) || !view.isReady(); });
            for (int repaint = 0; repaint < 10; ++repaint) {
                searcher.goToNext();
                view.viewport()->repaint();
                QCoreApplication::processEvents();
            }
            std::printf("covering highlights: %lld matches of %d rectangles %s, longest UI stall %lld ms (aim 50)\n",
                static_cast<long long>(searcher.matches().size()), PdfWorkerProtocol::maxRectsPerMatch, shape,
                static_cast<long long>(meter.longestMs()));
            view.setPagePainters({});
        });
    }
}

// A process that claims the most pages a document may have, all of one size: opened, zoomed to
// the largest zoom and taken to its last page, with what the program grew by and its longest stall.
// Reading four million sizes is too long for the short mode.
void benchmarkMostPages(const QString &path)
{
    if (benchShort()) {
        std::printf("4,194,304 pages claimed: not run in the short mode\n");
        return;
    }
    withStandIn("most-pages", [&] {
        const qint64 before = residentBytes();
        StallMeter meter;
        const auto view = openingView(path);
        if (!spinUntil([&] { return view->isReady(); })) {
            std::printf("4,194,304 pages claimed: the document never opened\n");
            return;
        }
        // Every size read, so that the last page's render is not queued behind them.
        bool allSizes = false;
        QObject::connect(view->worker(), &PdfWorkerProcess::pageSizesRead, view.get(), [&] { allSizes = true; });
        const bool sized = spinUntil([&] { return allSizes; });
        view->setScale(PdfDocumentView::maxScale);
        view->goToPage(int(PdfWorkerProtocol::maxPages));
        const bool drawn = spinUntil([&] { return !view->isRendering(); });
        std::printf("%s pages claimed: growth %lld MB (aim 200), longest stall %lld ms (aim 50)%s\n",
            qPrintable(QLocale(QLocale::English).toString(int(PdfWorkerProtocol::maxPages))),
            static_cast<long long>((meter.peakBytes() - before) >> 20), static_cast<long long>(meter.longestMs()),
            sized && drawn ? "" : ", the last page never drawn within a minute");
    });
}

// What the PDF process holds while a search's highlights are read page after page, as scrolling
// through a long document of small print with the search open asks for them: after the open, at
// most meanwhile, and after the last page. The process is asked directly, as the viewer keeps a
// search's first 100,000 matches only, fewer than these pages hold.
void benchmarkSearchMemory(const QString &folder)
{
    const int pages = benchScaled(200, 4);
    const QString text = QStringLiteral("e");
    const QString path = writeCrowdedPdf(folder, pages);
    const auto opened = openingView(path);
    PdfDocumentView &view = *opened;
    if (!spinUntil([&] { return view.isReady(); })) {
        std::printf("  the dense pages never opened\n");
        return;
    }
    spinFor(500);
    PdfWorkerProcess *worker = view.worker();
    const qint64 process = worker->findChild<QProcess *>()->processId();
    const qint64 afterOpen = residentBytes(process);
    QHash<int, QList<std::pair<int, int>>> onPage;
    qsizetype matches = 0;
    int searched = 0;
    int page = -1;
    qsizetype read = 0;
    quint32 tag = 0;
    QObject::connect(worker, &PdfWorkerProcess::found, &view,
        [&](quint32 answered, int nextPage, const QList<PdfTextMatch> &found, const QList<int> &) {
            if (answered != tag)
                return;
            for (const PdfTextMatch &match : found)
                onPage[match.pageIndex].append({match.textIndex, match.length});
            matches += found.size();
            searched = nextPage;
        });
    QObject::connect(worker, &PdfWorkerProcess::rectsRead, &view,
        [&](quint32 answered, int pageIndex, int, const QList<QList<QRectF>> &rects, const QRegion &) {
            if (answered == tag && pageIndex == page)
                read += rects.size();
        });
    tag = worker->search(text);
    if (!spinUntil([&] { return searched >= pages || !view.isReady(); }) || !view.isReady()) {
        std::printf("  the search of the dense pages never ended\n");
        return;
    }
    qint64 most = residentBytes(process);
    for (page = 0; page < pages; ++page) {
        read = 0;
        const QList<std::pair<int, int>> asked = onPage.value(page);
        worker->readRects(tag, page, text, asked, 0);
        if (!spinUntil([&] { return read == asked.size() || !view.isReady(); }) || !view.isReady()) {
            std::printf("  the highlights of dense page %d never came\n", page + 1);
            return;
        }
        most = std::max(most, residentBytes(process));
    }
    const qint64 atEnd = residentBytes(process);
    std::printf("search memory: the highlights of %d dense pages (%lld matches), the PDF process %lld MB after the "
                "open, %lld MB at the end (+%lld MB, aim at most +64), at most %lld MB\n",
        pages, static_cast<long long>(matches), static_cast<long long>(afterOpen >> 20),
        static_cast<long long>(atEnd >> 20), static_cast<long long>((atEnd - afterOpen) >> 20),
        static_cast<long long>(most >> 20));
}

// One A0 page of 5.5-point prose where a letter is found more often than a page's matches are
// kept: its highlights, from the matches known to the page repainted with all of them.
void benchmarkCappedPage(const QString &folder)
{
    const QByteArray prose
        = "Three green geese were seen here, eleven sheep between the trees; the keeper freed every one of them. ";
    const QString path
        = writeProsePdf(folder + QStringLiteral("/capped.pdf"), {prose, QSizeF(2384, 3370), benchScaled(120, 12), 410});
    const auto opened = openingView(path);
    PdfDocumentView &view = *opened;
    if (!spinUntil([&] { return view.isReady(); })) {
        std::printf("  the capped page never opened\n");
        return;
    }
    const qsizetype onPage = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}))
                                 .count(QLatin1Char('e'), Qt::CaseInsensitive);
    std::vector<double> times;
    CrowdedRun last;
    for (int run = 0; run < benchmarkRuns && !last.failed; ++run) {
        last = searchCrowded(view, QStringLiteral("e"));
        times.push_back(last.rectsMs);
    }
    if (last.failed) {
        std::printf("  the viewer failed the capped page\n");
        return;
    }
    std::printf("capped page: %lld matches kept of %lld on an A0 page, rectangles %.0f ms, longest UI stall %lld ms\n",
        static_cast<long long>(last.matches), static_cast<long long>(onPage), medianOf(times),
        static_cast<long long>(last.longestStallMs));
}

void benchmarkCrowdedPage(const QString &folder)
{
    const QString path = writeCrowdedPdf(folder);
    const QString pageText = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    std::printf("PDF: one A4 page of %lld characters of 5.5-point text\n",
        static_cast<long long>(pageText.simplified().size()));
    std::vector<double> bboxTimes;
    for (int run = 0; run < benchmarkRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        runTool(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("1"), path, folder + QStringLiteral("/crowded.html")});
        bboxTimes.push_back(since(start));
    }
    const double bbox = medianOf(bboxTimes);
    const auto opened = openingView(path);
    PdfDocumentView &view = *opened;
    if (!spinUntil([&] { return view.isReady(); })) {
        std::printf("  the crowded page never opened\n");
        return;
    }
    for (const QString &text : {QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("the")}) {
        std::vector<double> times;
        CrowdedRun last;
        for (int run = 0; run < benchmarkRuns && !last.failed; ++run) {
            last = searchCrowded(view, text);
            times.push_back(last.rectsMs);
        }
        if (last.failed) {
            std::printf("  \"%s\": the viewer failed the page\n", qPrintable(text));
            return;
        }
        const double rects = medianOf(times);
        if (text == QStringLiteral("e"))
            std::printf("crowded page: %lld matches, rectangles %.0f ms, pdftotext -bbox %.0f ms, ratio %.2f\n",
                static_cast<long long>(last.matches), rects, bbox, rects / bbox);
        std::printf("  \"%s\": %lld matches, rectangles %8.1f ms, longest UI stall %lld ms\n", qPrintable(text),
            static_cast<long long>(last.matches), rects, static_cast<long long>(last.longestStallMs));
    }
    benchmarkCoveringHighlights(path);
    benchmarkMostPages(path);
    benchmarkCappedPage(folder);
    benchmarkSearchMemory(folder);
}

// The documents that keep PDFium busy for seconds though they are small files, made as the viewer
// tests make them: each opened, scrolled through in eight steps a moment apart, then closed while
// its renders are still owed. The close counts until the view is gone and the loop turns again.
// Where the tests are not built, nothing: the documents are made by the tests' support.
void benchmarkBusyDocuments(const QString &folder)
{
#ifdef PDF_STANDIN_WORKER
    using namespace pdf_test_files;
    const std::vector<std::pair<const char *, QString>> documents{
        {"forms nested 18 deep", nestedForms(folder + QStringLiteral("/forms.pdf"), benchScaled(18, 6))},
        {"a million boxes on a page", manyBoxes(folder + QStringLiteral("/boxes.pdf"), benchScaled(1'000'000, 1'000))},
        {"10,000 pages", manyPages(folder + QStringLiteral("/pages.pdf"), benchScaled(10'000, 20))},
    };
    std::printf("PDF: busy documents%s\n", benchShort() ? " (small ones in the short mode)" : "");
    for (const auto &[name, path] : documents) {
        const qint64 before = residentBytes();
        StallMeter whole;
        std::optional<StallMeter> openMeter(std::in_place);
        auto view = openingView(path);
        if (!spinUntil([&] { return view->isReady(); })) {
            std::printf("  %s: never opened\n", name);
            continue;
        }
        const qint64 openStall = openMeter->longestMs();
        openMeter.reset();
        StallMeter scrollMeter;
        QScrollBar *bar = view->verticalScrollBar();
        for (int step = 1; step <= 8; ++step) {
            bar->setValue(bar->maximum() * step / 8);
            spinFor(100);
        }
        const qint64 scrollStall = scrollMeter.longestMs();
        const bool owed = view->isRendering();
        const auto start = std::chrono::steady_clock::now();
        const QPointer<PdfDocumentView> closing = view.release();
        closing->deleteLater();
        // As the navigator's close: its deferred delete is sent at once, outside any nested loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool turned = false;
        spinUntil([&] { return !closing; });
        QTimer::singleShot(0, [&] { turned = true; });
        spinUntil([&] { return turned; });
        const double close = since(start);
        std::printf("  %-26s longest UI stall in open %5lld ms, in scrolling %5lld ms (aim 50); close%s %6.1f ms "
                    "(aim 100); program grew by %4lld MB\n",
            name, static_cast<long long>(openStall), static_cast<long long>(scrollStall),
            owed ? " while pages render" : " (no render owed)", close,
            static_cast<long long>((whole.peakBytes() - before) >> 20));
    }
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QTemporaryDir root;
    // The viewers read only a stored file's place in a vault: <account>/files/<id>/<name>.
    const QString folder = root.path() + QStringLiteral("/account/files/bench");
    QDir().mkpath(folder);
    benchmarkPdf(folder);
    benchmarkBusyDocuments(folder);
    benchmarkCrowdedPage(folder);
    benchmarkText(folder);
    benchmarkImage(folder);
    return 0;
}
