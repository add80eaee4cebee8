/*
 * Checks that jobs handed to one queue run one after another, that a job's exception reaches the
 * caller awaiting that job and no other, and that an idle queue starts a job inside add().
 */
#include "services/notes/serial_queue.h"

#include "notes_await.h"
#include "signal_wait.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QTimer>
#include <stdexcept>

namespace {

// A job that yields to the event loop before it finishes, so later jobs would overtake it.
std::function<QCoro::Task<int>()> job(QStringList &log, int value, bool fail = false)
{
    return [&log, value, fail]() -> QCoro::Task<int> {
        log.append(QStringLiteral("start %1").arg(value));
        QTimer timer;
        timer.setSingleShot(true);
        SignalWait fired(&timer, &QTimer::timeout);
        // Job 1 waits 5 ms and the others 0, so if the jobs overlapped, end 2 would be logged
        // before end 1.
        timer.start(value == 1 ? 5 : 0);
        co_await fired;
        log.append(QStringLiteral("end %1").arg(value));
        if (fail)
            throw std::runtime_error("job failed");
        co_return value;
    };
}

TEST(SerialQueue, JobsRunInOrderAndErrorsStayWithTheirCaller)
{
    SerialQueue queue;
    QStringList log;
    auto first = queue.add<int>(job(log, 1));
    auto second = queue.add<int>(job(log, 2, true));
    auto third = queue.add<int>(job(log, 3));
    EXPECT_EQ(log, QStringList{QStringLiteral("start 1")});
    // The last job is awaited first: its result can come only after the two before it have run, so
    // the failing one must not stop the queue.
    EXPECT_EQ(awaitOrFail(std::move(third)), 3);
    EXPECT_EQ(awaitOrFail(std::move(first)), 1);
    EXPECT_TRUE(awaitThrows<std::runtime_error>(std::move(second)));
    EXPECT_EQ(log,
        (QStringList{QStringLiteral("start 1"), QStringLiteral("end 1"), QStringLiteral("start 2"),
            QStringLiteral("end 2"), QStringLiteral("start 3"), QStringLiteral("end 3")}));
}

TEST(SerialQueue, AnIdleQueueRunsAJobAtOnce)
{
    SerialQueue queue;
    bool ran = false;
    auto task = queue.add<void>([&ran]() -> QCoro::Task<void> {
        ran = true;
        co_return;
    });
    EXPECT_TRUE(ran);
    awaitOrFail(std::move(task));
}

} // namespace
