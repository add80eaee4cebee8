// The answers of a document's process are held to what was asked of it before anything is kept:
// frames written into a real pipe, read by the reader's own thread.
#include "screens/file_viewer/pdf_answer_reader.h"
#include "screens/file_viewer/pdf_asked_answers.h"

#include "pdf_worker/pdf_worker_protocol.h"

#include "await.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <QObject>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace PdfWorkerProtocol;

namespace {

using Answer = PdfAnswerReader::Answer;

struct Match
{
    int page;
    int index;
};

QByteArray found(quint32 tag, int nextPage, const QList<Match> &matches, const QList<int> &cutPages = {})
{
    FrameWriter frame(Kind::found);
    frame.put(tag).put(qint32(nextPage)).put(quint32(matches.size()));
    for (const Match &match : matches)
        frame.put(qint32(match.page)).put(qint32(match.index)).put(qint32(6));
    frame.put(quint32(cutPages.size()));
    for (const int page : cutPages)
        frame.put(qint32(page));
    return frame.frame();
}

// Rectangles for the page's matches from `first` on, each match with that many.
QByteArray rectsRead(quint32 tag, int page, const QList<int> &rectsPerMatch, int first = 0)
{
    FrameWriter frame(Kind::rectsRead);
    frame.put(tag).put(qint32(page)).put(qint32(first)).put(quint32(rectsPerMatch.size()));
    for (const int count : rectsPerMatch) {
        frame.put(quint32(count));
        for (int rect = 0; rect < count; ++rect)
            frame.put(10.0).put(20.0).put(30.0).put(12.0);
    }
    return frame.frame();
}

const QByteArray beat = FrameWriter(Kind::beat).frame();

QByteArray opened(quint32 pageCount)
{
    return FrameWriter(Kind::opened).put(quint8(OpenAnswer::ready)).put(pageCount).frame();
}

QByteArray rendered(quint32 tag, int page, QSize size)
{
    const QByteArray rows(qsizetype(size.width()) * size.height() * 4, '\xff');
    FrameWriter head(Kind::rendered);
    head.put(tag).put(qint32(page)).put(qint32(size.width())).put(qint32(size.height())).put(quint32(rows.size()));
    return head.frame(quint32(rows.size())) + rows;
}

class PdfAnswerReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { start(); }
    void TearDown() override { finish(); }

    // A new pipe, read by a new reader for a process of 100 pages asked nothing yet.
    void start()
    {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        m_writeEnd = ends[1];
        ::fcntl(m_writeEnd, F_SETFL, ::fcntl(m_writeEnd, F_GETFL) | O_NONBLOCK);
        asked = std::make_unique<PdfAskedAnswers>();
        asked->setPageCount(100);
        reader = std::make_unique<PdfAnswerReader>(
            ends[0], *asked, &receiver, [this](Answer &&answer) { answers.push_back(std::move(answer)); });
    }
    void finish()
    {
        reader.reset();
        ::close(m_writeEnd);
        answers.clear();
    }
    void restart()
    {
        finish();
        start();
    }

    // Fails when the reader stops taking the bytes: a frame it refused is not read on.
    void write(const QByteArray &bytes)
    {
        qsizetype at = 0;
        const auto written = [&] {
            const ssize_t count = ::write(m_writeEnd, bytes.constData() + at, size_t(bytes.size() - at));
            at += std::max<ssize_t>(count, 0);
            return at == bytes.size();
        };
        EXPECT_TRUE(waitUntil(written)) << "the reader stopped taking bytes";
    }

    // The answers the bytes bring, up to the reader's last: a malformed one ends the reading.
    std::vector<Answer> answersTo(const QByteArray &bytes, size_t expected)
    {
        write(bytes);
        EXPECT_TRUE(waitUntil([&] { return answers.size() >= expected; }));
        return std::exchange(answers, {});
    }

    std::unique_ptr<PdfAskedAnswers> asked;
    QObject receiver;
    std::unique_ptr<PdfAnswerReader> reader;
    std::vector<Answer> answers;

private:
    int m_writeEnd = -1;
};

TEST_F(PdfAnswerReaderTest, AnswersToWhatWasAskedAreReadOnInOrder)
{
    asked->askSearch(1);
    asked->askRender(2, 0, QSize(4, 3));
    asked->askRects(1, 0, 2, 0);
    asked->askRender(3, 1, QSize(4, 3));
    EXPECT_TRUE(asked->owed());
    // The search's batches come between the other answers, which follow the order asked.
    const std::vector<Answer> taken = answersTo(found(1, 32, {{0, 5}, {0, 90}, {31, 0}}) + rendered(2, 0, QSize(4, 3))
            + rectsRead(1, 0, {1, maxRectsPerMatch}) + found(1, 64, {}) + rendered(3, 1, QSize(0, 0)) + found(1, 96, {})
            + found(1, 100, {{99, 1}}),
        7);
    ASSERT_EQ(taken.size(), 7u);
    const auto &first = std::get<PdfAnswerReader::Found>(taken[0]);
    EXPECT_EQ(first.nextPage, 32);
    ASSERT_EQ(first.matches.size(), 3);
    EXPECT_EQ(first.matches[1].textIndex, 90);
    EXPECT_EQ(std::get<PdfAnswerReader::Rendered>(taken[1]).image.size(), QSize(4, 3));
    EXPECT_EQ(std::get<PdfAnswerReader::RectsRead>(taken[2]).rects.size(), 2);
    // Their marks come united, in sixteenths of a point.
    EXPECT_EQ(std::get<PdfAnswerReader::RectsRead>(taken[2]).marks, QRegion(160, 320, 480, 192));
    EXPECT_EQ(std::get<PdfAnswerReader::Found>(taken[3]).nextPage, 64);
    // A part that could not be rendered comes back empty.
    EXPECT_TRUE(std::get<PdfAnswerReader::Rendered>(taken[4]).image.isNull());
    EXPECT_EQ(std::get<PdfAnswerReader::Found>(taken[6]).matches.size(), 1);
    // The search has reached the last page: nothing more is owed.
    EXPECT_FALSE(asked->owed());
}

TEST_F(PdfAnswerReaderTest, AnAnswerThatNoRequestCouldHaveIsMalformed)
{
    struct Case
    {
        QString name;
        std::function<void(PdfAskedAnswers &)> ask;
        QByteArray answer;
    };
    const auto search = [](PdfAskedAnswers &asked) { asked.askSearch(1); };
    const auto rectsOfPage3 = [](PdfAskedAnswers &asked) { asked.askRects(1, 3, 2, 0); };
    const auto render = [](PdfAskedAnswers &asked) { asked.askRender(2, 0, QSize(4, 3)); };
    QList<Match> crowded;
    for (int index = 0; index <= maxMatchesPerPage; ++index)
        crowded.append({7, index});
    const QList<Match> full = crowded.first(maxMatchesPerPage);
    const QList<Case> cases{
        {u"a search not asked for"_s, search, found(9, 32, {})},
        {u"a match before the step"_s, search, found(1, 32, {}) + found(1, 64, {{31, 0}})},
        {u"matches out of text order"_s, search, found(1, 32, {{0, 1}, {0, 0}})},
        {u"a match past the step"_s, search, found(1, 32, {{32, 0}})},
        {u"a step longer than a batch"_s, search, found(1, 33, {})},
        {u"a step past the last page"_s,
            [](PdfAskedAnswers &asked) {
                asked.setPageCount(10);
                asked.askSearch(1);
            },
            found(1, 11, {})},
        {u"a step that goes nowhere"_s, search, found(1, 0, {})},
        {u"pages out of order"_s, search, found(1, 32, {{4, 0}, {2, 0}})},
        {u"a match twice"_s, search, found(1, 32, {{4, 8}, {4, 8}})},
        {u"more matches on a page than a page may report"_s, search, found(1, 32, crowded)},
        {u"a page cut short of the most a page reports"_s, search, found(1, 32, full.first(9'999), {7})},
        {u"a cut page past the step"_s, search, found(1, 32, full, {7, 40})},
        {u"a cut page twice"_s, search, found(1, 32, full, {7, 7})},
        {u"more cut pages than the step holds"_s, search, found(1, 32, full, QList<int>(33, 7))},
        {u"rectangles of another page"_s, rectsOfPage3, rectsRead(1, 4, {1, 1})},
        {u"rectangles of more matches than asked"_s, rectsOfPage3, rectsRead(1, 3, {1, 1, 1})},
        {u"rectangles of another search"_s, rectsOfPage3, rectsRead(2, 3, {1, 1})},
        {u"more rectangles than a match may have"_s, rectsOfPage3, rectsRead(1, 3, {1, maxRectsPerMatch + 1})},
        {u"rectangles not asked for"_s, search, rectsRead(1, 3, {1, 1})},
        {u"a render of another size"_s, render, rendered(2, 0, QSize(3, 4))},
        {u"a render of another page"_s, render, rendered(2, 1, QSize(4, 3))},
        {u"a render not asked for"_s, search, rendered(2, 0, QSize(4, 3))},
        {u"renders out of the order asked"_s,
            [](PdfAskedAnswers &asked) {
                asked.askRender(2, 0, QSize(4, 3));
                asked.askRender(3, 1, QSize(4, 3));
            },
            rendered(3, 1, QSize(4, 3))},
        {u"rectangles out of the order asked"_s,
            [](PdfAskedAnswers &asked) {
                asked.askRects(1, 3, 2, 0);
                asked.askRects(1, 4, 2, 0);
            },
            rectsRead(1, 4, {1, 1})},
        {u"a part of rectangles that skips matches"_s, rectsOfPage3, rectsRead(1, 3, {1}) + rectsRead(1, 3, {1}, 2)},
        {u"rectangles from the first when another was wanted first"_s,
            [](PdfAskedAnswers &asked) { asked.askRects(1, 3, 3, 2); }, rectsRead(1, 3, {1, 1, 1})},
        {u"a part past the last match"_s, [](PdfAskedAnswers &asked) { asked.askRects(1, 3, 3, 2); },
            rectsRead(1, 3, {1, 1}, 2)},
        // A newer search's answer means the process has left the older one.
        {u"a replaced search after the newer one answered"_s,
            [](PdfAskedAnswers &asked) {
                asked.askSearch(1);
                asked.askSearch(2);
            },
            found(1, 32, {}) + found(2, 32, {}) + found(1, 64, {})},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        restart();
        test.ask(*asked);
        write(test.answer);
        EXPECT_TRUE(waitUntil(
            [this] { return !answers.empty() && std::holds_alternative<PdfAnswerReader::Malformed>(answers.back()); }));
    }
}

TEST_F(PdfAnswerReaderTest, AFrameOfItsKindsLargestSizeIsReadAndOnePastItIsRefusedBeforeItIsRead)
{
    // The largest answer each kind can hold, well formed.
    QList<Match> allPages;
    QList<int> cutPages;
    for (int page = 0; page < pagesPerFound; ++page) {
        cutPages.append(page);
        for (int index = 0; index < maxMatchesPerPage; ++index)
            allPages.append({page, index});
    }
    FrameWriter sizes(Kind::sizes);
    sizes.put(qint32(0)).put(quint32(sizesPerFrame));
    for (int page = 0; page < sizesPerFrame; ++page)
        sizes.put(300.0).put(400.0);
    struct Case
    {
        Kind kind;
        quint32 limit;
        QByteArray largest;
    };
    const QList<Case> cases{
        {Kind::found, foundMaxBytes, found(1, pagesPerFound, allPages, cutPages)},
        {Kind::rectsRead, rectsReadMaxBytes, rectsRead(1, 0, QList<int>(maxMatchesPerPage, maxRectsPerMatch))},
        {Kind::sizes, sizesMaxBytes, sizes.frame()},
        {Kind::opened, openedBytes, opened(7)},
        // A beat is no answer: the answer after it shows it was read.
        {Kind::beat, beatBytes, beat + opened(7)},
        // No render is that large: only one past the largest frame.
        {Kind::rendered, maxFrameBytes, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(int(test.kind));
        restart();
        asked->askSearch(1);
        asked->askRects(1, 0, maxMatchesPerPage, 0);
        if (!test.largest.isEmpty()) {
            EXPECT_EQ(qFromLittleEndian<quint32>(test.largest.constData()), test.limit);
            const std::vector<Answer> taken = answersTo(test.largest, 1);
            ASSERT_EQ(taken.size(), 1u);
            EXPECT_FALSE(std::holds_alternative<PdfAnswerReader::Malformed>(taken.front()));
            EXPECT_FALSE(std::holds_alternative<PdfAnswerReader::Closed>(taken.front()));
        }
        // A head only: what it announces never comes, and is not waited for.
        const std::vector<Answer> taken = answersTo(FrameWriter(test.kind).frame(test.limit), 1);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<PdfAnswerReader::Malformed>(taken.front()));
    }
}

TEST_F(PdfAnswerReaderTest, ManyAnswersWaitingForTheReceiverAllArriveInOrder)
{
    // Far more than are handed on at a time: the reader waits for the receiver, and loses none.
    constexpr int batchCount = 40;
    asked->setPageCount(pagesPerFound * batchCount);
    asked->askSearch(1);
    QByteArray batches;
    for (int step = 1; step <= batchCount; ++step)
        batches += found(1, step * pagesPerFound, {{step * pagesPerFound - 1, step}});
    write(batches);
    // The event loop turns only once the reader has gone as far as it may without it.
    EXPECT_TRUE(reader->waitUntilHeld(std::chrono::seconds(20)));
    EXPECT_TRUE(reader->progress().held);
    // Read and not yet handed on, each time one is: those handed on and waiting, the one being
    // handed on, and the one the reader holds.
    quint64 mostWaiting = 0;
    const auto count = [&] {
        mostWaiting = std::max(mostWaiting, reader->progress().answers - answers.size());
        return answers.size() >= size_t(batchCount);
    };
    ASSERT_TRUE(waitUntil(count));
    EXPECT_LE(mostWaiting, quint64(PdfAnswerReader::waitingAnswersLimit + 2));
    ASSERT_EQ(answers.size(), size_t(batchCount));
    for (int step = 1; step <= batchCount; ++step)
        EXPECT_EQ(std::get<PdfAnswerReader::Found>(answers[step - 1]).matches.at(0).textIndex, step);
}

TEST_F(PdfAnswerReaderTest, BeatsComeAnyTimeAndAreNoAnswers)
{
    // Before anything was asked, between a search's batches, before and after a render.
    const QByteArray early = beat + beat;
    write(early);
    ASSERT_TRUE(waitUntil([&] { return reader->progress().bytes == quint64(early.size()); }));
    asked->askSearch(1);
    asked->askRender(2, 0, QSize(4, 3));
    const std::vector<Answer> taken
        = answersTo(found(1, 32, {}) + beat + beat + rendered(2, 0, QSize(4, 3)) + beat + found(1, 64, {}), 3);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(std::get<PdfAnswerReader::Found>(taken[0]).nextPage, 32);
    EXPECT_TRUE(std::holds_alternative<PdfAnswerReader::Rendered>(taken[1]));
    EXPECT_EQ(std::get<PdfAnswerReader::Found>(taken[2]).nextPage, 64);
    EXPECT_EQ(reader->progress().answers, 3u);
}

TEST_F(PdfAnswerReaderTest, BeatsFarFasterThanTheProcessBeatsAreMalformed)
{
    // As many as may come at once: read on to the answer after them.
    const std::vector<Answer> taken = answersTo(beat.repeated(PdfAnswerReader::beatsAhead) + opened(7), 1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<PdfAnswerReader::Opened>(taken.front()));

    // Thousands at once, which no process that beats once a second has sent since the reading began.
    restart();
    write(beat.repeated(10'000) + opened(7));
    ASSERT_TRUE(waitUntil([this] { return !answers.empty(); }));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<PdfAnswerReader::Malformed>(answers.front()));
}

TEST_F(PdfAnswerReaderTest, TheProgressShowsEveryByteAndAFrameOnItsWay)
{
    asked->askRender(2, 0, QSize(4, 3));
    const QByteArray answer = rendered(2, 0, QSize(4, 3));
    write(beat + answer.first(10));
    // The bytes are counted as they leave the pipe, the frames as the reader takes them.
    ASSERT_TRUE(waitUntil([&] { return reader->progress().framesBegun == 2; }));
    PdfAnswerReader::Progress progress = reader->progress();
    EXPECT_EQ(progress.bytes, quint64(beat.size() + 10));
    EXPECT_TRUE(progress.inFrame);
    EXPECT_EQ(progress.answers, 0u);
    write(answer.sliced(10));
    ASSERT_TRUE(waitUntil([this] { return answers.size() == 1; }));
    progress = reader->progress();
    EXPECT_FALSE(progress.inFrame);
    EXPECT_EQ(progress.framesBegun, 2u);
    EXPECT_EQ(progress.answers, 1u);
    EXPECT_EQ(progress.holds, 0u);
}

TEST_F(PdfAnswerReaderTest, OnceTheProcessHasExitedWhatItWroteIsReadAndThePipeIsNotWaitedFor)
{
    // The test keeps the pipe open, as a process that the one that exited left behind would.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        restart();
        asked->askRender(2, 0, QSize(4, 3));
        const QByteArray answer = rendered(2, 0, QSize(4, 3));
        write(beat + (whole ? answer : answer.first(30)));
        reader->writerExited();
        ASSERT_TRUE(waitUntil(
            [this] { return !answers.empty() && std::holds_alternative<PdfAnswerReader::Closed>(answers.back()); }));
        ASSERT_EQ(answers.size(), whole ? 2u : 1u);
        if (whole) {
            EXPECT_EQ(std::get<PdfAnswerReader::Rendered>(answers.front()).image.size(), QSize(4, 3));
        }
    }
}

} // namespace
