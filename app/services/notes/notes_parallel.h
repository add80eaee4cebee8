#pragma once

#include "services/notes/notes_thread_pools.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <QFuture>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>
#include <tuple>
#include <vector>

namespace NotesParallel {

// Runs work(first, last) over the positions from 0 up to count, in chunks taken in order by the
// calling thread and by pieces (NotesThreadPools::pieces), each as it comes free: a map that waits
// for its slowest piece at every step leaves most threads idle. The first failure is thrown once
// every chunk begun has ended. Never call it from a piece.
template <typename Work> void forChunks(qsizetype count, qsizetype chunkSize, const Work &work)
{
    const qsizetype chunkCount = (count + chunkSize - 1) / chunkSize;
    std::atomic<qsizetype> nextChunk = 0;
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto runChunks = [&] {
        try {
            for (qsizetype chunk = nextChunk++; chunk < chunkCount; chunk = nextChunk++)
                work(chunk * chunkSize, std::min((chunk + 1) * chunkSize, count));
        } catch (...) {
            nextChunk = chunkCount;
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    QThreadPool &pieces = NotesThreadPools::pieces();
    std::vector<QFuture<void>> helpers;
    // The helpers use what goes with this frame.
    const auto waitForHelpers = qScopeGuard([&helpers] {
        for (QFuture<void> &helper : helpers)
            helper.waitForFinished();
    });
    for (qsizetype i = 1; i < pieces.maxThreadCount() && i < chunkCount; ++i)
        helpers.push_back(QtConcurrent::run(&pieces, runChunks));
    runChunks();
    for (QFuture<void> &helper : helpers)
        helper.waitForFinished();
    if (failure)
        std::rethrow_exception(failure);
}

// Runs work(first, last, part) as forChunks does, each chunk filling a part of its own, made from
// empty; answers the parts in the order of their chunks, so threads gather without sharing and the
// caller reads what they gathered in order.
template <typename Part, typename Work>
std::vector<Part> inParts(qsizetype count, qsizetype chunkSize, const Part &empty, const Work &work)
{
    std::vector<Part> parts(size_t((count + chunkSize - 1) / chunkSize), empty);
    forChunks(count, chunkSize,
        [&](qsizetype first, qsizetype last) { work(first, last, parts[size_t(first / chunkSize)]); });
    return parts;
}

// Runs step() on the calling thread and on up to helpers pieces, on each until it answers false. The
// first failure is thrown once every step begun has ended. Never call it from a piece.
template <typename Step> void untilDone(qsizetype helpers, const Step &step)
{
    forChunks(std::max<qsizetype>(helpers, 0) + 1, 1, [&step](qsizetype, qsizetype) {
        while (step()) { }
    });
}

// Destroys the values in a piece. Freeing a load's large leftovers hands their memory back to the
// system, which has every core that ran the process drop its view of it: long enough to leave out
// of a load's wait.
template <typename... Values> void discardInPiece(Values... values)
{
    auto held = std::make_shared<std::tuple<Values...>>(std::move(values)...);
    NotesThreadPools::pieces().start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace NotesParallel
