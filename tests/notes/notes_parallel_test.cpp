#include "services/notes/note_records.h"
#include "services/notes/notes_parallel.h"
#include "services/notes/notes_thread_pools.h"

#include "test_environment.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class NotesParallelTest : public TestEnvironment
{
};

// Every position is worked on once, whether all are ready at once or come one by one, whatever the
// chunk size, and the calling thread only ever hears of a prefix that is all done.
TEST_F(NotesParallelTest, ChunksCoverEveryPositionOnceAndReportDonePrefixes)
{
    for (const bool fed : {false, true}) {
        for (const auto &[count, chunk] :
            {std::pair<qsizetype, qsizetype>{0, 4}, {1, 4}, {4, 4}, {1001, 16}, {5000, 1}}) {
            const auto visits = std::make_unique<std::atomic<int>[]>(size_t(count) + 1);
            qsizetype reported = 0;
            bool prefixesDone = true;
            NotesParallel::forFedChunks(
                count, chunk, 7,
                [&](const auto &publish) {
                    for (qsizetype made = fed ? 1 : count; made <= count; ++made)
                        publish(made);
                },
                [&](qsizetype first, qsizetype last) {
                    for (qsizetype at = first; at < last; ++at)
                        ++visits[size_t(at)];
                },
                [] { return false; },
                [&](qsizetype done) {
                    prefixesDone = prefixesDone && done >= reported && done <= count;
                    for (qsizetype at = 0; at < done; ++at)
                        prefixesDone = prefixesDone && visits[size_t(at)] == 1;
                    reported = done;
                });
            EXPECT_TRUE(prefixesDone) << fed << ' ' << count << '/' << chunk;
            for (qsizetype at = 0; at < count; ++at)
                ASSERT_EQ(visits[size_t(at)], 1) << fed << ' ' << count << '/' << chunk << " at " << at;
        }
    }
}

// A piece that waits for the producer lends its hand to other work; the producer here goes on only
// once that work has begun.
TEST_F(NotesParallelTest, WaitingPiecesRunTheirOtherWork)
{
    if (NotesThreadPools::pieces().maxThreadCount() < 2)
        GTEST_SKIP() << "no second thread to wait";
    std::atomic<int> otherWork = 0;
    std::atomic<int> visits = 0;
    NotesParallel::forFedChunks(
        64, 8, 1,
        [&](const auto &publish) {
            publish(8);
            while (otherWork == 0)
                std::this_thread::yield();
            publish(64);
        },
        [&](qsizetype first, qsizetype last) { visits += int(last - first); },
        [&] {
            // One step of other work, then none left.
            return otherWork.fetch_add(1) == 0;
        },
        [](qsizetype) {});
    EXPECT_EQ(visits, 64);
    EXPECT_GE(otherWork, 1);
}

TEST_F(NotesParallelTest, FailureIsThrownOnceEveryChunkBegunHasEnded)
{
    std::atomic<int> running = 0;
    EXPECT_THROW(NotesParallel::forChunks(4000, 8,
                     [&](qsizetype first, qsizetype) {
                         ++running;
                         if (first == 800)
                             throw std::runtime_error("broken chunk");
                         --running;
                     }),
        std::runtime_error);
    // Only the failed chunk is still counted: every other one had ended.
    EXPECT_EQ(running, 1);

    // A producer that fails still lets every waiting piece go.
    std::atomic<int> visits = 0;
    EXPECT_THROW(NotesParallel::forFedChunks(
                     4000, 8, 7,
                     [](const auto &publish) {
                         publish(80);
                         throw std::runtime_error("broken producer");
                     },
                     [&](qsizetype first, qsizetype last) { visits += int(last - first); }, [] { return false; },
                     [](qsizetype) {}),
        std::runtime_error);
    EXPECT_LE(visits, 80);
}

// A batch's notes keep the order of their places; a later note of an id takes the earlier place.
TEST_F(NotesParallelTest, BatchKeepsTheOrderOfItsPlaces)
{
    const auto note = [](const QString &id, const QString &title) {
        Note made;
        made.id = id;
        made.title = title;
        return made;
    };
    NoteRecords records;
    records.put(note(QStringLiteral("old"), QStringLiteral("gone")));
    NoteRecords::Batch batch(5);
    batch.put(3, note(QStringLiteral("b"), QStringLiteral("first b")), {});
    batch.put(1, note(QStringLiteral("a"), QStringLiteral("a")), {});
    batch.put(4, note(QStringLiteral("a"), QStringLiteral("second a")), {});
    batch.put(0, note(QStringLiteral("c"), QStringLiteral("c")), {});
    records.adopt(std::move(batch));
    QStringList order;
    records.forEach([&](const Note &each) { order.append(each.id + u'=' + each.title); });
    EXPECT_EQ(order, (QStringList{QStringLiteral("c=c"), QStringLiteral("a=second a"), QStringLiteral("b=first b")}));
    EXPECT_EQ(records.size(), 3);
    EXPECT_FALSE(records.contains(QStringLiteral("old")));
    EXPECT_TRUE(records.remove(QStringLiteral("a")));
    EXPECT_EQ(records.find(QStringLiteral("c"))->title, u"c");
}

} // namespace
