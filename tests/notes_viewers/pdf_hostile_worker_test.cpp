// A document's process taken over by its document, played by a stand-in that speaks the protocol:
// whatever it sends, the program stays small and closes at once, and the viewer ends up on its
// failure view rather than a white page. The watch on the process runs on the engine's clock,
// moved one look at a time while the stand-in's bytes come in between.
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

#include <csignal>
#include <functional>
#include <iostream>
#include <QElapsedTimer>
#include <QFile>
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
        qunsetenv("STANDIN_PDF_WORKER_CHILDREN");
        qunsetenv("STANDIN_PDF_WORKER_WRITTEN");
        ViewerTest::TearDown();
    }

    void useStandIn(const QByteArray &mode)
    {
        qputenv("STANDIN_PDF_WORKER", mode);
        qputenv("STANDIN_PDF_WORKER_WRITTEN", tempDir().toUtf8());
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

    // The bytes the process has written so far, as the stand-in counts them; -1 before it wrote.
    qint64 writtenBy(qint64 pid) const
    {
        QFile count(tempDir() + u"/written-%1"_s.arg(pid));
        bool ok = false;
        const qint64 written = count.open(QIODevice::ReadOnly) ? count.readAll().trimmed().toLongLong(&ok) : -1;
        return ok ? written : -1;
    }

    static bool running(qint64 pid)
    {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // The state follows the parenthesised name; a zombie runs no more.
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
    }

    // The children the fork-silent stand-ins left.
    QList<qint64> children() const
    {
        QFile file(childrenFile());
        QList<qint64> pids;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    pids.append(line.toLongLong());
        return pids;
    }
    QString childrenFile() const { return tempDir() + u"/children"_s; }

    qsizetype ends(const QString &why) const
    {
        return logLines().count(u"[PdfViewer] the document's process "_s + why);
    }

    // Moves the engine's clock on, then lets in what the process sent meanwhile.
    void look(int ms)
    {
        clock->advance(ms);
        moved += ms;
        settle();
    }
    // A look after which the process has sent more, unless the look ended it.
    void lookWhileItWrites(PdfViewerScreen *screen, int ms)
    {
        const qint64 pid = processId(screen);
        const qint64 written = writtenBy(pid);
        look(ms);
        EXPECT_TRUE(waitUntil([&] { return writtenBy(pid) != written || !running(pid); }));
        settle();
    }
    // Looks until the process has been ended for the reason that many times, at most for twice the
    // longest limit.
    bool lookUntilEnded(const QString &why, qsizetype count, const std::function<void()> &oneLook)
    {
        for (int step = 0; step < 2 * PdfWorkerProcess::answerTimeLimitMs / PdfWorkerProcess::answerCheckMs; ++step) {
            if (ends(why) >= count)
                return true;
            oneLook();
        }
        return ends(why) >= count;
    }
    // The process started once more on the same document, or none when the view gave up.
    bool waitForReopening(PdfViewerScreen *screen)
    {
        bool reopened = false;
        const QMetaObject::Connection connection
            = QObject::connect(screen->viewer(), &PdfDocumentView::reopened, screen, [&] { reopened = true; });
        const bool done = waitUntil([&] { return reopened; });
        QObject::disconnect(connection);
        return done;
    }

    qint64 moved = 0;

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

TEST_F(
    PdfHostileWorkerTest, AProcessThatFallsSilentIsStartedOnceMoreThenGivesWayToTheFailureViewAndLeavesNothingRunning)
{
    // At its first render the stand-in leaves a child holding its output, then sends nothing.
    useStandIn("fork-silent");
    qputenv("STANDIN_PDF_WORKER_CHILDREN", childrenFile().toUtf8());
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    search(screen);
    settle();
    EXPECT_EQ(matchLabel(screen), u"…");
    const qint64 first = processId(screen);
    ASSERT_NE(first, 0);
    ASSERT_TRUE(waitUntil([this] { return children().size() == 1; }));
    QElapsedTimer real;
    real.start();
    const auto oneLook = [this] { look(PdfWorkerProcess::answerCheckMs); };

    // Short of the limit the page is still taken as being worked on.
    while (moved < PdfWorkerProcess::silenceLimitMs - PdfWorkerProcess::answerCheckMs)
        oneLook();
    EXPECT_EQ(processId(screen), first);
    EXPECT_EQ(ends(u"stopped answering"_s), 0);
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());

    ASSERT_TRUE(lookUntilEnded(u"stopped answering"_s, 1, oneLook));
    const qint64 restartedAt = moved;
    // Its child went with it, though it held the output.
    EXPECT_TRUE(waitUntil([this] { return !running(children().at(0)); }));
    // The clock stands while the new process opens the document.
    ASSERT_TRUE(waitForReopening(screen));
    EXPECT_NE(processId(screen), first);
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
    // The search went to the new process, which falls silent on the same page.
    EXPECT_EQ(matchLabel(screen), u"…");
    ASSERT_TRUE(waitUntil([this] { return children().size() == 2; }));

    ASSERT_TRUE(lookUntilEnded(u"stopped answering"_s, 2, oneLook));
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    const qint64 failedAt = moved;
    EXPECT_TRUE(waitUntil([this] { return !running(children().at(1)); }));
    EXPECT_FALSE(screen->viewer()->worker());
    EXPECT_EQ(matchLabel(screen), u"");
    EXPECT_FALSE(logged(u"[PdfViewer] the document did not open in time"_s));
    EXPECT_LE(restartedAt, PdfWorkerProcess::silenceLimitMs + PdfWorkerProcess::answerCheckMs);
    std::cout << "[ PDF      ] stand-in fork-silent: restarted at " << restartedAt / 1000 << " s, failure view at "
              << failedAt / 1000 << " s on the clock (silence limit " << PdfWorkerProcess::silenceLimitMs / 1000
              << " s), " << real.elapsed() << " ms of the test; close " << close() << " ms" << std::endl;
    for (const qint64 child : children())
        EXPECT_FALSE(running(child));
}

TEST_F(PdfHostileWorkerTest, ClosingEndsTheProcessAndWhatItStarted)
{
    useStandIn("fork-silent");
    qputenv("STANDIN_PDF_WORKER_CHILDREN", childrenFile().toUtf8());
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    const qint64 process = processId(screen);
    ASSERT_TRUE(waitUntil([this] { return children().size() == 1; }));
    const qint64 child = children().at(0);
    ASSERT_TRUE(running(child));
    close();
    EXPECT_TRUE(waitUntil([&] { return !running(process) && !running(child); }));
}

TEST_F(PdfHostileWorkerTest, AnAnswerThatComesAByteAtATimeEndsTheProcessWithinSeconds)
{
    // The first render's rows come 50 bytes a second: never a silence, never the whole answer.
    useStandIn("trickle");
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    const qint64 first = processId(screen);
    // What the stand-in writes before the rows: the opened frame, the sizes of three pages and the
    // render's head.
    constexpr qint64 beforeRows = 10 + 61 + 25;
    // Where the clock stood at the first look after the rows began to come.
    std::optional<qint64> trickling;
    const auto oneLook = [&] {
        const qint64 pid = processId(screen);
        lookWhileItWrites(screen, PdfWorkerProcess::answerCheckMs);
        if (!trickling && writtenBy(pid) > beforeRows)
            trickling = moved;
    };
    ASSERT_TRUE(lookUntilEnded(u"held an answer back"_s, 1, oneLook));
    const qint64 restartedAt = moved;
    ASSERT_TRUE(trickling);
    const qint64 firstFor = restartedAt - *trickling;
    ASSERT_TRUE(waitForReopening(screen));
    EXPECT_NE(processId(screen), first);
    trickling.reset();
    ASSERT_TRUE(lookUntilEnded(u"held an answer back"_s, 2, oneLook));
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    const qint64 failedAt = moved;
    ASSERT_TRUE(trickling);
    // The frame's own time counts, from its first byte, which came within the look before.
    EXPECT_LE(firstFor, PdfWorkerProcess::frameTimeLimitMs + 2 * PdfWorkerProcess::answerCheckMs);
    EXPECT_LE(failedAt - *trickling, PdfWorkerProcess::frameTimeLimitMs + 2 * PdfWorkerProcess::answerCheckMs);
    EXPECT_EQ(ends(u"stopped answering"_s), 0);
    std::cout << "[ PDF      ] stand-in trickle: restarted at " << restartedAt / 1000 << " s (" << firstFor / 1000
              << " s after its rows began), failure view at " << failedAt / 1000 << " s on the clock ("
              << (failedAt - *trickling) / 1000 << " s after the rows began; a frame's limit "
              << PdfWorkerProcess::frameTimeLimitMs / 1000 << " s)" << std::endl;
}

TEST_F(PdfHostileWorkerTest, ARenderThatBeatsLongerThanTheSilenceLimitIsWaitedForAndDrawn)
{
    useStandIn("beating");
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    const qint64 process = processId(screen);
    while (moved < 2 * PdfWorkerProcess::silenceLimitMs)
        lookWhileItWrites(screen, PdfWorkerProcess::answerCheckMs);
    EXPECT_FALSE(screen->viewer()->pageImage(0));
    ::kill(pid_t(process), SIGUSR1);
    EXPECT_TRUE(waitUntil([screen] { return screen->viewer()->pageImage(0).has_value(); }));
    EXPECT_EQ(processId(screen), process);
    EXPECT_FALSE(loggedStartingWith(u"[PdfViewer] the document's process"_s));
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
}

TEST_F(PdfHostileWorkerTest, ARenderThatBeatsForEverIsEndedAtTheCeilingThenGivesWayToTheFailureView)
{
    useStandIn("beating");
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    const qint64 first = processId(screen);
    // Looks of several checks each, the beats between them: silent within a look, never for the limit.
    constexpr int lookMs = PdfWorkerProcess::silenceLimitMs / 3;
    const auto oneLook = [&] { lookWhileItWrites(screen, lookMs); };
    ASSERT_TRUE(lookUntilEnded(u"worked too long on one answer"_s, 1, oneLook));
    const qint64 restartedAt = moved;
    ASSERT_TRUE(waitForReopening(screen));
    EXPECT_NE(processId(screen), first);
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
    const qint64 reopenedAt = moved;
    ASSERT_TRUE(lookUntilEnded(u"worked too long on one answer"_s, 2, oneLook));
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    EXPECT_GE(restartedAt, PdfWorkerProcess::answerTimeLimitMs);
    EXPECT_LE(restartedAt, PdfWorkerProcess::answerTimeLimitMs + lookMs);
    EXPECT_GE(moved - reopenedAt, PdfWorkerProcess::answerTimeLimitMs);
    EXPECT_EQ(ends(u"stopped answering"_s), 0);
    std::cout << "[ PDF      ] stand-in beating for ever: restarted at " << restartedAt / 1000 << " s, failure view at "
              << moved / 1000 << " s on the clock (ceiling " << PdfWorkerProcess::answerTimeLimitMs / 1000 << " s)"
              << std::endl;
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
