#pragma once

class QThreadPool;

// The store's background threads, kept apart from the global pool: Qt's raster engine paints large
// fills on the global pool, so a long job there holds up painting, and a job that waits for work
// queued on its own pool can starve it when every thread of the pool is such a job. Both pools start
// their threads on demand and keep them for the next job a while.
namespace NotesThreadPools {

// Whole jobs run by runInWorker: a folder load, an index write, a disk-use sum, a file read.
QThreadPool &jobs();
// Pieces of one job run side by side. A piece waits for nothing, and only a thread of another pool
// (or of none) waits for pieces.
QThreadPool &pieces();

} // namespace NotesThreadPools
