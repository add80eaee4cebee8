#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_page_layout.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include "await.h"
#include "pdf_test_files.h"
#include "test_environment.h"

#include <cmath>
#include <csignal>
#include <memory>
#include <QProcess>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

using namespace pdf_test_files;

// The component alone in a window, with a prompt that answers from a script.
class PdfDocumentViewTest : public TestEnvironment
{
protected:
    // The searcher was built on the view, so it goes first, and the view follows while the
    // settings it was opened with still hold. The program path and the environment variable belong
    // to the whole test program and would otherwise reach the next test.
    void TearDown() override
    {
        searcher.reset();
        view.reset();
        PdfWorkerProcess::setProgramPathForTests(std::nullopt);
        qunsetenv("STANDIN_PDF_WORKER");
        TestEnvironment::TearDown();
    }

    QString file(const QString &name) const { return tempDir() + QStringLiteral("/") + name; }

    // The document's process played by the stand-in, answering as the mode says.
    static void useStandIn(const QByteArray &mode)
    {
        // Set in this program's own environment, for the child process to inherit, so this has to
        // run before openView starts the process.
        qputenv("STANDIN_PDF_WORKER", mode);
        PdfWorkerProcess::setProgramPathForTests(QStringLiteral(TEST_TOOLS_DIR "/pdf_standin_worker"));
    }

    // Returns once the document is ready or has failed. It does not clear readyCount or failure: a
    // test that opens a second document resets them first, or the wait ends at once on the earlier
    // result. The assertion at the end leaves only this helper, so tests that need an open
    // document check for it themselves.
    void openView(const QString &path, int initialPage = 1)
    {
        // The prompt takes the next prepared answer each time it is asked. With none left it
        // returns no value, which stands for a cancelled prompt, so an unexpected prompt ends in a
        // failure instead of a hang.
        view = std::make_unique<PdfDocumentView>(path, initialPage, [this]() -> QCoro::Task<std::optional<QString>> {
            ++prompts;
            std::optional<QString> answer;
            if (!answers.isEmpty())
                answer = answers.takeFirst();
            co_return answer;
        });
        view->resize(700, 900);
        // Connected before open is called, so an early signal is not missed. The last page's size
        // is noted inside the handler because it may change as soon as more sizes are read.
        QObject::connect(view.get(), &PdfDocumentView::ready, view.get(), [this](int count) {
            readyCount = count;
            lastSizeAtReady = view->pagePointSize(count - 1);
        });
        QObject::connect(
            view.get(), &PdfDocumentView::failed, view.get(), [this](PdfOpenError error) { failure = error; });
        view->show();
        view->open();
        ASSERT_TRUE(waitUntil([this] { return readyCount || failure; })) << "the document neither opened nor failed";
    }

    // Replaces the searcher of an earlier call and returns when the search has ended, whether or
    // not it found anything.
    void searchFor(const QString &text)
    {
        searcher = std::make_unique<PdfTextSearcher>(view.get());
        searcher->startSearch(text);
        ASSERT_TRUE(waitUntil([this] { return !searcher->isRunning(); }));
    }

    std::unique_ptr<PdfDocumentView> view;
    std::unique_ptr<PdfTextSearcher> searcher;
    // Used up from the front, one for each prompt; an entry without a value cancels.
    QList<std::optional<QString>> answers;
    int prompts = 0;
    std::optional<int> readyCount;
    // The size the view gave for the last page at the moment it became ready, which may not yet be
    // that page's own.
    QSizeF lastSizeAtReady;
    std::optional<PdfOpenError> failure;
};

TEST_F(PdfDocumentViewTest, OpensOrFailsAsTheDocumentAndThePromptSay)
{
    const QString plain = makePdf(file(QStringLiteral("plain.pdf")), 3);
    struct Case
    {
        QString name;
        QString path;
        QList<std::optional<QString>> answers;
        std::optional<int> pages;
        std::optional<PdfOpenError> failure;
        int prompts;
    };
    // The rows build on each other: the list is evaluated in order, so the locked file written for
    // the third row is there for the two that follow. A blank answer uses up a prompt like any
    // wrong one, which makes three prompts in that row, and "Secret" is wrong because of its
    // capital. Only giving up on the prompt reports a password failure; a document that cannot be
    // read reports the other kind.
    const QList<Case> cases{
        {u"plain"_s, plain, {}, 3, std::nullopt, 0},
        {u"owner password only"_s, encrypted(plain, {}, file(u"owner.pdf"_s)), {}, 3, std::nullopt, 0},
        {u"wrong, blank, then right"_s, encrypted(plain, u"secret"_s, file(u"locked.pdf"_s)),
            {u"wrong"_s, u"   "_s, u"secret"_s}, 3, std::nullopt, 3},
        {u"cancelled"_s, file(u"locked.pdf"_s), {std::nullopt}, std::nullopt, PdfOpenError::password, 1},
        {u"wrong then cancelled"_s, file(u"locked.pdf"_s), {u"Secret"_s, std::nullopt}, std::nullopt,
            PdfOpenError::password, 2},
        {u"no pages"_s, empty(file(u"empty.pdf"_s)), {}, std::nullopt, PdfOpenError::other, 0},
        {u"truncated"_s, truncated(plain, file(u"cut.pdf"_s)), {}, std::nullopt, PdfOpenError::other, 0},
        {u"gone"_s, file(u"nothing-here.pdf"_s), {}, std::nullopt, PdfOpenError::other, 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        // The results of the previous row are cleared here because openView waits on them.
        answers = test.answers;
        prompts = 0;
        readyCount.reset();
        failure.reset();
        openView(test.path);
        EXPECT_EQ(readyCount, test.pages);
        EXPECT_EQ(failure, test.failure);
        EXPECT_EQ(prompts, test.prompts);
        EXPECT_EQ(view->isReady(), test.pages.has_value());
        // A document that will not be shown keeps no process.
        EXPECT_EQ(view->worker() != nullptr, test.pages.has_value());
    }
}

TEST_F(PdfDocumentViewTest, PagesRenderAtPdftoppmsSizeDarkInTheBoxWhiteOutside)
{
    const QString path = makePdf(file(QStringLiteral("one.pdf")), 1);
    openView(path);
    ASSERT_TRUE(view->isReady());
    view->setScale(150.0 / 72);
    const QImage reference = pdftoppmPage(path, 1, 150);
    ASSERT_FALSE(reference.isNull());
    // A render at the fitted width may come first, so the wait is for an image of the reference's
    // size and not just for an image.
    ASSERT_TRUE(waitUntil([&] {
        const auto image = view->pageImage(0);
        return image && image->size() == reference.size();
    })) << "no render at "
        << reference.width() << "x" << reference.height();
    const QImage page = onPaper(*view->pageImage(0));
    // The points below are in page units of 1/72 inch and are scaled to pixels: (100, 320) falls
    // on pixel (208, 667). The reference is probed at the dark points too, which shows that they
    // really lie in the box.
    const double scale = 150.0 / 72;
    // Points from the top left: inside the box, and blank paper below the text.
    for (const QPointF &inside : {QPointF(100, 320), QPointF(45, 285), QPointF(155, 355)}) {
        const QPoint pixel = (inside * scale).toPoint();
        EXPECT_LT(qGray(page.pixel(pixel)), 60) << inside.x() << "," << inside.y();
        EXPECT_LT(qGray(reference.pixel(pixel)), 60);
    }
    for (const QPointF &outside : {QPointF(250, 200), QPointF(20, 390), QPointF(200, 320)}) {
        const QPoint pixel = (outside * scale).toPoint();
        EXPECT_GT(qGray(page.pixel(pixel)), 240) << outside.x() << "," << outside.y();
    }
}

TEST_F(PdfDocumentViewTest, AtTheLargestZoomTheScreenIsRenderedInTilesAsPdftoppmRendersThePage)
{
    const QString path = makePdf(file(QStringLiteral("forty.pdf")), 40);
    openView(path);
    ASSERT_TRUE(view->isReady());
    view->setScale(PdfDocumentView::maxScale);
    // The largest scale is 6 pixels a point, so the reference is made at 6 × 72 = 432 dots an
    // inch.
    const int dpi = int(PdfDocumentView::maxScale * 72);
    const QImage reference = pdftoppmPage(path, 1, dpi);
    const QSize pageSize = PdfPageLayout::renderSize(QSizeF(pageWidth, pageHeight), PdfDocumentView::maxScale);
    ASSERT_EQ(reference.size(), pageSize);
    ASSERT_TRUE(PdfPageTiles::isTiled(pageSize));
    // The box's lower half, where a seam between two rows of tiles crosses it.
    const int seam = PdfPageTiles::tileSide * 2;
    const double boxTop = 280 * PdfDocumentView::maxScale;
    ASSERT_GT(seam, boxTop);
    // The page's position in the viewport is added to the bar's present value, so the move is
    // relative to where the view already stands. The box's top ends up 100 pixels below the top of
    // the viewport.
    const auto scrollTo = [this](QScrollBar *bar, double inPage) { bar->setValue(bar->value() + int(inPage)); };
    scrollTo(view->verticalScrollBar(), view->pageRectInViewport(0).top() + boxTop - 100);
    scrollTo(view->horizontalScrollBar(), view->pageRectInViewport(0).left() + 200);
    ASSERT_TRUE(waitUntil([this] { return !view->isRendering(); }));
    // At that size only tiles; the page as it was rendered at the fitted width lies under them.
    int tiles = 0;
    // Images rendered for another page size are passed over, since the fitted page is kept in the
    // same store.
    for (const PdfPageTiles::Tile &tile : view->tiles().tiles()) {
        if (tile.pageSize != pageSize)
            continue;
        ++tiles;
        EXPECT_LE(tile.image.width(), PdfPageTiles::tileSide);
        EXPECT_LE(tile.image.height(), PdfPageTiles::tileSide);
    }
    EXPECT_GT(tiles, 0);
    const QImage shown = view->viewport()->grab().toImage();
    const QRectF page = view->pageRectInViewport(0);
    // With the page drawn at exactly the reference's size, a page pixel is found in the grabbed
    // viewport by adding the page's top left corner, which is negative once scrolled, and in the
    // reference by adding nothing.
    ASSERT_EQ(page.size(), QSizeF(pageSize));
    // Page pixels: inside the box on both sides of the seam and by its edges, and blank paper.
    const auto pixelAt
        = [&](const QImage &image, QPoint pagePixel, QPoint offset) { return qGray(image.pixel(pagePixel + offset)); };
    const QPoint inView = page.topLeft().toPoint();
    const int left = int(40 * PdfDocumentView::maxScale);
    const int boxBottom = int(360 * PdfDocumentView::maxScale);
    // Three pixels inside the edges, and one row on each side of the seam: a tile drawn one pixel
    // off, or a gap between tiles, would let the paper show through.
    for (const QPoint &dark : {QPoint(left + 3, seam - 1), QPoint(left + 3, seam), QPoint(500, seam - 1),
             QPoint(500, seam), QPoint(left + 3, int(boxTop) + 3), QPoint(500, boxBottom - 3)}) {
        EXPECT_LT(pixelAt(shown, dark, inView), 60) << dark.x() << "," << dark.y();
        EXPECT_LT(pixelAt(reference, dark, {}), 60) << dark.x() << "," << dark.y();
    }
    for (const QPoint &light :
        {QPoint(left - 3, seam), QPoint(left + 3, int(boxTop) - 3), QPoint(500, boxBottom + 3)}) {
        EXPECT_GT(pixelAt(shown, light, inView), 240) << light.x() << "," << light.y();
        EXPECT_GT(pixelAt(reference, light, {}), 240) << light.x() << "," << light.y();
    }

    // Far from where they were shown, the tiles go; the ones on screen come.
    view->goToPage(30);
    // Page 30 has index 29, so tiles are tolerated for no more than three pages above it. The byte
    // limit below is that of eight full tiles at four bytes a pixel, which would be passed if
    // tiles of earlier places piled up.
    ASSERT_TRUE(waitUntil([this] { return !view->isRendering(); }));
    for (const PdfPageTiles::Tile &tile : view->tiles().tiles())
        EXPECT_GE(tile.pageIndex, 26);
    EXPECT_GT(view->tiles().count(), 0);
    const qint64 tileBytes = qint64(PdfPageTiles::tileSide) * PdfPageTiles::tileSide * 4;
    EXPECT_LE(view->tiles().bytes(), 8 * tileBytes);
}

TEST_F(PdfDocumentViewTest, AnswersOutsideTheProtocolAreNeitherShownNorReadOn)
{
    using namespace PdfWorkerProtocol;
    // The bytes that follow a frame's head are counted in the length the head announces, so both
    // are built together.
    const auto frame = [](const FrameWriter &writer, const QByteArray &following = {}) -> QByteArray {
        return writer.frame(quint32(following.size())) + following;
    };
    const QByteArray opened = frame(FrameWriter(Kind::opened).put(quint8(OpenAnswer::ready)).put(quint32(1)))
        + frame(FrameWriter(Kind::sizes).put(qint32(0)).put(quint32(1)).put(pageWidth).put(pageHeight));
    // The answer to the first render, tag 1, of the page 0.
    const auto rendered = [&](int width, int height, quint32 bytes) -> QByteArray {
        // The byte count is given apart from the width and height so that a case can make them
        // disagree.
        FrameWriter head(Kind::rendered);
        head.put(quint32(1)).put(qint32(0)).put(qint32(width)).put(qint32(height)).put(bytes);
        return frame(head, QByteArray(bytes, '\x7f'));
    };
    struct Case
    {
        QString name;
        QByteArray answer;
    };
    // Each answer breaks one rule. A 10 × 10 image needs 10 × 10 × 4 = 400 bytes, so 399 is one
    // short. The row past the widest side has a byte count that fits its size, so only the width
    // can be at fault. The last is consistent in itself but is not the size the view asked for.
    const QList<Case> cases{
        {u"rows short of the size"_s, rendered(10, 10, 399)},
        {u"wider than any render"_s, rendered(maxImageSide + 1, 1, (maxImageSide + 1) * 4)},
        {u"a frame past the limit"_s, QByteArray("\xff\xff\xff\x7f", 4)},
        {u"another size than asked"_s, rendered(10, 10, 400)},
    };
    const QString path = makePdf(file(QStringLiteral("one.pdf")), 1);
    // A process that answers the opening, waits for the render asked for, and answers it as the case says.
    const QString program = file(u"worker.sh"_s);
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script finds its two answers beside itself, under its own path with a suffix. It reads
    // 47 bytes of requests before it sends the second answer, so a change in the length of the
    // requests has to be followed here. The final cat keeps it alive and reading, so the process
    // does not end of its own accord before the view has judged the answer.
    script.write("#!/bin/sh\ncat \"$0.opened\"\nhead -c 10 >/dev/null\nhead -c 37 >/dev/null\ncat \"$0.answer\"\n"
                 "exec cat >/dev/null\n");
    // Closed before it is run: this flushes the text, and Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    PdfWorkerProcess::setProgramPathForTests(program);
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        for (const auto &[suffix, bytes] : {std::pair{u".opened"_s, opened}, {u".answer"_s, test.answer}}) {
            QFile out(program + suffix);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        readyCount.reset();
        failure.reset();
        openView(path);
        ASSERT_TRUE(view->isReady());
        bool heard = false;
        // This listens to the first process only; the checks on images and tiles after the failure
        // cover the one that replaced it.
        QObject::connect(view->worker(), &PdfWorkerProcess::rendered, view.get(), [&] { heard = true; });
        // The process is ended; the one started again in its place sends the same, and the view
        // gives up.
        ASSERT_TRUE(waitUntil([this] { return failure.has_value(); }));
        EXPECT_EQ(failure, PdfOpenError::other);
        EXPECT_FALSE(view->worker());
        EXPECT_FALSE(heard);
        EXPECT_FALSE(view->pageImage(0));
        for (const PdfPageTiles::Tile &tile : view->tiles().tiles())
            EXPECT_TRUE(tile.image.isNull());
    }
}

TEST_F(PdfDocumentViewTest, StartsOnTheInitialPageLimitedToTheDocumentAndFollowsMoves)
{
    const QString path = makePdf(file(QStringLiteral("forty.pdf")), 40);
    // Pages are counted from 1 here and limited at both ends, so 999 gives 40 and -3 gives 1. The
    // same limit turns the move to page 0 below into a move to page 1.
    for (const auto &[initial, expected] : {std::pair{1, 1}, {12, 12}, {40, 40}, {999, 40}, {-3, 1}}) {
        readyCount.reset();
        openView(path, initial);
        EXPECT_EQ(view->currentPage(), expected) << initial;
    }
    QList<int> seen;
    QObject::connect(view.get(), &PdfDocumentView::pageChanged, view.get(), [&](int page) { seen.append(page); });
    view->goToPage(7);
    EXPECT_EQ(view->currentPage(), 7);
    view->goToPage(0);
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(seen, (QList<int>{7, 1}));
    // Scrolling by hand moves the page on screen with it.
    const QRectF third = view->pageRectInViewport(2);
    // The page's top is measured from the viewport, so adding it to the bar's value brings that
    // page to the top.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + int(third.top()));
    EXPECT_EQ(view->currentPage(), 3);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_EQ(view->currentPage(), 40);
}

TEST_F(PdfDocumentViewTest, TheMostPagesADocumentMayHaveAreReachedAtTheLargestZoom)
{
    // A column far longer than the scroll bar's int: the bar stands for it, step for step.
    constexpr int pages = int(PdfWorkerProtocol::maxPages);
    useStandIn("most-pages");
    openView(makePdf(file(u"three.pdf"_s), 3));
    ASSERT_EQ(readyCount, pages);
    // Every size read, so that renders are not queued behind them; a sanitized build takes long.
    bool allSizes = false;
    QObject::connect(view->worker(), &PdfWorkerProcess::pageSizesRead, view.get(), [&] { allSizes = true; });
    ASSERT_TRUE(waitUntil([&] { return allSizes; }, std::chrono::minutes(5)));
    view->setScale(PdfDocumentView::maxScale);
    QScrollBar *bar = view->verticalScrollBar();
    EXPECT_LE(bar->maximum(), PdfDocumentView::maxBarRange);

    view->goToPage(pages);
    EXPECT_EQ(view->currentPage(), pages);
    // Compared exactly: one step of the bar's range stands for more than a pixel of this column,
    // so a position kept only as the bar's value would be rounded and miss the page's top.
    EXPECT_EQ(view->pageRectInViewport(pages - 1).top(), PdfPageLayout::gap);
    // The last page is drawn, in the tiles the screen shows of it.
    ASSERT_TRUE(waitUntil([&] { return !view->isRendering(); }));
    EXPECT_TRUE(view->tiles().hasPage(pages - 1));

    bar->setValue(bar->maximum());
    EXPECT_EQ(view->currentPage(), pages);
    // At the bar's end the last page's bottom margin, and nothing beyond it, closes the viewport.
    EXPECT_NEAR(view->pageRectInViewport(pages - 1).bottom(), view->viewport()->height() - PdfPageLayout::gap, 1);

    // Half the bar is half the document; a step of the bar is a step of the column.
    bar->setValue(bar->maximum() / 2);
    EXPECT_NEAR(*view->currentPage(), pages / 2, 1);
    const int page = *view->currentPage();
    // Measured on the page in view, as its movement is the column's movement. A step taken in the
    // bar's own units would move the column much further, because the column is so much longer
    // than the bar's range.
    const double before = view->pageRectInViewport(page - 1).top();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(before - view->pageRectInViewport(page - 1).top(), PdfDocumentView::barStep, 10);

    view->goToPage(1);
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(view->pageRectInViewport(0).top(), PdfPageLayout::gap);
    // A resize keeps the page on screen, near the end as anywhere.
    view->goToPage(pages - 1);
    // The new height changes the range of the bar, so the place has to be worked out again from
    // the page and not from the old bar value.
    view->resize(500, 700);
    EXPECT_EQ(view->currentPage(), pages - 1);
    EXPECT_NEAR(view->pageRectInViewport(pages - 2).top(), PdfPageLayout::gap, 1);
}

TEST_F(PdfDocumentViewTest, TheFirstPageShowsBeforeEveryPageSizeIsReadAndStaysWhenTheyCome)
{
    // The wider pages lie past the first frames of sizes.
    const int narrow = 3 * PdfWorkerProtocol::sizesPerFrame;
    const QString path
        = joined({makePdf(file(u"narrow.pdf"_s), narrow), makePdf(file(u"wide.pdf"_s), 20, 2, QSizeF(600, 400))},
            file(u"mixed.pdf"_s));
    openView(path, narrow + 5);
    ASSERT_EQ(readyCount, narrow + 20);
    // The last page is a wide one, but when the document became ready its size was unread and the
    // narrow size stood in for it.
    EXPECT_EQ(lastSizeAtReady, QSizeF(pageWidth, pageHeight));
    EXPECT_EQ(view->currentPage(), narrow + 5);
    // The last page's size arrives with the last frame, so once it is right the sizes before it
    // have been read too.
    ASSERT_TRUE(waitUntil([&] { return view->pagePointSize(narrow + 19) == QSizeF(600, 400); }));
    EXPECT_EQ(view->pagePointSize(narrow - 1), QSizeF(pageWidth, pageHeight));
    // The view fits the widest page now, and the page on screen stayed.
    EXPECT_NEAR(view->scale(), (view->viewport()->width() - 2 * PdfPageLayout::gap) / 600, 1e-9);
    EXPECT_EQ(view->currentPage(), narrow + 5);
    EXPECT_NEAR(view->pageRectInViewport(narrow + 4).top(), PdfPageLayout::gap, 2);
}

TEST_F(PdfDocumentViewTest, CtrlWheelZoomsAroundThePointerWithinTheLimits)
{
    openView(makePdf(file(QStringLiteral("forty.pdf")), 40), 5);
    const double fit = view->scale();
    EXPECT_NEAR(fit, (view->viewport()->width() - 2 * PdfPageLayout::gap) / pageWidth, 1e-9);
    const QPointF pointer(300, 400);
    // Gives the place under the pointer in page units, which do not depend on the scale, so values
    // from before and after a zoom can be compared.
    const auto pointUnder = [&] {
        const QRectF page = view->pageRectInViewport(4);
        return (pointer - page.topLeft()) / view->scale();
    };
    const QPointF before = pointUnder();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // A delta of 120 is one notch of an ordinary wheel. The event is sent and not posted, so
        // it has been handled when the call returns.
        QWheelEvent event(pointer, view->viewport()->mapToGlobal(pointer), {}, QPoint(0, delta), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    // One notch multiplies the scale by 1.15. Sixty notches would come to more than 4000 times,
    // and twice as many lead back down, so both loops run well into the limits and the scale has
    // to stop on them exactly.
    EXPECT_NEAR(view->scale(), fit * 1.15, 1e-9);
    EXPECT_NEAR(pointUnder().x(), before.x(), 1);
    EXPECT_NEAR(pointUnder().y(), before.y(), 1);
    EXPECT_EQ(view->currentPage(), 5);
    for (int step = 0; step < 60; ++step)
        wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->scale(), PdfDocumentView::maxScale);
    for (int step = 0; step < 120; ++step)
        wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(view->scale(), PdfDocumentView::minScale);
    // Without Ctrl the wheel does not zoom.
    const double scale = view->scale();
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(view->scale(), scale);
}

TEST_F(PdfDocumentViewTest, SearchFindsWhatPdftotextFindsInAnyCase)
{
    const QString path = makePdf(file(QStringLiteral("long.pdf")), 400);
    openView(path);
    ASSERT_TRUE(view->isReady());
    searchFor(QStringLiteral("QuOkKa"));
    // The word is on each of the 400 pages twice, hence 800. The count is also asserted as a fixed
    // number, so that two tools finding nothing would not pass as agreement.
    const int expected = pdftotextCount(path);
    ASSERT_EQ(expected, 800);
    ASSERT_EQ(searcher->matches().size(), expected);
    // Rectangles are read per page, on demand.
    EXPECT_TRUE(searcher->rectsLoaded(0));
    EXPECT_FALSE(searcher->rectsLoaded(300));
    for (int page = 0; page < 400; ++page)
        searcher->loadRects(page);
    ASSERT_TRUE(waitUntil([this] {
        for (int page = 0; page < 400; ++page)
            if (!searcher->rectsLoaded(page))
                return false;
        return true;
    }));
    for (const PdfTextMatch &match : searcher->matches()) {
        ASSERT_FALSE(match.rects.isEmpty());
        for (const QRectF &rect : match.rects) {
            // Each word sits on a text line: right of the margin, above the box.
            EXPECT_GE(rect.left(), 39);
            EXPECT_LE(rect.right(), pageWidth);
            EXPECT_GT(rect.top(), 0);
            EXPECT_LT(rect.bottom(), 280);
        }
    }
    // The first match is the current one and in view; the steps wrap around.
    EXPECT_EQ(searcher->currentIndex(), 0);
    EXPECT_EQ(view->currentPage(), 1);
    // From match 0 a step back wraps to match 799 on page 400, and two steps forward lead through
    // 0 to 1. With two matches a page, match 2 is the first on page 2.
    searcher->goToPrevious();
    EXPECT_EQ(searcher->currentIndex(), expected - 1);
    EXPECT_EQ(view->currentPage(), 400);
    searcher->goToNext();
    searcher->goToNext();
    EXPECT_EQ(searcher->currentIndex(), 1);
    searcher->goToNext();
    EXPECT_EQ(searcher->currentIndex(), 2);
    EXPECT_EQ(view->currentPage(), 2);

    searcher->startSearch(QStringLiteral("zebra"));
    EXPECT_TRUE(searcher->isRunning());
    // The old matches are dropped as soon as the new search starts, before any answer to it has
    // come.
    EXPECT_TRUE(searcher->matches().isEmpty());
    ASSERT_TRUE(waitUntil([this] { return !searcher->isRunning(); }));
    EXPECT_TRUE(searcher->matches().isEmpty());
    EXPECT_FALSE(searcher->currentIndex());

    // A new search while a batch is in flight ends with the new text's matches only.
    searcher->startSearch(QStringLiteral("page"));
    searcher->startSearch(QStringLiteral("quokka"));
    ASSERT_TRUE(waitUntil([this] { return !searcher->isRunning(); }));
    EXPECT_EQ(searcher->matches().size(), expected);
    searcher->reset();
    EXPECT_TRUE(searcher->matches().isEmpty());
    EXPECT_FALSE(searcher->isRunning());
}

TEST_F(PdfDocumentViewTest, ClosingDuringASearchEndsItAndTheDocumentsProcess)
{
    openView(makePdf(file(QStringLiteral("long.pdf")), 400));
    searcher = std::make_unique<PdfTextSearcher>(view.get());
    searcher->startSearch(word);
    const auto *process = view->worker()->findChild<QProcess *>();
    ASSERT_TRUE(process);
    // Taken while the view exists, since the worker and its process object go with it.
    const qint64 pid = process->processId();
    // The searcher outlives its view here, against the usual order. It has to notice that the view
    // is gone, drop its matches and turn a later search into nothing, without touching the
    // destroyed view.
    view.reset();
    EXPECT_FALSE(searcher->isRunning());
    EXPECT_TRUE(searcher->matches().isEmpty());
    // Killed, and reaped by the event loop without anyone waiting for it.
    EXPECT_TRUE(waitUntil([pid] { return !QFile::exists(u"/proc/"_s + QString::number(pid)); }));
    searcher->startSearch(word);
    EXPECT_FALSE(searcher->isRunning());
}

TEST_F(PdfDocumentViewTest, AnEndedProcessIsReplacedOnceAskingForThePasswordAgain)
{
    const QString path = encrypted(makePdf(file(u"long.pdf"_s), 400), u"secret"_s, file(u"locked.pdf"_s));
    answers = {u"secret"_s};
    openView(path);
    ASSERT_TRUE(view->isReady());
    int reopened = 0;
    QObject::connect(view.get(), &PdfDocumentView::reopened, view.get(), [&] { ++reopened; });
    searcher = std::make_unique<PdfTextSearcher>(view.get());
    // Kills the process from outside, as a crash would. The assertions leave only the lambda, so
    // the waits that follow are what stop the test.
    const auto killWorker = [this] {
        const auto *process = view->worker()->findChild<QProcess *>();
        ASSERT_TRUE(process);
        ASSERT_EQ(::kill(pid_t(process->processId()), SIGKILL), 0);
    };

    // The opening used up the first answer, so the password is supplied again for the replacement
    // process. This makes two prompts in all.
    answers = {u"secret"_s};
    killWorker();
    ASSERT_TRUE(waitUntil([&] { return reopened == 1; }));
    EXPECT_EQ(prompts, 2);
    EXPECT_FALSE(failure);
    // The same searcher goes on working with the new process, so it must not hold on to the old
    // one.
    searcher->startSearch(word);
    ASSERT_TRUE(waitUntil([this] { return !searcher->isRunning(); }));
    EXPECT_EQ(searcher->matches().size(), 800);

    // The second loss falls in the middle of a search. No further replacement is started, as the
    // unchanged prompt count shows: the view fails, lets go of its worker, and the running search
    // ends instead of waiting for answers.
    searcher->startSearch(u"quokk"_s);
    killWorker();
    ASSERT_TRUE(waitUntil([this] { return failure.has_value(); }));
    EXPECT_EQ(failure, PdfOpenError::other);
    EXPECT_EQ(prompts, 2);
    EXPECT_FALSE(view->isReady());
    EXPECT_FALSE(view->worker());
    EXPECT_FALSE(searcher->isRunning());
    searcher->startSearch(word);
    EXPECT_FALSE(searcher->isRunning());
}

TEST(PdfPageTiles, PagesPastTheLimitAreAskedForInTheTilesThatMeetTheArea)
{
    const int tile = PdfPageTiles::tileSide;
    // A letter page of 612 × 792 points at 150 dots an inch and at the largest scale, 6: the first
    // is rendered whole, the second in tiles.
    const QSize small(1275, 1650);
    const QSize large(3672, 4752);
    struct Case
    {
        QSize page;
        QRect area;
        QList<QRect> parts;
    };
    // A page under the limit is asked for whole however small the area is, and an area that is
    // empty or off the page asks for nothing. The 100 × 5000 page has few pixels but is tiled all
    // the same, because one long side is enough.
    const QList<Case> cases{
        {small, QRect(10, 10, 5, 5), {QRect(QPoint(), small)}},
        {small, QRect(2000, 0, 10, 10), {}},
        {large, QRect(), {}},
        {large, QRect(10, 10, 5, 5), {QRect(0, 0, tile, tile)}},
        // Across a corner of four tiles.
        {large, QRect(tile - 1, tile - 1, 2, 2),
            {QRect(0, 0, tile, tile), QRect(tile, 0, tile, tile), QRect(0, tile, tile, tile),
                QRect(tile, tile, tile, tile)}},
        // The last row and column are cut at the page's edge; what lies past it asks for nothing.
        {large, QRect(3600, 4700, 500, 500), {QRect(3 * tile, 4 * tile, 3672 - 3 * tile, 4752 - 4 * tile)}},
        // Narrow but long past the side limit.
        {QSize(100, 5000), QRect(0, 4990, 10, 10), {QRect(0, 4 * tile, 100, 5000 - 4 * tile)}},
    };
    for (const Case &test : cases)
        EXPECT_EQ(PdfPageTiles::partsFor(test.page, test.area), test.parts)
            << test.page.width() << "x" << test.page.height() << " " << test.area.x() << "," << test.area.y();

    // Past the bytes, images of another size go first, then the farthest.
    PdfPageTiles tiles;
    const auto image = [&](int side) { return QImage(side, side, QImage::Format_RGB32); };
    // The images need not match the parts they are filed under; pruning goes by their bytes, so a
    // square of the tile's side will do.
    tiles.insert({0, large, QRect(0, 0, tile, tile), image(tile)});
    tiles.insert({0, large, QRect(tile, 0, tile, tile), image(tile)});
    tiles.insert({0, small, QRect(QPoint(), small), image(512)});
    tiles.insert({1, large, QRect(0, 0, tile, tile), image(tile)});
    const qint64 tileBytes = image(tile).sizeInBytes();
    // The limit is two tiles. The whole-page image goes first although its distance is 0, because
    // the second predicate does not favour its size. Three tiles are then left, at distances 0,
    // one tile's width and 10000, and the last of them goes.
    tiles.prune([](const PdfPageTiles::Tile &) { return true; }, 2 * tileBytes,
        [&](const PdfPageTiles::Tile &kept) { return kept.pageSize == large; },
        [](const PdfPageTiles::Tile &kept) { return double(kept.pageIndex * 10000 + kept.part.x()); });
    ASSERT_EQ(tiles.count(), 2);
    EXPECT_EQ(tiles.tiles().at(0).part, QRect(0, 0, tile, tile));
    EXPECT_EQ(tiles.tiles().at(0).pageIndex, 0);
    EXPECT_EQ(tiles.tiles().at(1).part, QRect(tile, 0, tile, tile));
    // A new whole page replaces the older whole one.
    tiles.insert({0, small, QRect(QPoint(), small), image(512)});
    // Two tiles stay from the pruning, and of the two whole pages only the newer remains, which
    // makes three.
    tiles.insert({0, QSize(900, 1200), QRect(0, 0, 900, 1200), image(900)});
    EXPECT_EQ(tiles.wholePage(0)->width(), 900);
    EXPECT_EQ(tiles.count(), 3);
}

TEST(PdfPageLayout, PlacesPagesInOneCentredColumn)
{
    // At scale 2 the widest page takes 400 pixels, so with a gap of 12 on both sides the content
    // is 424 wide, more than the 300 available. Page 0 is 200 wide and is centred in that: (424 -
    // 200) / 2 = 112.
    const PdfPageLayout layout(PdfPageSizes({QSizeF(100, 200), QSizeF(200, 100), QSizeF(100, 100)}), 2, 300);
    EXPECT_EQ(layout.contentSize(), QSizeF(424, 12 + 400 + 12 + 200 + 12 + 200 + 12));
    EXPECT_EQ(layout.pageRect(0), QRectF(112, 12, 200, 400));
    EXPECT_EQ(layout.pageRect(1), QRectF(12, 424, 400, 200));
    // Page 0 ends at 412 and page 1 begins at 424. A height in the gap between them, such as 413,
    // counts for the page below, and one past the end counts for the last page.
    for (const auto &[y, page] : {std::pair{0.0, 0}, {411.0, 0}, {413.0, 1}, {700.0, 2}, {5000.0, 2}})
        EXPECT_EQ(layout.pageAt(y), page) << y;
    // An area that touches no page gives a last index below the first, so a loop from first to
    // last does not run. This holds in the top margin as well as past the end.
    EXPECT_EQ(layout.pagesIn(0, 10), (std::pair{0, -1}));
    EXPECT_EQ(layout.pagesIn(0, 20), (std::pair{0, 0}));
    EXPECT_EQ(layout.pagesIn(400, 640), (std::pair{0, 2}));
    EXPECT_EQ(layout.pagesIn(5000, 6000), (std::pair{0, -1}));
    // A part of a pixel is rounded up: 400 × 150 / 72 = 833.3 gives 834. Sizes that come out
    // whole, such as 1275 × 1650, must not be pushed one higher by floating-point error.
    EXPECT_EQ(PdfPageLayout::renderSize(QSizeF(300, 400), 150.0 / 72), QSize(625, 834));
    EXPECT_EQ(PdfPageLayout::renderSize(QSizeF(612, 792), 150.0 / 72), QSize(1275, 1650));
}

TEST(PdfPageLayout, HoldsRunsOfSizesAndTheMostPagesADocumentMayHave)
{
    const QSizeF tall(100, 200);
    const QSizeF wide(200, 100);
    const QList<QSizeF> sizes{tall, tall, tall, wide, tall, tall};
    const PdfPageLayout layout(PdfPageSizes(sizes), 1.5, 300);
    // Adds up the column page by page, as a check on the tops that the layout works out from runs
    // of equal sizes. The first tops are 12, 324, 636 and 948, and after the last page the sum
    // includes the bottom gap, so it equals the content's height, 1734.
    double top = PdfPageLayout::gap;
    for (int index = 0; index < sizes.size(); ++index) {
        EXPECT_EQ(layout.pointSize(index), sizes.at(index)) << index;
        EXPECT_DOUBLE_EQ(layout.pageRect(index).top(), top) << index;
        EXPECT_EQ(layout.pageAt(top), index) << index;
        top += sizes.at(index).height() * 1.5 + PdfPageLayout::gap;
    }
    EXPECT_DOUBLE_EQ(layout.contentSize().height(), top);
    // Only the page sizes are compared; a different scale or width does not matter.
    EXPECT_TRUE(layout.hasSizesOf(PdfPageLayout(PdfPageSizes(sizes), 3, 100)));
    EXPECT_FALSE(layout.hasSizesOf(PdfPageLayout(PdfPageSizes({tall, tall, tall, tall, tall, tall}), 1.5, 300)));
    // The sizes come a frame at a time, a run going on from one frame to the next.
    PdfPageSizes framed({tall, tall});
    framed.append({tall, wide, tall});
    framed.append({tall});
    EXPECT_TRUE(layout.hasSizesOf(PdfPageLayout(framed, 1.5, 300)));
    // The pages whose sizes have not come yet take the last size read.
    PdfPageLayout partial(PdfPageSizes({tall, tall, tall, wide}), 1.5, 300);
    // Pages 4 and 5 take the wide size, 100 points high instead of 200, so at scale 1.5 the column
    // is 2 × 100 × 1.5 = 300 pixels shorter than the full one.
    partial.extendTo(6);
    EXPECT_EQ(partial.pointSize(5), wide);
    EXPECT_DOUBLE_EQ(partial.contentSize().height(), top - 2 * (tall.height() - wide.height()) * 1.5);
    EXPECT_FALSE(layout.hasSizesOf(partial));

    // Millions of letter pages at the largest zoom: tens of billions of pixels, exact.
    const qint64 pages = PdfWorkerProtocol::maxPages;
    const PdfPageLayout longest(PdfPageSizes(QList<QSizeF>(pages, QSizeF(612, 792))), PdfDocumentView::maxScale, 800);
    const qint64 pageHeight = 792 * 6;
    // Compared exactly, which works because the sums are whole numbers far below the 2^53 up to
    // which a double holds each integer.
    EXPECT_EQ(longest.contentSize().height(), double(12 * (pages + 1) + pageHeight * pages));
    const double lastTop = double(12 * pages + pageHeight * (pages - 1));
    EXPECT_EQ(longest.pageRect(int(pages - 1)).top(), lastTop);
    // One pixel above the last page is in the gap and counts for that page; thirteen above is past
    // the 12-pixel gap and on the page before.
    EXPECT_EQ(longest.pageAt(lastTop - 1), int(pages - 1));
    EXPECT_EQ(longest.pageAt(lastTop - 13), int(pages - 2));
    EXPECT_EQ(longest.pagesIn(lastTop - 20, lastTop + 10), (std::pair{int(pages - 2), int(pages - 1)}));

    // A side no page has (a process's lie) is held to the longest taken, so the column stays finite.
    const PdfPageLayout huge(PdfPageSizes({QSizeF(1e300, 1e300)}), PdfDocumentView::maxScale, 800);
    EXPECT_EQ(huge.pointSize(0), QSizeF(PdfPageSizes::maxSidePoints, PdfPageSizes::maxSidePoints));
    EXPECT_TRUE(std::isfinite(huge.contentSize().height()));
}

} // namespace
