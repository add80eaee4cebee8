// A document's process taken over by its document, played by a stand-in that speaks the protocol:
// whatever it sends, the program stays small and closes at once, and the viewer ends up on its
// failure view rather than a white page, and nothing it did to its group or its parent-death signal
// keeps it running. The watch on the process measures the time passed on the engine's clock, which
// the tests move one look at a time, as the real one passes, the stand-in's bytes read in between.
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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

using namespace pdf_test_files;

constexpr qint64 growthLimitBytes = 200ll << 20;
// How often a beating stand-in beats, on the test's clock: well within the silence limit.
constexpr int beatEveryMs = PdfWorkerProcess::silenceLimitMs * 5 / 6;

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

    // A document whose process beats while it opens, once its first beat came: that beat says it
    // has begun opening, and takes the signals that ask for more.
    PdfViewerScreen *openWhileBeating()
    {
        useStandIn("beating-open");
        openFile(store(u"three.pdf"_s, notes_files::read(makePdf(tempDir() + u"/three.pdf"_s, 3))));
        PdfViewerScreen *screen = viewer();
        EXPECT_TRUE(screen && waitUntil([screen] { return bytesRead(screen) > 0; }));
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

    // The bytes the program has read from the process so far.
    static quint64 bytesRead(PdfViewerScreen *screen)
    {
        PdfWorkerProcess *worker = screen->viewer()->worker();
        return worker ? worker->progress().bytes : 0;
    }

    // The bytes the process has written so far, as the stand-in counts them; -1 before it wrote.
    qint64 writtenBy(qint64 pid) const
    {
        QFile count(tempDir() + u"/written-%1"_s.arg(pid));
        bool ok = false;
        const qint64 written = count.open(QIODevice::ReadOnly) ? count.readAll().trimmed().toLongLong(&ok) : -1;
        return ok ? written : -1;
    }

    // The state that follows the parenthesised name in the process's status line, or 0 when it is
    // gone.
    static char processState(qint64 pid)
    {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        return line.at(line.lastIndexOf(')') + 2);
    }

    // A zombie runs no more.
    static bool running(qint64 pid)
    {
        const char state = processState(pid);
        return state != 0 && state != 'Z';
    }

    // A number of the process's status line past its name: 1 its parent, 2 its group, 3 its session.
    static qint64 statusNumber(qint64 pid, int field)
    {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2).split(' ').value(field).toLongLong();
    }

    // The stand-in has tried to leave its group or its parent-death signal.
    bool triedToEscape(qint64 pid) const { return QFile::exists(tempDir() + u"/escaped-%1"_s.arg(pid)); }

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

    // One look of the watch: the engine's clock moves on as far as the real one would between two,
    // then what the process sent meanwhile comes in.
    void look()
    {
        clock->advance(PdfWorkerProcess::answerCheckMs);
        moved += PdfWorkerProcess::answerCheckMs;
        settle();
    }
    // A look after which the program has read more of the process, unless the look ended it.
    void lookWhileItWrites(PdfViewerScreen *screen)
    {
        const qint64 pid = processId(screen);
        const quint64 read = bytesRead(screen);
        look();
        EXPECT_TRUE(waitUntil([&] { return processId(screen) != pid || bytesRead(screen) != read; }));
        settle();
    }
    // The stand-in beats once, and the beat has been read whole.
    void beat(PdfViewerScreen *screen)
    {
        const qint64 pid = processId(screen);
        ASSERT_GT(pid, 0);
        const quint64 read = bytesRead(screen);
        ::kill(pid_t(pid), SIGUSR2);
        EXPECT_TRUE(waitUntil([&] {
            PdfWorkerProcess *worker = screen->viewer()->worker();
            return processId(screen) != pid || (worker->progress().bytes > read && !worker->progress().inFrame);
        }));
    }
    // A look while the stand-in beats once in each stretch of that long. The test's clock runs far
    // faster than the real one, by which the program bounds the beats: a stand-in beats as seldom
    // as the watch allows.
    void lookWhileBeating(PdfViewerScreen *screen, int beatEveryMs)
    {
        if (moved % beatEveryMs == 0)
            beat(screen);
        look();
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
    const auto oneLook = [this] { look(); };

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
        lookWhileItWrites(screen);
        if (!trickling && bytesRead(screen) > beforeRows)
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
        lookWhileBeating(screen, beatEveryMs);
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
    const auto oneLook = [&] { lookWhileBeating(screen, beatEveryMs); };
    ASSERT_TRUE(lookUntilEnded(u"worked too long on one answer"_s, 1, oneLook));
    const qint64 restartedAt = moved;
    ASSERT_TRUE(waitForReopening(screen));
    EXPECT_NE(processId(screen), first);
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
    const qint64 reopenedAt = moved;
    ASSERT_TRUE(lookUntilEnded(u"worked too long on one answer"_s, 2, oneLook));
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    EXPECT_GE(restartedAt, PdfWorkerProcess::answerTimeLimitMs);
    EXPECT_LE(restartedAt, PdfWorkerProcess::answerTimeLimitMs + PdfWorkerProcess::answerCheckMs);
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
    // More were found than are held, as on a page past the most it reports.
    EXPECT_EQ(matchLabel(screen), u"1/100000+");
    // A crowded document is no hostile one: its process goes on, and the first match's
    // rectangles come.
    EXPECT_TRUE(waitUntil([screen] { return !screen->searcher()->matches().constFirst().rects.isEmpty(); }));
    EXPECT_TRUE(screen->viewer()->worker()->isRunning());
    saveScreenshot(*window, u"file_viewer_pdf_search_ceiling"_s);
}

TEST_F(PdfHostileWorkerTest, AnOpeningThatBeatsIsWaitedForWellPastAFewSecondsAndShowsTheDocument)
{
    // A large document on a busy machine: the opening takes far longer than it does at rest.
    PdfViewerScreen *screen = openWhileBeating();
    ASSERT_TRUE(screen);
    const qint64 process = processId(screen);
    while (moved < 2 * PdfWorkerProcess::silenceLimitMs)
        lookWhileBeating(screen, beatEveryMs);
    EXPECT_FALSE(screen->pageCount());
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());

    ::kill(pid_t(process), SIGUSR1);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageCount().has_value(); }));
    EXPECT_EQ(screen->pageCount(), 3);
    EXPECT_TRUE(waitUntil([screen] { return screen->viewer()->pageImage(0).has_value(); }));
    EXPECT_EQ(processId(screen), process);
    EXPECT_FALSE(loggedStartingWith(u"[PdfViewer] the document's process"_s));
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
}

TEST_F(PdfHostileWorkerTest, AnOpeningThatBeatsForEverIsEndedAtTheCeilingWithTheFailureView)
{
    PdfViewerScreen *screen = openWhileBeating();
    ASSERT_TRUE(screen);
    const qint64 process = processId(screen);
    ASSERT_TRUE(lookUntilEnded(u"worked too long on one answer"_s, 1, [&] { lookWhileBeating(screen, beatEveryMs); }));
    // A document that never opened is not tried again.
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    EXPECT_GE(moved, PdfWorkerProcess::answerTimeLimitMs);
    EXPECT_LE(moved, PdfWorkerProcess::answerTimeLimitMs + PdfWorkerProcess::answerCheckMs);
    EXPECT_FALSE(screen->pageCount());
    EXPECT_TRUE(waitUntil([process] { return !running(process); }));
    EXPECT_EQ(ends(u"stopped answering"_s), 0);
}

TEST_F(PdfHostileWorkerTest, AFloodOfBeatsIsMalformedAndEndsTheProcessAtOnce)
{
    // At its first render the stand-in beats as fast as it can; the clock stands meanwhile.
    useStandIn("beat-flood");
    openFile(store(u"three.pdf"_s, notes_files::read(makePdf(tempDir() + u"/three.pdf"_s, 3))));
    PdfViewerScreen *screen = viewer();
    ASSERT_TRUE(screen);
    QList<qint64> processes;
    QObject::connect(screen->viewer(), &PdfDocumentView::ready, screen, [&] { processes.append(processId(screen)); });
    QObject::connect(
        screen->viewer(), &PdfDocumentView::reopened, screen, [&] { processes.append(processId(screen)); });
    // Ended, started once more, ended again.
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(logLines().count(u"[PdfViewer] the document's process sent a malformed answer"_s), 2);
    ASSERT_EQ(processes.size(), 2);
    for (const qint64 process : std::as_const(processes)) {
        EXPECT_TRUE(waitUntil([process] { return !running(process); }));
        // The reader stopped taking its beats at once: the process wrote little more than its
        // output's pipe holds, where a reader that went on would have taken hundreds of MB.
        EXPECT_GT(writtenBy(process), 0);
        EXPECT_LT(writtenBy(process), 4ll << 20);
        std::cout << "[ PDF      ] stand-in beat-flood: process " << process << " wrote " << (writtenBy(process) >> 10)
                  << " KB before it was ended" << std::endl;
    }
}

TEST_F(PdfHostileWorkerTest, AProcessThatLeavesItsGroupIsEndedAllTheSame)
{
    // At its first render the stand-in moves into the program's group, then sends and reads
    // nothing, as a worker whose document took it over and then hung: the group's end misses it.
    useStandIn("join-program-group");
    const auto oneLook = [this] { look(); };
    PdfViewerScreen *screen = openDocument();
    ASSERT_TRUE(screen);
    QList<qint64> processes{processId(screen)};
    ASSERT_TRUE(waitUntil([&] { return triedToEscape(processes.at(0)); }));
    EXPECT_EQ(statusNumber(processes.at(0), 2), ::getpgrp());

    ASSERT_TRUE(lookUntilEnded(u"stopped answering"_s, 1, oneLook));
    EXPECT_TRUE(waitUntil([&] { return !running(processes.at(0)); }));
    ASSERT_TRUE(waitForReopening(screen));
    processes.append(processId(screen));
    ASSERT_TRUE(waitUntil([&] { return triedToEscape(processes.at(1)); }));
    ASSERT_TRUE(lookUntilEnded(u"stopped answering"_s, 2, oneLook));
    ASSERT_TRUE(waitUntil([screen] { return showsFailure(screen); }));
    EXPECT_TRUE(waitUntil([&] { return !running(processes.at(1)); }));
    close();

    // Closed while one is there, silent.
    screen = openDocument();
    ASSERT_TRUE(screen);
    processes.append(processId(screen));
    ASSERT_TRUE(waitUntil([&] { return triedToEscape(processes.at(2)); }));
    close();
    EXPECT_TRUE(waitUntil([&] { return !running(processes.at(2)); }));
}

TEST_F(PdfHostileWorkerTest, AProcessConfinedAsTheWorkerIsReachesOutOnlyThroughItsPipesAndDiesWithTheProgram)
{
    // A program of its own hosts the process, which confines itself as the worker does, tries every
    // way out but its pipes on that program and on the user's files, then hangs without reading.
    const QString document = makePdf(tempDir() + u"/three.pdf"_s, 3);
    const QString userFile = tempDir() + u"/kept.txt"_s;
    const QByteArray kept = "the user's words, kept as they were";
    {
        QFile file(userFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    const QString newFile = tempDir() + u"/made-by-the-worker"_s;
    const QStringList filesBefore = QDir(tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"STANDIN_PDF_WORKER"_s, u"confined"_s);
    environment.insert(u"STANDIN_PDF_WORKER_WRITTEN"_s, tempDir());
    environment.insert(u"STANDIN_PDF_WORKER_USER_FILE"_s, userFile);
    environment.insert(u"STANDIN_PDF_WORKER_NEW_FILE"_s, newFile);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TEST_TOOLS_DIR "/pdf_worker_host"),
        {QStringLiteral(TEST_TOOLS_DIR "/pdf_standin_worker"), document});
    // Two programs start on a machine that may be loaded many times over: the deadlines only end a
    // test that failed.
    constexpr auto starting = std::chrono::minutes(2);
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }, starting));
    const qint64 process = program.readLine().trimmed().toLongLong();
    ASSERT_GT(process, 0);
    const QString reportName = u"confined-%1"_s.arg(process);
    QList<QByteArrayList> tries;
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile report(tempDir() + u'/' + reportName);
            if (!report.open(QIODevice::ReadOnly))
                return false;
            tries.clear();
            for (const QByteArray &line : report.readAll().split('\n'))
                if (!line.isEmpty())
                    tries.append(line.split('\t'));
            return !tries.isEmpty() && tries.constLast().value(0) == "end";
        },
        starting));
    tries.removeLast();
    const auto result = [&](const QByteArray &tried) {
        for (const QByteArrayList &row : std::as_const(tries))
            if (row.value(0) == tried)
                return row.value(1);
        return QByteArray("(not tried)");
    };
    for (const QByteArrayList &row : std::as_const(tries))
        std::cout << "[ PDF      ] confined: " << row.value(0).toStdString() << " -> " << row.value(1).toStdString()
                  << std::endl;

    const bool filesConfined = result("landlock") == "on";
    // It holds its pipes and the document, nothing the program held besides.
    EXPECT_EQ(result("descriptors"), "0 1 2 3");
    // What each try returns: refused by the rules unless named here. Landlock refuses what the user
    // may read but the worker needs not, and the program's files in /proc; without it they are read.
    const QByteArrayList own{
        "kill(self, 0)", "tgkill(self, thread, 0)", "open(/proc/self/statm, O_RDONLY)", "open(/usr/share, O_RDONLY)"};
    const QByteArrayList readOnly{"open(user file, O_RDONLY)", "open(/proc/self/fd/3, O_RDONLY)",
        "open(/proc/program/mem, O_RDONLY)", "open(/proc/program/environ, O_RDONLY)"};
#if defined(__SANITIZE_ADDRESS__)
    // The leak check's tracer needs ptrace, which only Landlock then keeps within the worker.
    const bool ptraceJudged = filesConfined;
#else
    const bool ptraceJudged = true;
#endif
    const auto expected = [&](const QByteArray &tried) -> std::optional<QByteArray> {
        if (tried == "landlock" || tried == "descriptors")
            return std::nullopt;
        if (own.contains(tried))
            return "0";
        if (tried.startsWith("openat2") || tried == "clone3")
            return "ENOSYS";
        if (readOnly.contains(tried))
            return filesConfined ? "EACCES" : "0";
        if (tried.startsWith("ptrace") && !ptraceJudged)
            return std::nullopt;
        return "EPERM";
    };
    for (const QByteArrayList &row : std::as_const(tries)) {
        SCOPED_TRACE(row.value(0).toStdString());
        if (const std::optional<QByteArray> wanted = expected(row.value(0))) {
            EXPECT_EQ(row.value(1), *wanted);
        }
    }

    // The program runs on, not stopped; the user's file is as it was, and nothing new was made but
    // the report, opened before the process confined itself.
    const char programState = processState(program.processId());
    EXPECT_TRUE(programState == 'S' || programState == 'R' || programState == 'D') << programState;
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    QStringList filesAfter = QDir(tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    filesAfter.removeOne(reportName);
    EXPECT_EQ(filesAfter, filesBefore);
    // Its group and session are the ones the program gave it.
    EXPECT_EQ(statusNumber(process, 1), program.processId());
    EXPECT_EQ(statusNumber(process, 2), process);
    EXPECT_EQ(statusNumber(process, 3), statusNumber(program.processId(), 3));

    // Its parent-death signal is still set: it dies with the program.
    ::kill(pid_t(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_TRUE(waitUntil([process] { return !running(process); }, starting));
}

} // namespace
