// A search's highlights: each on its own match's characters wherever PDFium's search finds other
// things than ours, a crowded page's rectangles read in one pass and sent in parts, dropped when
// the search they were asked for is gone, drawn where they are when they come late, and painted
// as one region per page whatever an answer holds.
#include "screens/file_viewer/pdf_asked_answers.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_match_marks.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include "loop_watch.h"
#include "pdf_test_files.h"
#include "viewer_fixture.h"

#include <cmath>
#include <iostream>
#include <limits>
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

TEST(PdfMatchMarks, AnAnswersRectanglesAreUnitedWithinTheLargestPageWhateverTheyHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *name;
        QList<QList<QRectF>> rects;
        QRegion marks;
    };
    const QList<Case> cases{
        {"touching and overlapping marks of two matches",
            {{QRectF(1, 2, 3, 1)}, {QRectF(4, 2, 1, 1), QRectF(1, 2, 2, 2)}},
            QRegion(16, 32, 64, 16).united(QRegion(16, 48, 32, 16))},
        {"a rectangle given from its far corner", {{QRectF(4, 3, -3, -1)}}, QRegion(16, 32, 48, 16)},
        {"a fraction of a unit takes the whole unit", {{QRectF(0.01, 0, 0.02, 0.5)}}, QRegion(0, 0, 1, 8)},
        {"nothing of a rectangle before the page's corner", {{QRectF(-500, -500, 2000, 2000)}},
            QRegion(0, 0, 1500 * 16, 1500 * 16)},
        {"no number or no end", {{QRectF(nan, 0, 1, 1), QRectF(0, 0, nan, 1), QRectF(0, 0, infinity, 1)}},
            QRegion(0, 0, 16 << 20, 16)},
        {"nothing at all", {{QRectF(2, 2, 0, 5)}, {}}, QRegion()},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PdfMatchMarks::regionOf(test.rects), test.marks);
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

// Lines that differ from each other, so that what is quoted around a match tells where it is.
QStringList fillerLines(int first, int count)
{
    QStringList lines;
    for (int line = first; line < first + count; ++line)
        lines.append(u"line %1 of words that differ, %2 then %3"_s.arg(line).arg(line * 7 % 11).arg(line * 13 % 17));
    return lines;
}

// Letters i and İ at random, which PDFium finds alike for "i" and we do not: more of ours than a
// page may report, and more of PDFium's between them.
QStringList cappedLines()
{
    QStringList lines;
    quint32 seed = 7;
    for (int line = 0; line < 80; ++line) {
        QString text;
        for (int at = 0; at < 180; ++at) {
            seed = seed * 1103515245 + 12345;
            text += (seed >> 16) % 4 == 0 ? u'\u0130' : u'i';
        }
        lines.append(text);
    }
    return lines;
}

TEST_F(PdfSearchHighlightsTest, EachHighlightLiesOnItsOwnMatchWhereverPdfiumsSearchFindsOtherThings)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        QString text;
        qsizetype matches;
        double fontSize = 14;
    };
    const QStringList before = fillerLines(1, 3);
    const QStringList after = fillerLines(4, 3);
    const QList<Case> cases{
        // PDFium finds neither the micro sign for the Greek mu nor ours, but lines 2 and 3.
        {"micro sign and mu, a short page", {u"10 µm"_s, u"10"_s, u"μm"_s}, u"10 μm"_s, 1},
        {"micro sign and mu amid other lines", QStringList{u"10 µm"_s} + before + QStringList{u"10"_s, u"μm"_s} + after,
            u"10 μm"_s, 1},
        {"final sigma", before + QStringList{u"ΝΟΜΟς ΚΑΙ"_s} + after + QStringList{u"ΝΟΜΟΣ"_s, u"ΚΑΙ"_s},
            u"ΝΟΜΟΣ ΚΑΙ"_s, 1},
        {"final sigma amid the same lines", {u"ΝΟΜΟΣ"_s, u"x"_s, u"ΝΟΜΟς"_s, u"x"_s, u"νομος"_s}, u"νομος"_s, 3},
        {"a phrase across a line's end",
            before + QStringList{u"a quick brown fox"_s, u"and a quick"_s, u"brown dog, a quick brown cat"_s} + after,
            u"quick brown"_s, 2},
        {"dotted capital I", before + QStringList{u"İstanbul is"_s} + after + QStringList{u"istanbul"_s}, u"istanbul"_s,
            1},
        {"a letter past the first plane before the match", before + QStringList{u"x 𝐀 y 10 μm"_s} + after, u"10 μm"_s,
            1},
        {"the two agree", before + QStringList{u"a quick brown fox"_s} + after + QStringList{u"quick brown"_s},
            u"Quick Brown"_s, 2},
        {"a page capped at the most it may report", cappedLines(), u"i"_s, PdfWorkerProtocol::maxMatchesPerPage, 6},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QSizeF points(pageWidth + 900, pageHeight + 500);
        const QString path = textPage(
            tempDir() + u"/"_s + QString::fromLatin1(test.name) + u".pdf"_s, test.lines, test.fontSize, points);
        openView(path);
        searcher->startSearch(test.text);
        ASSERT_TRUE(
            waitUntil([this] { return !searcher->isRunning() && searcher->rectsLoaded(0); }, std::chrono::minutes(3)));
        const QList<PdfTextMatch> &matches = searcher->matches();
        ASSERT_EQ(matches.size(), test.matches);
        // Each match's own characters, read alone; on the capped page a spread of them.
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        const auto own = [&](qsizetype at) {
            QList<QRectF> rects;
            for (const QPolygonF &bound :
                pdf.getSelectionAtIndex(0, matches[at].textIndex, matches[at].length).bounds())
                rects.append(bound.boundingRect());
            return rects;
        };
        const qsizetype step = matches.size() > 100 ? 97 : 1;
        for (qsizetype at = 0; at < matches.size(); at += step) {
            ASSERT_FALSE(matches[at].rects.isEmpty()) << at;
            EXPECT_EQ(matches[at].rects, own(at)) << at;
            // Nowhere on its neighbours.
            for (const qsizetype other : {at - 1, at + 1}) {
                if (other < 0 || other >= matches.size())
                    continue;
                for (const QRectF &theirs : own(other)) {
                    for (const QRectF &mine : matches[at].rects)
                        EXPECT_FALSE(mine.contains(theirs.center())) << at << " on " << other;
                }
            }
        }
        searcher.reset();
        view.reset();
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
    // The stand-in holds its rectangles back until the test's own render of 30 × 40.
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
    // As many matches as a page may report, each with as many rectangles as a match may have, each
    // past the whole page, or each small and apart from all the others.
    const QList<std::pair<QByteArray, QRectF>> shapes{
        {"covering", QRectF(0, 0, pageWidth, pageHeight)}, {"scattered", QRectF(288, 399, 0.5, 0.5)}};
    for (const auto &[mode, lastRect] : shapes) {
        SCOPED_TRACE(mode.toStdString());
        useStandIn(mode);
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
        EXPECT_EQ(matches.constLast().rects.constFirst(), lastRect);
        for (int repaint = 0; repaint < 20; ++repaint) {
            screen->searcher()->goToNext();
            screen->viewer()->viewport()->repaint();
        }
        std::cout << "[ PDF      ] " << mode.toStdString() << " highlights: longest stall " << watch.takeLongestMs()
                  << " ms" << std::endl;
        // The back arrow is reached and leaves.
        click(find(u"file_viewer_back"_s));
        EXPECT_TRUE(waitUntil([this] { return openEnded(); }));
    }
}

} // namespace
