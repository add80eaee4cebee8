// Documents that keep PDFium busy for seconds or more, though each is a small file: each opens,
// scrolls, is searched and closes with its process, and the program itself does not grow with them.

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
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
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

    // The process has exited (a zombie until its parent looks has exited too) or was never there.
    static bool processGone(qint64 pid)
    {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        // The state follows the command's closing parenthesis.
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2;
        return state < line.size() && line.at(state) == 'Z';
    }

    // The page on screen has come from the process, whole or in the tiles the screen shows.
    static bool pageOnScreenDrawn(PdfDocumentView *view)
    {
        return view->currentPage() && view->tiles().hasPage(*view->currentPage() - 1);
    }
};

// Stalls and speeds are the benchmark's; here only what a person would see as broken: a window
// that never gets its pages, a close that leaves the process running, a program that keeps what
// the documents made it hold.
TEST_F(PdfViewerBusyTest, BusyDocumentsScrollSearchAndCloseWithTheirProcessAndLeaveTheProgramSmall)
{
    constexpr qint64 growthLimitBytes = 500ll << 20;
    struct Document
    {
        QString name;
        QString path;
        // Pages that render within moments, so a scroll shows them before the close.
        bool quickPages;
    };
    const QList<Document> documents{
        {u"forms nested 18 deep"_s, nestedForms(made(u"forms.pdf"_s), 18), false},
        {u"a million boxes on a page"_s, manyBoxes(made(u"boxes.pdf"_s), 1'000'000), false},
        {u"10,000 pages"_s, manyPages(made(u"pages.pdf"_s), 10'000), true},
    };
    for (const Document &document : documents) {
        SCOPED_TRACE(document.name.toStdString());
        EXPECT_LE(QFileInfo(document.path).size(), 1 << 20);
        const VaultFile file = store(QFileInfo(document.path).fileName(), notes_files::read(document.path));
        const qint64 before = residentBytes();
        LoopWatch watch;

        openFile(file);
        PdfViewerScreen *screen = viewer();
        ASSERT_TRUE(screen);
        // Tens of thousands of page sizes take seconds in a sanitized build; only a hang takes this.
        ASSERT_TRUE(waitUntil([screen] { return screen->pageCount().has_value(); }, std::chrono::seconds(120)));
        PdfDocumentView *view = screen->viewer();

        QScrollBar *bar = view->verticalScrollBar();
        for (int step = 1; step <= 8; ++step) {
            bar->setValue(bar->maximum() * step / 8);
            settle();
        }
        if (document.quickPages) {
            bar->setValue(bar->maximum() * 3 / 8);
            EXPECT_GT(view->currentPage(), 1);
            EXPECT_TRUE(waitUntil([view] { return pageOnScreenDrawn(view); }, std::chrono::seconds(120)));
        }
        view->goToPage(1);
        settle();

        screen->openSearch();
        screen->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(word);
        settle();
        EXPECT_TRUE(screen->searcher()->isRunning());

        // Closed whatever PDFium is busy with: the viewer goes in one turn of the loop, its process
        // with it.
        const QPointer<PdfWorkerProcess> worker = view->worker();
        ASSERT_TRUE(worker);
        const qint64 process = worker->findChild<QProcess *>()->processId();
        navigator->removeRoute(navigator->routeOf(screen));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(worker);
        EXPECT_TRUE(waitUntil([process] { return processGone(process); }, std::chrono::seconds(60)));
        ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
        settle();
        EXPECT_LT(watch.peakBytes() - before, growthLimitBytes);
    }
    // The next document opens and shows its page.
    openFile(store(u"again.pdf"_s, notes_files::read(makePdf(made(u"plain.pdf"_s), 2))));
    PdfViewerScreen *screen = viewer();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageCount() == 2 && screen->viewer()->pageImage(0); }));
}

TEST_F(PdfViewerBusyTest, ScrollingAtTheLargestZoomShowsEveryScreenWithoutGrowingTheProgram)
{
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
            EXPECT_TRUE(pageOnScreenDrawn(view)) << "screen " << step;
            held = std::max(held, view->tiles().bytes());
        }
    };
    const qint64 before = residentBytes();
    LoopWatch watch;
    scrollScreens();

    view->setScale(PdfDocumentView::maxScale);
    ASSERT_TRUE(waitUntil([view] { return !view->isRendering(); }));
    scrollScreens();
    EXPECT_LT(watch.peakBytes() - before, growthLimitBytes);
    EXPECT_LE(held, 200ll << 20);
    for (const PdfPageTiles::Tile &tile : view->tiles().tiles())
        EXPECT_LE(qint64(tile.image.width()) * tile.image.height(), PdfPageTiles::wholePagePixels);
}

TEST_F(PdfViewerBusyTest, ASearchsHighlightsReadPageAfterPageLeaveTheProcessAsLargeAsAFewPagesMake)
{
    // Pages of small print, each with 1,200 letters e: the highlights of every one of them held
    // at once would take the process past the bound.
    constexpr int pages = 60;
    constexpr qint64 growthLimitBytes = 16ll << 20;
    const QString page = crowdedPage(made(u"crowded.pdf"_s), 40);
    const QString path = joined(QStringList(pages, page), made(u"small_print.pdf"_s));
    // Memory the sanitizers hold back after a free would hide what the process keeps.
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizerOptions + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    const auto restore = qScopeGuard([&sanitizerOptions] {
        if (sanitizerOptions.isNull())
            qunsetenv("ASAN_OPTIONS");
        else
            qputenv("ASAN_OPTIONS", sanitizerOptions);
    });
    openFile(store(u"small_print.pdf"_s, notes_files::read(path)));
    PdfViewerScreen *screen = viewer();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([screen, pages] { return screen->pageCount() == pages && screen->viewer()->pageImage(0); }));
    const qint64 process = screen->viewer()->worker()->findChild<QProcess *>()->processId();
    const qint64 afterOpen = residentBytes(process);
    PdfTextSearcher *searcher = screen->searcher();
    screen->openSearch();
    screen->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(u"e"_s);
    ASSERT_TRUE(waitUntil([searcher] { return !searcher->isRunning() && !searcher->matches().isEmpty(); }));
    qint64 most = 0;
    for (int at = 0; at < pages; ++at) {
        searcher->loadRects(at);
        ASSERT_TRUE(waitUntil([searcher, at] { return searcher->rectsLoaded(at); })) << "page " << at + 1;
        most = std::max(most, residentBytes(process));
    }
    EXPECT_EQ(screen->viewer()->worker()->findChild<QProcess *>()->processId(), process);
    EXPECT_LT(most - afterOpen, growthLimitBytes);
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
    // Only a hang takes this long: a process that stops or never finishes is ended well before.
    ASSERT_TRUE(waitUntil(done, std::chrono::minutes(10)));
    const qint64 rendered = real.elapsed() - opened;
    ASSERT_TRUE(screen->viewer()->pageImage(0));
    std::cout << "[ PDF      ] half a million boxes on a page: rendered in " << rendered << " ms" << std::endl;
    EXPECT_FALSE(loggedStartingWith(u"[PdfViewer] the document's process"_s));
    EXPECT_EQ(screen->viewer()->worker()->findChild<QProcess *>()->processId(), process);
}

} // namespace
