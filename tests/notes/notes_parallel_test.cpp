#include "services/notes/note_records.h"
#include "services/notes/notes_parallel.h"

#include "test_environment.h"

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

class NotesParallelTest : public TestEnvironment
{
};

// Every position is worked on once, whatever the chunk size.
TEST_F(NotesParallelTest, ChunksCoverEveryPositionOnce)
{
    for (const auto &[count, chunk] : {std::pair<qsizetype, qsizetype>{0, 4}, {1, 4}, {4, 4}, {1001, 16}, {5000, 1}}) {
        const auto visits = std::make_unique<std::atomic<int>[]>(size_t(count) + 1);
        NotesParallel::forChunks(count, chunk, [&](qsizetype first, qsizetype last) {
            for (qsizetype at = first; at < last; ++at)
                ++visits[size_t(at)];
        });
        for (qsizetype at = 0; at < count; ++at)
            ASSERT_EQ(visits[size_t(at)], 1) << count << '/' << chunk << " at " << at;
    }
}

// Each chunk fills its own part, from a copy of the empty one, and the parts come in chunk order.
TEST_F(NotesParallelTest, PartsComeInTheOrderOfTheirChunks)
{
    for (const auto &[count, chunk] : {std::pair<qsizetype, qsizetype>{0, 4}, {3, 4}, {1001, 16}}) {
        const std::vector<std::vector<qsizetype>> parts = NotesParallel::inParts(count, chunk,
            std::vector<qsizetype>{-1}, [](qsizetype first, qsizetype last, std::vector<qsizetype> &part) {
                for (qsizetype at = first; at < last; ++at)
                    part.push_back(at);
            });
        std::vector<qsizetype> expected;
        for (qsizetype at = 0; at < count; ++at) {
            if (at % chunk == 0)
                expected.push_back(-1);
            expected.push_back(at);
        }
        std::vector<qsizetype> joined;
        for (const std::vector<qsizetype> &part : parts)
            joined.insert(joined.end(), part.cbegin(), part.cend());
        EXPECT_EQ(joined, expected) << count << '/' << chunk;
    }
}

// Each thread takes steps until there is none left for it; a failing step is thrown after the rest.
TEST_F(NotesParallelTest, StepsRunUntilNoneIsLeft)
{
    std::atomic<int> left = 5000;
    std::atomic<int> taken = 0;
    NotesParallel::untilDone(7, [&] {
        if (left.fetch_sub(1) <= 0)
            return false;
        ++taken;
        return true;
    });
    EXPECT_EQ(taken, 5000);

    std::atomic<int> steps = 0;
    EXPECT_THROW(NotesParallel::untilDone(3,
                     [&] {
                         if (++steps == 100)
                             throw std::runtime_error("broken step");
                         return steps < 1000;
                     }),
        std::runtime_error);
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
}

// A batch's notes keep the order of their places; a later note of an id takes the earlier place,
// its file time with it. A note put again keeps its file time until it is set.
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
    batch.put(3, QStringLiteral("b"), note(QStringLiteral("b"), QStringLiteral("first b")), {}, 30);
    batch.put(1, QStringLiteral("a"), note(QStringLiteral("a"), QStringLiteral("a")), {}, 10);
    batch.put(4, QStringLiteral("a"), note(QStringLiteral("a"), QStringLiteral("second a")), {}, 40);
    batch.put(0, QStringLiteral("c"), note(QStringLiteral("c"), QStringLiteral("c")), {}, -1);
    records.adopt(std::move(batch));
    QStringList order;
    records.forEachWithFileTime([&](const Note &each, qint64 time) {
        order.append(each.id + u'=' + each.title + u'@' + QString::number(time));
    });
    EXPECT_EQ(order,
        (QStringList{QStringLiteral("c=c@-1"), QStringLiteral("a=second a@40"), QStringLiteral("b=first b@30")}));
    EXPECT_EQ(records.size(), 3);
    EXPECT_FALSE(records.contains(QStringLiteral("old")));
    EXPECT_EQ(records.fileTime(QStringLiteral("old")), -1);

    records.put(note(QStringLiteral("b"), QStringLiteral("edited b")));
    EXPECT_EQ(records.fileTime(QStringLiteral("b")), 30);
    records.setFileTime(QStringLiteral("b"), 50);
    EXPECT_EQ(records.fileTime(QStringLiteral("b")), 50);
    EXPECT_EQ(records.find(QStringLiteral("b"))->title, u"edited b");
    EXPECT_TRUE(records.remove(QStringLiteral("a")));
    EXPECT_EQ(records.find(QStringLiteral("c"))->title, u"c");
}

} // namespace
