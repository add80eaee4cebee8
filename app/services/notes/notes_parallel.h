#pragma once

#include "services/notes/notes_block_list.h"
#include "services/notes/notes_thread_pools.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <QFuture>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>
#include <thread>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace NotesParallel {

// How many positions a producer has made so far, and whether it is done: the chunks of the
// positions are taken while it goes on.
class Feed
{
public:
    // By the producer: positions below count are ready (written before this call).
    void publish(qsizetype count)
    {
        m_state.store(qint64(count) * 2, std::memory_order_release);
        wake();
    }
    // By the producer, once: there are count positions in all.
    void end(qsizetype count)
    {
        m_state.store(qint64(count) * 2 + 1, std::memory_order_release);
        wake();
    }

    // The count once it reaches wanted or the feed has ended. While it waits, meanwhile() is run for
    // as long as it has something to do (it answers whether it did anything), so a thread waiting
    // for the producer can lend a hand elsewhere.
    template <typename Meanwhile> qsizetype waitFor(qsizetype wanted, const Meanwhile &meanwhile) const
    {
        for (int spins = 0;; ++spins) {
            const int generation = m_generation.load(std::memory_order_acquire);
            const qint64 state = m_state.load(std::memory_order_acquire);
            if (state / 2 >= wanted || state % 2 == 1)
                return qsizetype(state / 2);
            if (meanwhile())
                continue;
            // A producer makes positions every few microseconds, and a thread put to sleep took far
            // longer to wake than that: it spins a while first, letting others have the core now and
            // then.
            if (spins >= spinsBeforeSleep)
                m_generation.wait(generation, std::memory_order_acquire);
            else if (spins % 64 == 63)
                std::this_thread::yield();
            else
                pause();
        }
    }

private:
    static constexpr int spinsBeforeSleep = 4096;

    static void pause()
    {
#ifdef __SSE2__
        _mm_pause();
#else
        std::this_thread::yield();
#endif
    }

    void wake()
    {
        m_generation.fetch_add(1, std::memory_order_release);
        m_generation.notify_all();
    }

    std::atomic<qint64> m_state = 0; // count * 2, plus one once ended
    std::atomic<int> m_generation = 0; // what a sleeping thread waits on: a plain futex word
};

// Runs work(first, last) over positions as a producer makes them, in chunks taken in order by up to
// helpers pieces (NotesThreadPools::pieces) that start at once and, once produce has returned, by the
// calling thread as well. produce(publish) runs on the calling thread and calls publish(count) as the
// positions below count become ready, never waiting for a chunk. A piece waiting for positions runs
// meanwhile(), as Feed::waitFor does. At each whole chunk published and after each chunk of its own,
// the calling thread runs doneUpTo(n), n being how many positions from the start are all done. The
// first failure, also of produce or meanwhile, is thrown once every chunk begun has ended. capacity
// bounds the positions produced. Never call it from a piece.
template <typename Produce, typename Work, typename Meanwhile, typename DoneUpTo>
void forFedChunks(qsizetype capacity, qsizetype chunkSize, qsizetype helpers, const Produce &produce,
    const Work &work, const Meanwhile &meanwhile, const DoneUpTo &doneUpTo)
{
    Feed feed;
    std::atomic<qsizetype> nextChunk = 0;
    NotesBlockList<std::atomic<bool>> chunkDone((capacity + chunkSize - 1) / chunkSize);
    qsizetype produced = 0;
    qsizetype chunksDone = 0; // from the start, as the calling thread last saw
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto fail = [&] {
        // No chunk is taken after a failure.
        nextChunk = capacity / chunkSize + 1;
        const std::lock_guard lock(failureMutex);
        if (!failure)
            failure = std::current_exception();
    };
    const auto reportDone = [&] {
        while (chunksDone < chunkDone.size() && chunkDone[chunksDone].load(std::memory_order_acquire))
            ++chunksDone;
        doneUpTo(std::min(chunksDone * chunkSize, produced));
    };
    const auto runChunks = [&](const auto &whileWaiting, const auto &afterChunk) {
        try {
            for (qsizetype chunk = nextChunk++;; chunk = nextChunk++) {
                const qsizetype first = chunk * chunkSize;
                const qsizetype ready = feed.waitFor(first + chunkSize, whileWaiting);
                if (first >= ready)
                    return;
                work(first, std::min(first + chunkSize, ready));
                chunkDone[chunk].store(true, std::memory_order_release);
                afterChunk();
            }
        } catch (...) {
            fail();
        }
    };
    // The flags of a chunk's positions are made before they are published, so a piece never meets
    // a missing one.
    const auto makeFlags = [&] {
        while (chunkDone.size() < (produced + chunkSize - 1) / chunkSize)
            chunkDone.append();
    };
    QThreadPool &pieces = NotesThreadPools::pieces();
    std::vector<QFuture<void>> running;
    // The helpers use what goes with this frame.
    const auto waitForHelpers = qScopeGuard([&running] {
        for (QFuture<void> &helper : running)
            helper.waitForFinished();
    });
    // Pieces already busy, such as a producer's own, keep their cores, and so does the calling thread.
    const qsizetype freeCores = pieces.maxThreadCount() - pieces.activeThreadCount() - 1;
    for (qsizetype i = 0; i < helpers && i < freeCores; ++i)
        running.push_back(QtConcurrent::run(&pieces, [&] { runChunks(meanwhile, [] {}); }));
    try {
        produce([&](qsizetype count) {
            produced = count;
            if (count % chunkSize != 0)
                return;
            makeFlags();
            feed.publish(count);
            reportDone();
        });
    } catch (...) {
        fail();
    }
    makeFlags();
    feed.end(produced);
    // Every position is out: the calling thread has nothing to wait for.
    runChunks([] { return false; }, reportDone);
    for (QFuture<void> &helper : running)
        helper.waitForFinished();
    if (failure)
        std::rethrow_exception(failure);
}

// Runs work(first, last) over the positions from 0 up to count, in chunks taken in order by the
// calling thread and by pieces, each as it comes free: a map that waits for its slowest piece at
// every step leaves most threads idle. Failures are as in forFedChunks. Never call it from a piece.
template <typename Work> void forChunks(qsizetype count, qsizetype chunkSize, const Work &work)
{
    forFedChunks(
        count, chunkSize, (count + chunkSize - 1) / chunkSize - 1, [count](const auto &publish) { publish(count); },
        work, [] { return false; }, [](qsizetype) {});
}

// Runs step() on the calling thread and on up to helpers pieces, on each until it answers false. The
// first failure is thrown once every step begun has ended. Never call it from a piece.
template <typename Step> void untilDone(qsizetype helpers, const Step &step)
{
    forChunks(std::max<qsizetype>(helpers, 0) + 1, 1, [&step](qsizetype, qsizetype) {
        while (step()) { }
    });
}

} // namespace NotesParallel
