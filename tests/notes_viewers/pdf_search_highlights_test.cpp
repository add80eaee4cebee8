// A search's highlights: a crowded page's rectangles read in one pass and sent in parts, dropped
// when the search they were asked for is gone, drawn where they are when they come late, and
// painted as one region per page whatever an answer holds.
#include "screens/file_viewer/pdf_asked_answers.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include "loop_watch.h"
#include "pdf_test_files.h"
#include "viewer_fixture.h"

#include <iostream>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

using namespace pdf_test_files;

TEST(PdfAskedRects, PartsOfRectanglesAreTakenInOrderAndDroppedOnesNeverOwed)
{
    struct Take
    {
        quint32 tag;
        int page;
        int first;
        int count;
        bool taken;
    };
    struct Case
    {
        const char *name;
        std::function<void(PdfAskedAnswers &)> ask;
        QList<Take> takes;
        bool owedAfter;
    };
    const auto threeOnPage2 = [](PdfAskedAnswers &asked) { asked.askRects(1, 2, 3); };
    const QList<Case> cases{
        {"parts that follow each other complete the request", threeOnPage2, {{1, 2, 0, 2, true}, {1, 2, 2, 1, true}},
            false},
        {"a part that does not follow the one before", threeOnPage2, {{1, 2, 0, 1, true}, {1, 2, 2, 1, false}}, true},
        {"a part past the matches asked", threeOnPage2, {{1, 2, 0, 4, false}}, true},
        {"an empty part of a page with matches", threeOnPage2, {{1, 2, 0, 0, false}}, true},
        {"an empty answer for a request without matches", [](PdfAskedAnswers &asked) { asked.askRects(1, 2, 0); },
            {{1, 2, 0, 0, true}}, false},
        {"renders between the parts",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3);
                asked.askRender(2, 0, QSize(4, 3));
            },
            {{1, 2, 0, 1, true}, {1, 2, 1, 2, true}}, true},
        {"a newer search drops rectangles: what was sent meanwhile is taken, nothing more is owed",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3);
                asked.askSearch(5);
                asked.endSearch();
            },
            {{1, 2, 0, 1, true}}, false},
        {"a dropped request left half answered gives way to the next",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3);
                asked.endSearch();
                asked.askRects(6, 2, 3);
            },
            {{1, 2, 0, 1, true}, {6, 2, 0, 3, true}, {1, 2, 1, 2, false}}, false},
        {"a request still owed is never skipped",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3);
                asked.askRects(1, 4, 3);
            },
            {{1, 4, 0, 3, false}}, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        PdfAskedAnswers asked;
        asked.setPageCount(10);
        test.ask(asked);
        for (const Take &take : test.takes)
            EXPECT_EQ(asked.takeRects(take.tag, take.page, take.first, take.count), take.taken) << take.first;
        EXPECT_EQ(asked.owed(), test.owedAfter);
    }
}

// The component alone in a window, on the real process.
class PdfSearchHighlightsTest : public ViewerTest
{
protected:
    void TearDown() override
    {
        if (viewer())
            closeViewer();
        searcher.reset();
        view.reset();
        PdfWorkerProcess::setProgramPathForTests(std::nullopt);
        qunsetenv("STANDIN_PDF_WORKER");
        ViewerTest::TearDown();
    }

    void openView(const QString &path)
    {
        view = std::make_unique<PdfDocumentView>(
            path, 1, []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        view->resize(700, 900);
        view->show();
        view->open();
        ASSERT_TRUE(waitUntil([this] { return view->isReady(); }));
        searcher = std::make_unique<PdfTextSearcher>(view.get());
        view->setPagePainters(
            {[this](QPainter &painter, const QRectF &rect, int page) { searcher->paintMatches(painter, rect, page); }});
    }

    void useStandIn(const QByteArray &mode)
    {
        qputenv("STANDIN_PDF_WORKER", mode);
        PdfWorkerProcess::setProgramPathForTests(QStringLiteral(TEST_TOOLS_DIR "/pdf_standin_worker"));
    }

    PdfViewerScreen *viewer() const { return qobject_cast<PdfViewerScreen *>(topPage()); }

    void closeViewer()
    {
        navigator->removeRoute(navigator->routeOf(viewer()));
        EXPECT_TRUE(waitUntil([this] { return openEnded(); }));
        settle();
    }

    std::unique_ptr<PdfDocumentView> view;
    std::unique_ptr<PdfTextSearcher> searcher;
};

TEST_F(PdfSearchHighlightsTest, ACrowdedPagesRectanglesComeInPartsAsEachMatchReadAloneGivesThem)
{
    const QString path = crowdedPage(tempDir() + u"/crowded.pdf"_s, 40);
    openView(path);
    int parts = 0;
    QObject::connect(view->worker(), &PdfWorkerProcess::rectsRead, view.get(), [&] { ++parts; });
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    // A letter, a word, and words that PDFium's own search also finds across a line's end, so
    // that its matches do not line up with ours and each is read on its own.
    for (const QString &text : {u"e"_s, u"The"_s, u"e t"_s}) {
        SCOPED_TRACE(text.toStdString());
        parts = 0;
        searcher->startSearch(text);
        // Read one by one, the last takes seconds on a busy machine.
        ASSERT_TRUE(
            waitUntil([this] { return !searcher->isRunning() && searcher->rectsLoaded(0); }, std::chrono::minutes(3)));
        const QList<PdfTextMatch> &matches = searcher->matches();
        ASSERT_FALSE(matches.isEmpty());
        EXPECT_GE(parts, (matches.size() + 199) / 200);
        // A few matches across the page, each read on its own here.
        for (qsizetype at = 0; at < matches.size(); at += std::max<qsizetype>(1, matches.size() / 7)) {
            QList<QRectF> alone;
            for (const QPolygonF &bound :
                pdf.getSelectionAtIndex(0, matches[at].textIndex, matches[at].length).bounds())
                alone.append(bound.boundingRect());
            EXPECT_EQ(matches[at].rects, alone) << at;
        }
    }
}

TEST_F(PdfSearchHighlightsTest, ANewerSearchOrAResetDropsTheRectanglesAnOlderOneAsked)
{
    openView(crowdedPage(tempDir() + u"/crowded.pdf"_s, 124));
    int parts = 0;
    QObject::connect(view->worker(), &PdfWorkerProcess::rectsRead, view.get(), [&] { ++parts; });
    int batches = 0;
    QObject::connect(view->worker(), &PdfWorkerProcess::found, view.get(), [&] { ++batches; });
    // The first batch asks for the first match's page: thousands of rectangles, then a newer search.
    searcher->startSearch(u"e"_s);
    ASSERT_TRUE(waitUntil([&] { return batches == 1; }));
    searcher->startSearch(u"quokka"_s);
    ASSERT_TRUE(waitUntil([&] { return batches == 2; }));
    // The process answers in order: nothing of the older rectangles came before the newer batch.
    EXPECT_EQ(parts, 0);
    EXPECT_FALSE(searcher->isRunning());

    searcher->startSearch(u"a"_s);
    ASSERT_TRUE(waitUntil([&] { return batches == 3; }));
    searcher->reset();
    searcher->startSearch(u"zebra"_s);
    ASSERT_TRUE(waitUntil([&] { return batches == 4; }));
    EXPECT_EQ(parts, 0);
}

TEST_F(PdfSearchHighlightsTest, RectanglesThatComeAfterTheReaderMovedAreDrawnWhereTheyAre)
{
    // The stand-in holds its rectangles back until its next request.
    useStandIn("late-rects");
    openView(makePdf(tempDir() + u"/three.pdf"_s, 3));
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        view->goToPage(3);
        searcher->startSearch(word);
        ASSERT_TRUE(waitUntil([this] { return !searcher->matches().isEmpty(); }));
        // Its page at once.
        EXPECT_EQ(view->currentPage(), 1);
        settle();
        ASSERT_FALSE(searcher->rectsLoaded(0));
        QScrollBar *bar = view->verticalScrollBar();
        if (moved)
            bar->setValue(bar->maximum());
        const int before = bar->value();
        // Any request lets the rectangles go.
        view->worker()->render(0, QSize(30, 40), QRect(0, 0, 30, 40));
        ASSERT_TRUE(waitUntil([this] { return searcher->rectsLoaded(0); }));
        if (moved)
            EXPECT_EQ(bar->value(), before);
        else
            EXPECT_EQ(view->currentPage(), 1);
        EXPECT_FALSE(searcher->matches().constFirst().rects.isEmpty());
    }
}

TEST_F(PdfSearchHighlightsTest, HighlightsThatCoverThePageManyTimesOverDoNotHoldTheWindow)
{
    // As many matches as a page may report, each with as many rectangles as a match may have,
    // each past the whole page.
    useStandIn("covering");
    openFile(store(u"three.pdf"_s, notes_files::read(makePdf(tempDir() + u"/three.pdf"_s, 3))));
    PdfViewerScreen *screen = viewer();
    ASSERT_TRUE(screen && waitUntil([screen] { return screen->pageCount().has_value(); }));
    LoopWatch watch;
    screen->openSearch();
    screen->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(word);
    ASSERT_TRUE(waitUntil([screen] { return screen->searcher() && screen->searcher()->rectsLoaded(0); }));
    // Kept within the page.
    const QList<PdfTextMatch> &matches = screen->searcher()->matches();
    ASSERT_EQ(matches.size(), PdfWorkerProtocol::maxMatchesPerPage);
    EXPECT_EQ(matches.constLast().rects.constFirst(), QRectF(0, 0, pageWidth, pageHeight));
    for (int repaint = 0; repaint < 20; ++repaint)
        screen->viewer()->viewport()->repaint();
    std::cout << "[ PDF      ] covering highlights: longest stall " << watch.takeLongestMs() << " ms" << std::endl;
    // The back arrow is reached and leaves.
    click(find(u"file_viewer_back"_s));
    EXPECT_TRUE(waitUntil([this] { return openEnded(); }));
}

} // namespace
