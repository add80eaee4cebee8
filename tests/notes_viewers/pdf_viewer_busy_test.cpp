// Documents that keep PDFium busy for seconds or more, though each is a small file: the window
// must keep turning while one opens, scrolls, is searched and closes, and the program itself must
// not grow with them.

#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include "loop_watch.h"
#include "pdf_test_files.h"
#include "resident_memory.h"
#include "viewer_fixture.h"

#include <algorithm>
#include <iostream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using namespace pdf_test_files;

class PdfViewerBusyTest : public ViewerTest
{
protected:
    QString made(const QString &name) const { return tempDir() + u"/made/"_s + name; }

    PdfViewerScreen *viewer() const { return qobject_cast<PdfViewerScreen *>(topPage()); }
};

TEST_F(PdfViewerBusyTest, BusyDocumentsNeverHoldTheWindowNorGrowTheProgram)
{
    constexpr qint64 stallLimitMs = 100;
    constexpr qint64 growthLimitBytes = 500ll << 20;
    struct Document
    {
        QString name;
        QString path;
    };
    const QList<Document> documents{
        {u"forms nested 18 deep"_s, nestedForms(made(u"forms.pdf"_s), 18)},
        {u"a million boxes on a page"_s, manyBoxes(made(u"boxes.pdf"_s), 1'000'000)},
        {u"10,000 pages"_s, manyPages(made(u"pages.pdf"_s), 10'000)},
    };
    // The first page pushed in a process loads its fonts and styles: that is no document's doing.
    openFile(store(u"plain.pdf"_s, notes_files::read(makePdf(made(u"plain.pdf"_s), 2))));
    ASSERT_TRUE(viewer());
    ASSERT_TRUE(waitUntil([this] { return viewer()->pageCount() == 2; }));
    navigator->removeRoute(navigator->routeOf(viewer()));
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));

    for (const Document &document : documents) {
        SCOPED_TRACE(document.name.toStdString());
        EXPECT_LE(QFileInfo(document.path).size(), 1 << 20);
        const VaultFile file = store(QFileInfo(document.path).fileName(), notes_files::read(document.path));
        const qint64 before = residentBytes();
        LoopWatch watch;

        openFile(file);
        PdfViewerScreen *screen = viewer();
        ASSERT_TRUE(screen);
        // Tens of thousands of page sizes take seconds in a sanitized build.
        ASSERT_TRUE(waitUntil([screen] { return screen->pageCount().has_value(); }, std::chrono::seconds(90)));
        const qint64 open = watch.takeLongestMs();

        QScrollBar *bar = screen->viewer()->verticalScrollBar();
        for (int step = 1; step <= 8; ++step) {
            bar->setValue(bar->maximum() * step / 8);
            settle();
        }
        screen->viewer()->goToPage(1);
        settle();
        const qint64 scroll = watch.takeLongestMs();

        screen->openSearch();
        screen->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(word);
        settle();
        EXPECT_TRUE(screen->searcher()->isRunning());
        const qint64 search = watch.takeLongestMs();

        const bool busy = screen->viewer()->worker()->isRunning() && !screen->viewer()->pageImage(0);
        QElapsedTimer closing;
        closing.start();
        navigator->removeRoute(navigator->routeOf(screen));
        const qint64 closeCall = closing.elapsed();
        ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
        settle();
        const qint64 close = std::max(closeCall, watch.takeLongestMs());
        const qint64 growth = watch.peakBytes() - before;

        std::cout << "[ PDF      ] " << document.name.toStdString() << ": longest stall open " << open << " ms, scroll "
                  << scroll << " ms, search " << search << " ms, close " << close << " ms"
                  << (busy ? " (while rendering)" : "") << "; program grew by at most " << (growth >> 20) << " MB"
                  << std::endl;
        EXPECT_LT(open, stallLimitMs);
        EXPECT_LT(scroll, stallLimitMs);
        EXPECT_LT(search, stallLimitMs);
        EXPECT_LT(close, stallLimitMs);
        EXPECT_LT(growth, growthLimitBytes);
    }
    // The next document opens at once.
    openFile(store(u"again.pdf"_s, notes_files::read(made(u"plain.pdf"_s))));
    ASSERT_TRUE(viewer());
    ASSERT_TRUE(waitUntil([this] { return viewer()->pageCount() == 2; }));
}

TEST_F(PdfViewerBusyTest, ScrollingAtTheLargestZoomNeverHoldsTheWindowNorGrowsTheProgram)
{
    constexpr qint64 stallLimitMs = 100;
    constexpr qint64 growthLimitBytes = 500ll << 20;
    constexpr int screens = 15;
    // Letter pages: at the largest zoom each would be a render of 3672 × 4752 pixels, 70 MB.
    const QString path = makePdf(made(u"letter.pdf"_s), 40, 2, QSizeF(612, 792));
    openFile(store(u"letter.pdf"_s, notes_files::read(path)));
    PdfViewerScreen *screen = viewer();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageCount() && screen->viewer()->pageImage(0); }));
    PdfDocumentView *view = screen->viewer();
    QScrollBar *bar = view->verticalScrollBar();
    qint64 held = 0;
    // Each screen's renders arrive before the next step, as for a reader.
    const auto scrollScreens = [&] {
        for (int step = 1; step <= screens; ++step) {
            bar->setValue(bar->value() + bar->pageStep());
            ASSERT_TRUE(waitUntil([view] { return !view->isRendering(); }));
            held = std::max(held, view->tiles().bytes());
        }
    };
    const qint64 before = residentBytes();
    LoopWatch watch;
    scrollScreens();
    const qint64 normal = watch.takeLongestMs();

    view->setScale(PdfDocumentView::maxScale);
    ASSERT_TRUE(waitUntil([view] { return !view->isRendering(); }));
    scrollScreens();
    const qint64 largest = watch.takeLongestMs();
    const qint64 growth = watch.peakBytes() - before;

    std::cout << "[ PDF      ] " << screens << " screens of letter pages: longest stall " << normal
              << " ms at the fitted width, " << largest << " ms at the largest zoom; program grew by at most "
              << (growth >> 20) << " MB, images held at most " << (held >> 20) << " MB" << std::endl;
    EXPECT_LT(normal, stallLimitMs);
    EXPECT_LT(largest, stallLimitMs);
    EXPECT_LT(growth, growthLimitBytes);
    EXPECT_LE(held, 200ll << 20);
    for (const PdfPageTiles::Tile &tile : view->tiles().tiles())
        EXPECT_LE(qint64(tile.image.width()) * tile.image.height(), PdfPageTiles::wholePagePixels);
}

TEST_F(PdfViewerBusyTest, TheHeaviestPageIsDrawnWithoutBeingTakenForAProcessThatStoppedAnswering)
{
    // Half a million boxes drawn through forms on one page, the most a sanitized process renders
    // within its memory: it sends nothing for 8 to 16 s while it renders.
    const QString path = nestedForms(made(u"heavy.pdf"_s), 19);
    // The engine's clock follows the wall clock here, so the watch on the process runs as in the
    // program.
    QElapsedTimer real;
    real.start();
    qint64 followed = 0;
    QTimer follow;
    QObject::connect(&follow, &QTimer::timeout, &follow, [&] {
        const qint64 now = real.elapsed();
        clock->advance(now - followed);
        followed = now;
    });
    follow.start(50);
    openFile(store(u"heavy.pdf"_s, notes_files::read(path)));
    PdfViewerScreen *screen = viewer();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageCount().has_value(); }));
    const qint64 opened = real.elapsed();
    const qint64 process = screen->viewer()->worker()->findChild<QProcess *>()->processId();
    const auto done = [screen] { return !screen->viewer()->worker() || screen->viewer()->pageImage(0).has_value(); };
    ASSERT_TRUE(waitUntil(done, std::chrono::milliseconds(3 * PdfWorkerProcess::answerTimeLimitMs)));
    const qint64 rendered = real.elapsed() - opened;
    ASSERT_TRUE(screen->viewer()->pageImage(0));
    std::cout << "[ PDF      ] half a million boxes on a page: rendered in " << rendered << " ms, limit for an answer "
              << PdfWorkerProcess::answerTimeLimitMs << " ms" << std::endl;
    EXPECT_FALSE(loggedStartingWith(u"[PdfViewer] the document's process"_s));
    EXPECT_EQ(screen->viewer()->worker()->findChild<QProcess *>()->processId(), process);
}

} // namespace
