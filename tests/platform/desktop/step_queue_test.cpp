#include "await.h"
#include "platform/desktop/step_queue.h"
#include "signal_wait.h"
#include "value_notifier.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A step that runs until the test emits its gate's signal.
StepQueue::Step heldStep(ValueNotifierBase *gate, QStringList *ran, QString name)
{
    return [gate, ran, name]() -> QCoro::Task<void> {
        ran->append(name + QStringLiteral(" started"));
        SignalWait opened(gate, &ValueNotifierBase::changed);
        co_await opened;
        ran->append(name + QStringLiteral(" ended"));
    };
}

TEST(StepQueueTest, StepsRunOneAfterAnotherInTheOrderTheyCame)
{
    StepQueue queue(QStringLiteral("[Test] "));
    ValueNotifierBase gate;
    QStringList ran;
    QCoro::Task<void> first = queue.run(heldStep(&gate, &ran, QStringLiteral("first")));
    QCoro::Task<void> second = queue.run(heldStep(&gate, &ran, QStringLiteral("second")));
    EXPECT_FALSE(queue.isIdle());
    EXPECT_EQ(ran, QStringList{QStringLiteral("first started")});
    Q_EMIT gate.changed();
    awaitOrFail(std::move(first));
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran.last(), QStringLiteral("second started"));
    Q_EMIT gate.changed();
    awaitOrFail(std::move(second));
    EXPECT_TRUE(queue.isIdle());
}

TEST(StepQueueTest, AQueueDestroyedWithStepsWaitingEndsThemWithoutRunningThem)
{
    // The owner goes while one step runs and two wait their turn: the running one finishes, the
    // waiting ones end unrun, and nothing reads the queue after it is gone (the sanitizer's watch).
    auto queue = std::make_unique<StepQueue>(QStringLiteral("[Test] "));
    ValueNotifierBase gate;
    QStringList ran;
    QCoro::Task<void> running = queue->run(heldStep(&gate, &ran, QStringLiteral("running")));
    QCoro::Task<void> next = queue->run(heldStep(&gate, &ran, QStringLiteral("next")));
    QCoro::Task<void> last = queue->run(heldStep(&gate, &ran, QStringLiteral("last")));
    queue.reset();
    awaitOrFail(std::move(next));
    awaitOrFail(std::move(last));
    Q_EMIT gate.changed();
    awaitOrFail(std::move(running));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("running started"), QStringLiteral("running ended")}));
}

} // namespace
