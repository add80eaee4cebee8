// A document's process taken over by its document, played by a stand-in that speaks the protocol:
// whatever it sends, the program stays small and closes at once, and the viewer ends up on its
// failure view rather than a white page.
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include "loop_watch.h"
#include "pdf_test_files.h"
#include "resident_memory.h"
#include "screenshots.h"
#include "viewer_fixture.h"

#include <iostream>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

using namespace pdf_test_files;

constexpr qint64 growthLimitBytes = 200ll << 20;

class PdfHostileWorkerTest : public ViewerTest
{
protected:
    void TearDown() override
    {
        if (viewer())
            close();
        PdfWorkerProcess::setProgramPathForTests(std::nullopt);
        qunsetenv("STANDIN_PDF_WORKER");
        ViewerTest::TearDown();
    }

    void useStandIn(const QByteArray &mode)
    {
        qputenv("STANDIN_PDF_WORKER", mode);
        PdfWorkerProcess::setProgramPathForTests(QStringLiteral(TEST_TOOLS_DIR "/pdf_standin_worker"));
    }

    PdfViewerScreen *viewer() const { return qobject_cast<PdfViewerScreen *>(topPage()); }

    PdfViewerScreen *openDocument()
    {
        openFile(store(u"three.pdf"_s, notes_files::read(makePdf(tempDir() + u"/three.pdf"_s, 3))));
        PdfViewerScreen *screen = viewer();
        EXPECT_TRUE(screen && waitUntil([screen] { return screen->pageCount().has_value(); }));
        return screen;
    }

    // The search the stand-in answers as its mode says.
    static void search(PdfViewerScreen *screen)
    {
        screen->openSearch();
        screen->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(word);
    }

    static QString matchLabel(PdfViewerScreen *screen)
    {
        return screen->findChild<QLabel *>(u"pdf_match_label"_s)->text();
    }

    static qint64 processId(PdfViewerScreen *screen)
    {
        PdfWorkerProcess *worker = screen->viewer()->worker();
        return worker ? worker->findChild<QProcess *>()->processId() : 0;
    }

    static bool showsFailure(PdfViewerScreen *screen)
    {
        const auto *failure = screen->findChild<FileViewerMessage *>();
        return failure && failure->title() == u"This PDF can't be shown here"
            && failure->findChild<QWidget *>(u"file_viewer_open_elsewhere"_s);
    }

    // How long closing the page held the caller.
    qint64 close()
    {
        QElapsedTimer closing;
        closing.start();
        navigator->removeRoute(navigator->routeOf(viewer()));
        const qint64 held = closing.elapsed();
        EXPECT_TRUE(waitUntil([this] { return openEnded(); }));
        settle();
        return held;
    }
};

TEST_F(PdfHostileWorkerTest, HugeAnswersAreRefusedBeforeTheyGrowTheProgramAndNeverHoldTheClose)
{
    // Each the largest frame there is, well formed but for what was asked.
    for (const QByteArray mode : {"huge-found", "huge-rects"}) {
        SCOPED_TRACE(mode.toStdString());
        useStandIn(mode);

        PdfViewerScreen *screen = openDocument();
        ASSERT_TRUE(screen);
        const qint64 before = residentBytes();
        LoopWatch watch;
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        search(screen);
        // Refused, ended, started once more, refused again.
        ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
        const qint64 toFailure = sinceAsked.elapsed();
        EXPECT_EQ(matchLabel(screen), u"");
        const qint64 growth = watch.peakBytes() - before;
        const qint64 stall = watch.takeLongestMs();
        const qint64 closeAfterFailure = close();

        // Closed while the answer pours in.
        screen = openDocument();
        ASSERT_TRUE(screen);
        search(screen);
        settle();
        const qint64 closeWhileAnswering = close();
        const qint64 growthAtClose = watch.peakBytes() - before;

        std::cout << "[ PDF      ] stand-in " << mode.toStdString() << ": failure view after " << toFailure
                  << " ms; program grew by at most " << (std::max(growth, growthAtClose) >> 20) << " MB; longest stall "
                  << stall << " ms; close " << closeAfterFailure << " ms after the failure, " << closeWhileAnswering
                  << " ms while the answer came" << std::endl;
        EXPECT_LT(growth, growthLimitBytes);
        EXPECT_LT(growthAtClose, growthLimitBytes);
    }
}

TEST_F(PdfHostileWorkerTest, AProcessThatStopsAnsweringIsStartedOnceMoreThenGivesWayToTheFailureView)
{
    // Half of the first page's rows, then silence while it reads on.
    useStandIn("cut-render");
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    search(screen);
    settle();
    EXPECT_EQ(matchLabel(screen), u"…");
    const qint64 first = processId(screen);
    ASSERT_NE(first, 0);
    QElapsedTimer real;
    real.start();
    qint64 moved = 0;
    // One look at the process at a time, letting its bytes in between: the rows it sent may come
    // after the test moved the clock, which only puts its end off.
    const auto look = [&] {
        clock->advance(PdfWorkerProcess::answerCheckMs);
        moved += PdfWorkerProcess::answerCheckMs;
        settle();
    };
    const auto hangs = [this] { return logLines().count(u"[PdfViewer] the document's process stopped answering"_s); };
    const auto lookUntilHung = [&](qsizetype count) {
        for (int step = 0; step < 2 * PdfWorkerProcess::answerTimeLimitMs / PdfWorkerProcess::answerCheckMs; ++step) {
            if (hangs() >= count)
                return true;
            look();
        }
        return hangs() >= count;
    };

    // Short of the limit the page is still taken as being worked on.
    while (moved < PdfWorkerProcess::answerTimeLimitMs - PdfWorkerProcess::answerCheckMs)
        look();
    EXPECT_EQ(processId(screen), first);
    EXPECT_EQ(hangs(), 0);
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());

    bool reopened = false;
    QObject::connect(screen->viewer(), &PdfDocumentView::reopened, screen, [&] { reopened = true; });
    ASSERT_TRUE(lookUntilHung(1));
    // The clock stands while the new process opens the document.
    ASSERT_TRUE(waitUntil([&] { return reopened; }));
    EXPECT_NE(processId(screen), first);
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
    // The search went to the new process, which hangs on the same page.
    EXPECT_EQ(matchLabel(screen), u"…");

    ASSERT_TRUE(lookUntilHung(2));
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    EXPECT_FALSE(screen->viewer()->worker());
    EXPECT_EQ(matchLabel(screen), u"");
    EXPECT_FALSE(logged(u"[PdfViewer] the document did not open in time"_s));
    std::cout << "[ PDF      ] stand-in cut-render: failure view after " << moved / 1000 << " s on the clock (limit "
              << PdfWorkerProcess::answerTimeLimitMs / 1000 << " s, looked at every "
              << PdfWorkerProcess::answerCheckMs / 1000 << " s), " << real.elapsed() << " ms of the test; close "
              << close() << " ms" << std::endl;
}

TEST_F(PdfHostileWorkerTest, ASearchEndsWithWhatItHoldsAtItsCeiling)
{
    // Twelve pages, each with as many matches as a page may report: the tenth reaches the ceiling.
    useStandIn("crowded");
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    search(screen);
    ASSERT_TRUE(waitUntil([screen] { return !screen->searcher()->isRunning(); }));
    const QList<PdfTextMatch> &matches = screen->searcher()->matches();
    ASSERT_EQ(matches.size(), PdfTextSearcher::maxMatches);
    EXPECT_EQ(matches.constLast().pageIndex, 9);
    EXPECT_EQ(matchLabel(screen), u"1/100000");
    // A crowded document is no hostile one: its process goes on, and the first match's
    // rectangles come.
    EXPECT_TRUE(waitUntil([screen] { return !screen->searcher()->matches().constFirst().rects.isEmpty(); }));
    EXPECT_TRUE(screen->viewer()->worker()->isRunning());
    saveScreenshot(*window, u"file_viewer_pdf_search_ceiling"_s);
}

} // namespace
