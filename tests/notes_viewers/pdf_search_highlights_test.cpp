// A search's highlights: our search finding what Qt PDF's finds, so that each match takes the
// library's rectangles of its rank and lies on its own characters, a match read alone only where
// the two still differ; a crowded page's rectangles read in one pass and sent in parts, the
// current match's first; a page past the most it reports paired like any other and labelled as
// cut; rectangles dropped when the search they were asked for is gone, drawn where they are when
// they come late, and painted as one region per page whatever an answer holds.
#include "screens/file_viewer/pdf_asked_answers.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_match_marks.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include "pdf_worker/pdf_page_rects.h"
#include "pdf_worker/pdf_page_search.h"
#include "pdf_worker/pdf_worker_protocol.h"

#include "loop_watch.h"
#include "pdf_test_files.h"
#include "viewer_fixture.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QRandomGenerator>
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
    const auto threeOnPage2 = [](PdfAskedAnswers &asked) { asked.askRects(1, 2, 3, 0); };
    const auto thirdWanted = [](PdfAskedAnswers &asked) { asked.askRects(1, 2, 3, 2); };
    const QList<Case> cases{
        {"parts that follow each other complete the request", threeOnPage2, {{1, 2, 0, 2, true}, {1, 2, 2, 1, true}},
            false},
        {"a part that does not follow the one before", threeOnPage2, {{1, 2, 0, 1, true}, {1, 2, 2, 1, false}}, true},
        {"a part past the matches asked", threeOnPage2, {{1, 2, 0, 4, false}}, true},
        {"an empty part of a page with matches", threeOnPage2, {{1, 2, 0, 0, false}}, true},
        {"the one wanted first, then from the first", thirdWanted, {{1, 2, 2, 1, true}, {1, 2, 0, 2, true}}, false},
        {"from the first when another was wanted first", thirdWanted, {{1, 2, 0, 3, false}}, true},
        {"a part past the last match", thirdWanted, {{1, 2, 2, 2, false}}, true},
        {"an empty answer for a request without matches", [](PdfAskedAnswers &asked) { asked.askRects(1, 2, 0, 0); },
            {{1, 2, 0, 0, true}}, false},
        {"renders between the parts",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3, 0);
                asked.askRender(2, 0, QSize(4, 3));
            },
            {{1, 2, 0, 1, true}, {1, 2, 1, 2, true}}, true},
        {"a newer search drops rectangles: what was sent meanwhile is taken, nothing more is owed",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3, 0);
                asked.askSearch(5);
                asked.endSearch();
            },
            {{1, 2, 0, 1, true}}, false},
        {"a dropped request left half answered gives way to the next",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3, 0);
                asked.endSearch();
                asked.askRects(6, 2, 3, 0);
            },
            {{1, 2, 0, 1, true}, {6, 2, 0, 3, true}, {1, 2, 1, 2, false}}, false},
        {"a request still owed is never skipped",
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 2, 3, 0);
                asked.askRects(1, 4, 3, 0);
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
    // A letter, a word, and words that both searches find across a line's end too.
    for (const QString &text : {u"e"_s, u"The"_s, u"e t"_s}) {
        SCOPED_TRACE(text.toStdString());
        parts = 0;
        searcher->startSearch(text);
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

// Lines that differ from each other.
QStringList fillerLines(int first, int count)
{
    QStringList lines;
    for (int line = first; line < first + count; ++line)
        lines.append(u"line %1 of words that differ, %2 then %3"_s.arg(line).arg(line * 7 % 11).arg(line * 13 % 17));
    return lines;
}

// One A5 page of the lines in DejaVu Serif, as QPdfWriter writes it; a letter spacing of -1.5 px
// makes neighbouring glyphs' boxes touch.
QString writtenPage(const QString &path, const QStringList &lines, double letterSpacing = -1.5)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(u"DejaVu Serif"_s);
    font.setPixelSize(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    painter.setFont(font);
    for (qsizetype line = 0; line < lines.size(); ++line)
        painter.drawText(20, 30 + int(line) * 16, lines.at(line));
    return path;
}

QList<QRectF> readAlone(QPdfDocument &pdf, int page, int textIndex, int length)
{
    QList<QRectF> rects;
    for (const QPolygonF &bound : pdf.getSelectionAtIndex(page, textIndex, length).bounds())
        rects.append(bound.boundingRect());
    return rects;
}

// The page's matches paired as the document's process pairs them, in this process: each one's
// rectangles, where each part began, and how many had to be read alone.
struct Paired
{
    QList<QList<QRectF>> rects;
    QList<int> partsFrom;
    int readAlone;
};

Paired pairedAsTheProcessDoes(
    QPdfDocument &pdf, int page, const QString &text, const QList<PdfPageRects::Match> &asked, int wanted = 0)
{
    QPdfSearchModel search;
    search.setDocument(&pdf);
    const QString searched = PdfPageSearch::searchedText(text);
    search.setSearchString(searched);
    PdfPageRects::PageReading reading(pdf, search, page, searched, asked, wanted);
    Paired paired{QList<QList<QRectF>>(asked.size()), {}, 0};
    while (!reading.done()) {
        PdfPageRects::PageReading::Part part = reading.next(200, std::chrono::hours(1));
        paired.partsFrom.append(part.first);
        for (qsizetype at = 0; at < part.rects.size(); ++at)
            paired.rects[part.first + at] = part.rects.at(at);
    }
    paired.readAlone = reading.readAlone();
    return paired;
}

QList<PdfPageRects::Match> onPage(const QList<PdfTextMatch> &matches, int page)
{
    QList<PdfPageRects::Match> onIt;
    for (const PdfTextMatch &match : matches) {
        if (match.pageIndex == page)
            onIt.append({match.textIndex, match.length});
    }
    return onIt;
}

TEST(PdfPageSearch, FindsWhatQtPdfsSearchFindsAndTakesItsRectanglesByRankOnGeneratedPages)
{
    // Letters that lower-case and fold differently, that stand alone in a search, that PDFium
    // decomposes (ﬁ), and runs of spaces and no-break spaces, on pages set tightly and not.
    const QStringList alphabet{u"a"_s, u"b"_s, u"e"_s, u"σ"_s, u"ς"_s, u"Σ"_s, u"μ"_s, u"µ"_s, u"İ"_s, u"i"_s, u"I"_s,
        u"ı"_s, u"ß"_s, u"я"_s, u"Я"_s, u"ﬁ"_s, u"é"_s, u"É"_s, u"θ"_s, u"ά"_s, u"Ά"_s, u" "_s, u" "_s, u"  "_s,
        u"\u00A0"_s};
    QRandomGenerator random(73);
    const QString folder = QDir::tempPath() + u"/pdf-page-search-%1"_s.arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    int pairs = 0;
    for (int page = 0; page < 12; ++page) {
        QStringList lines;
        for (int line = 0, count = 3 + random.bounded(10); line < count; ++line) {
            QString text;
            for (int at = 0, length = 5 + random.bounded(40); at < length; ++at)
                text += alphabet.at(random.bounded(alphabet.size()));
            lines.append(text);
        }
        const QString path = writtenPage(folder + u"/%1.pdf"_s.arg(page), lines, random.bounded(2) == 0 ? -1.5 : 0);
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        const QString pageText = pdf.getAllText(0).text();
        // Pieces of the page's text, across a line's end too, and letters drawn at random.
        QStringList texts;
        for (int search = 0; search < 8 && pageText.size() > 5; ++search) {
            const int length = 1 + random.bounded(4);
            texts.append(
                pageText.mid(random.bounded(int(pageText.size()) - length), length).replace(u"\r\n"_s, u" "_s));
            texts.append(alphabet.at(random.bounded(alphabet.size())) + alphabet.at(random.bounded(alphabet.size())));
        }
        for (const QString &text : std::as_const(texts)) {
            const QString searched = PdfPageSearch::searchedText(text);
            if (searched.isEmpty())
                continue;
            SCOPED_TRACE((u"page %1, [%2] in [%3]"_s.arg(page).arg(searched, pageText)).toStdString());
            const PdfPageSearch::Found ours = PdfPageSearch::find(pageText, searched, 10'000);
            QPdfSearchModel library;
            library.setDocument(&pdf);
            library.setSearchString(searched);
            ASSERT_EQ(ours.count, library.resultsOnPage(0).size());
            const Paired paired = pairedAsTheProcessDoes(pdf, 0, searched, ours.matches);
            EXPECT_EQ(paired.readAlone, 0);
            for (qsizetype at = 0; at < ours.matches.size(); ++at, ++pairs)
                EXPECT_EQ(paired.rects.at(at), readAlone(pdf, 0, ours.matches[at].textIndex, ours.matches[at].length))
                    << at;
        }
    }
    QDir(folder).removeRecursively();
    EXPECT_GT(pairs, 200);
}

TEST_F(PdfSearchHighlightsTest, EachHighlightLiesOnItsOwnMatchAndPagesWhereTheSearchesAgreeTakeTheLibrarysRectangles)
{
    struct Case
    {
        const char *name;
        std::function<QString(const QString &path)> page;
        QString text;
        qsizetype matches;
    };
    const QStringList before = fillerLines(1, 3);
    const QStringList after = fillerLines(4, 3);
    const auto lines = [](const QStringList &lines) {
        return [lines](const QString &path) {
            return textPage(path, lines, 14, QSizeF(pageWidth + 900, pageHeight + 500));
        };
    };
    const auto tight
        = [](const QStringList &lines) { return [lines](const QString &path) { return writtenPage(path, lines); }; };
    const QStringList phrase
        = before + QStringList{u"a quick brown fox"_s, u"and a quick"_s, u"brown dog, a quick brown cat"_s} + after;
    const QList<Case> cases{
        // The micro sign is not the Greek mu; Greek letters need no space between them and the
        // word before: "10" ending the second line, "μm" the third.
        {"micro sign and mu", lines({u"10 µm"_s, u"10"_s, u"μm"_s}), u"10 μm"_s, 1},
        {"final sigma", lines(before + QStringList{u"ΝΟΜΟς ΚΑΙ"_s} + after + QStringList{u"ΝΟΜΟΣ"_s, u"ΚΑΙ"_s}),
            u"ΝΟΜΟΣ ΚΑΙ"_s, 1},
        {"final sigma amid the same lines", lines({u"ΝΟΜΟΣ"_s, u"x"_s, u"ΝΟΜΟς"_s, u"x"_s, u"νομος"_s}), u"νομος"_s, 2},
        {"a phrase across a line's end", lines(phrase), u"quick brown"_s, 3},
        {"spaces around the searched text", lines(phrase), u"  quick brown "_s, 3},
        {"dotted capital I", lines(before + QStringList{u"İstanbul is"_s} + after + QStringList{u"istanbul"_s}),
            u"istanbul"_s, 2},
        {"a letter past the first plane before the match", lines(before + QStringList{u"x 𝐀 y 10 μm"_s} + after),
            u"10 μm"_s, 1},
        {"the two agree", lines(before + QStringList{u"a quick brown fox"_s} + after + QStringList{u"quick brown"_s}),
            u"Quick Brown"_s, 2},
        // Glyph boxes that touch, and matches one letter apart at the page's end.
        {"touching boxes, a word at the page's end", tight(fillerLines(1, 6) + QStringList{u"θάλασσα"_s}), u"σ"_s, 2},
        {"touching boxes, letters side by side at the page's end", tight(fillerLines(1, 6) + QStringList{u"μμμ"_s}),
            u"μ"_s, 3},
        {"touching boxes, micro sign and mu", tight({u"µ μ µμ 10µm"_s, u"μμ"_s}), u"μ"_s, 4},
        {"touching boxes, final sigma and sigma", tight({u"ς σ ςσ"_s, u"θάλασσα ς"_s}), u"σ"_s, 4},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = test.page(tempDir() + u"/"_s + QString::fromLatin1(test.name) + u".pdf"_s);
        openView(path);
        searcher->startSearch(test.text);
        ASSERT_TRUE(
            waitUntil([this] { return !searcher->isRunning() && searcher->rectsLoaded(0); }, std::chrono::minutes(3)));
        const QList<PdfTextMatch> &matches = searcher->matches();
        ASSERT_EQ(matches.size(), test.matches);
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        QPdfSearchModel library;
        library.setDocument(&pdf);
        library.setSearchString(test.text.trimmed());
        EXPECT_EQ(library.resultsOnPage(0).size(), test.matches);
        const auto own = [&](qsizetype at) { return readAlone(pdf, 0, matches[at].textIndex, matches[at].length); };
        for (qsizetype at = 0; at < matches.size(); ++at) {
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
        // Both searches found the same: the process reads none of them alone.
        EXPECT_EQ(pairedAsTheProcessDoes(pdf, 0, test.text, onPage(matches, 0)).readAlone, 0);
        searcher.reset();
        view.reset();
    }
}

// A page of the letter e and nothing else, more of them than a page reports.
QString pageOfEs(const QString &path)
{
    return textPage(path, QStringList(72, QString(160, u'e')), 6, QSizeF(720, 600));
}

TEST_F(PdfSearchHighlightsTest, APagePastTheMostItReportsIsPairedLabelledAsCutAndItsLastMatchMarkedFromTheFirst)
{
    const QString path = pageOfEs(tempDir() + u"/capped.pdf"_s);
    openFile(store(u"capped.pdf"_s, notes_files::read(path)));
    PdfViewerScreen *screen = viewer();
    ASSERT_TRUE(screen && waitUntil([screen] { return screen->pageCount().has_value(); }));
    // At the smallest window, where the label is longest.
    window->resize(760, 560);
    navigator->resize(window->size());
    screen->openSearch();
    screen->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(u"e"_s);
    ASSERT_TRUE(waitUntil(
        [screen] {
            return screen->searcher() && !screen->searcher()->isRunning() && screen->searcher()->rectsLoaded(0);
        },
        std::chrono::minutes(5)));
    PdfTextSearcher *found = screen->searcher();
    const auto *label = screen->findChild<QLabel *>(u"pdf_match_label"_s);
    EXPECT_EQ(label->text(), u"1/10000+");
    const QList<PdfTextMatch> &matches = found->matches();
    ASSERT_EQ(matches.size(), PdfWorkerProtocol::maxMatchesPerPage);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    // Counted past the cut, both searches agree: every match takes the library's rectangles, the
    // one wanted first (the last) in a part of its own, then the rest from the first.
    const Paired paired = pairedAsTheProcessDoes(pdf, 0, u"e"_s, onPage(matches, 0), 9'999);
    EXPECT_EQ(paired.readAlone, 0);
    EXPECT_EQ(paired.partsFrom.mid(0, 3), (QList<int>{9'999, 0, 200}));

    click(find(u"pdf_previous_match"_s));
    EXPECT_EQ(label->text(), u"10000/10000+");
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    const PdfTextMatch &last = matches.constLast();
    EXPECT_EQ(last.rects, readAlone(pdf, 0, last.textIndex, last.length));
    settle();
    // Its mark, in the current match's colour, on it and not on the match before it.
    PdfDocumentView *shown = screen->viewer();
    const QRectF page = shown->pageRectInViewport(0);
    const double scale = page.width() / shown->pagePointSize(0).width();
    const QImage image = shown->viewport()->grab().toImage();
    const auto orange = [&](const PdfTextMatch &match) {
        const QPointF centre = page.topLeft() + match.rects.constFirst().center() * scale;
        const QPoint at = (centre * image.devicePixelRatio()).toPoint();
        EXPECT_TRUE(image.rect().contains(at));
        const QRgb pixel = image.pixel(at);
        return qRed(pixel) - qGreen(pixel) > 40;
    };
    EXPECT_TRUE(orange(last));
    EXPECT_FALSE(orange(matches.at(matches.size() - 2)));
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
