/*
 * Each pool is a function-local static, built on first use and shared by later callers.
 */
#include "services/notes/notes_thread_pools.h"

#include <QThreadPool>

QThreadPool &NotesThreadPools::jobs()
{
    static QThreadPool pool;
    return pool;
}

QThreadPool &NotesThreadPools::pieces()
{
    static QThreadPool pool;
    return pool;
}
