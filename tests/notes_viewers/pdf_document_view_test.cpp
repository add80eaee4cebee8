#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_page_layout.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_worker_process.h"

#include "await.h"
#include "pdf_test_files.h"
#include "test_environment.h"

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
    void TearDown() override
    {
        searcher.reset();
        view.reset();
        TestEnvironment::TearDown();
    }

    QString file(const QString &name) const { return tempDir() + QStringLiteral("/") + name; }

    void openView(const QString &path, int initialPage = 1)
    {
        view = std::make_unique<PdfDocumentView>(path, initialPage, [this]() -> QCoro::Task<std::optional<QString>> {
            ++prompts;
            std::optional<QString> answer;
            if (!answers.isEmpty())
                answer = answers.takeFirst();
            co_return answer;
        });
        view->resize(700, 900);
        QObject::connect(view.get(), &PdfDocumentView::ready, view.get(), [this](int count) { readyCount = count; });
        QObject::connect(
            view.get(), &PdfDocumentView::failed, view.get(), [this](PdfOpenError error) { failure = error; });
        view->show();
        view->open();
        ASSERT_TRUE(waitUntil([this] { return readyCount || failure; })) << "the document neither opened nor failed";
    }

    void searchFor(const QString &text)
    {
        searcher = std::make_unique<PdfTextSearcher>(view.get());
        searcher->startSearch(text);
        ASSERT_TRUE(waitUntil([this] { return !searcher->isRunning(); }));
    }

    std::unique_ptr<PdfDocumentView> view;
    std::unique_ptr<PdfTextSearcher> searcher;
    QList<std::optional<QString>> answers;
    int prompts = 0;
    std::optional<int> readyCount;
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
    ASSERT_TRUE(waitUntil([&] {
        const auto image = view->pageImage(0);
        return image && image->size() == reference.size();
    })) << "no render at "
        << reference.width() << "x" << reference.height();
    const QImage page = onPaper(*view->pageImage(0));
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

TEST_F(PdfDocumentViewTest, StartsOnTheInitialPageLimitedToTheDocumentAndFollowsMoves)
{
    const QString path = makePdf(file(QStringLiteral("forty.pdf")), 40);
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
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + int(third.top()));
    EXPECT_EQ(view->currentPage(), 3);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_EQ(view->currentPage(), 40);
}

TEST_F(PdfDocumentViewTest, CtrlWheelZoomsAroundThePointerWithinTheLimits)
{
    openView(makePdf(file(QStringLiteral("forty.pdf")), 40), 5);
    const double fit = view->scale();
    EXPECT_NEAR(fit, (view->viewport()->width() - 2 * PdfPageLayout::gap) / pageWidth, 1e-9);
    const QPointF pointer(300, 400);
    const auto pointUnder = [&] {
        const QRectF page = view->pageRectInViewport(4);
        return (pointer - page.topLeft()) / view->scale();
    };
    const QPointF before = pointUnder();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(pointer, view->viewport()->mapToGlobal(pointer), {}, QPoint(0, delta), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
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
    const qint64 pid = process->processId();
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
    const auto killWorker = [this] {
        const auto *process = view->worker()->findChild<QProcess *>();
        ASSERT_TRUE(process);
        ASSERT_EQ(::kill(pid_t(process->processId()), SIGKILL), 0);
    };

    answers = {u"secret"_s};
    killWorker();
    ASSERT_TRUE(waitUntil([&] { return reopened == 1; }));
    EXPECT_EQ(prompts, 2);
    EXPECT_FALSE(failure);
    searcher->startSearch(word);
    ASSERT_TRUE(waitUntil([this] { return !searcher->isRunning(); }));
    EXPECT_EQ(searcher->matches().size(), 800);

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

TEST(PdfPageLayout, PlacesPagesInOneCentredColumn)
{
    const PdfPageLayout layout({QSizeF(100, 200), QSizeF(200, 100), QSizeF(100, 100)}, 2, 300);
    EXPECT_EQ(layout.contentSize(), QSizeF(424, 12 + 400 + 12 + 200 + 12 + 200 + 12));
    EXPECT_EQ(layout.pageRect(0), QRectF(112, 12, 200, 400));
    EXPECT_EQ(layout.pageRect(1), QRectF(12, 424, 400, 200));
    for (const auto &[y, page] : {std::pair{0.0, 0}, {411.0, 0}, {413.0, 1}, {700.0, 2}, {5000.0, 2}})
        EXPECT_EQ(layout.pageAt(y), page) << y;
    EXPECT_EQ(layout.pagesIn(0, 10), (std::pair{0, -1}));
    EXPECT_EQ(layout.pagesIn(0, 20), (std::pair{0, 0}));
    EXPECT_EQ(layout.pagesIn(400, 640), (std::pair{0, 2}));
    EXPECT_EQ(layout.pagesIn(5000, 6000), (std::pair{0, -1}));
    EXPECT_EQ(PdfPageLayout::renderSize(QSizeF(300, 400), 150.0 / 72), QSize(625, 834));
    EXPECT_EQ(PdfPageLayout::renderSize(QSizeF(612, 792), 150.0 / 72), QSize(1275, 1650));
}

} // namespace
