#include "await.h"
#include "signal_wait.h"
#include "value_notifier.h"

#include <gtest/gtest.h>
#include <memory>
#include <QCoreApplication>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// A sender whose signal the test emits itself.
using Beacon = ValueNotifierBase;

// Awaits its beacon, which dies with it: the emission that ends the wait also frees the sender
// once the coroutine goes on.
QCoro::Task<bool> awaitOwnBeacon(std::unique_ptr<Beacon> beacon, bool *waiting)
{
    SignalWait pulse(beacon.get(), &Beacon::changed);
    *waiting = true;
    co_return co_await pulse;
}

TEST(SignalWaitTest, AWaiterThatEndsAtTheSignalFreesNothingTheEmissionStillReads)
{
    // Two emissions before the loop turns, as when two writes end back to back: the second must
    // not reach the awaiter the first one ended. Under the sanitizer a late reach is a crash.
    for (int i = 0; i < 10'000; ++i) {
        auto owned = std::make_unique<Beacon>();
        Beacon *beacon = owned.get();
        bool waiting = false;
        QCoro::Task<bool> wait = awaitOwnBeacon(std::move(owned), &waiting);
        ASSERT_TRUE(waiting);
        Q_EMIT beacon->changed();
        Q_EMIT beacon->changed();
        ASSERT_TRUE(awaitOrFail(std::move(wait)));
    }
}

TEST(SignalWaitTest, ResumesOnlyAfterTheEmissionReturns)
{
    Beacon beacon;
    bool resumed = false;
    bool resumedDuringEmission = false;
    auto body = [&]() -> QCoro::Task<void> {
        SignalWait pulse(&beacon, &Beacon::changed);
        co_await pulse;
        resumed = true;
    };
    QCoro::Task<void> running = body();
    QObject::connect(&beacon, &Beacon::changed, &beacon, [&] { resumedDuringEmission = resumed; });
    Q_EMIT beacon.changed();
    EXPECT_FALSE(resumed);
    awaitOrFail(std::move(running));
    EXPECT_FALSE(resumedDuringEmission);
}

TEST(SignalWaitTest, TheTimeLimitEndsAWaitWithoutTheSignalAndASignalBeforeTheAwaitCounts)
{
    Beacon beacon;
    auto timedOut = [&]() -> QCoro::Task<bool> {
        SignalWait pulse(&beacon, &Beacon::changed, 1ms);
        co_return co_await pulse;
    };
    EXPECT_FALSE(awaitOrFail(timedOut()));

    auto early = [&]() -> QCoro::Task<bool> {
        SignalWait pulse(&beacon, &Beacon::changed, 10s);
        Q_EMIT beacon.changed();
        co_return co_await pulse;
    };
    EXPECT_TRUE(awaitOrFail(early()));
}

TEST(SignalWaitTest, ASenderDestroyedBeforeOrDuringTheWaitEndsItWithFalse)
{
    // Destroyed while waiting, with no time limit: the frame must not stay suspended for ever.
    auto during = std::make_unique<Beacon>();
    auto waitOn = [](Beacon *beacon) -> QCoro::Task<bool> {
        SignalWait pulse(beacon, &Beacon::changed);
        co_return co_await pulse;
    };
    QCoro::Task<bool> waiting = waitOn(during.get());
    during.reset();
    EXPECT_FALSE(awaitOrFail(std::move(waiting)));

    // Destroyed between the construction and the co_await.
    auto before = [&]() -> QCoro::Task<bool> {
        auto beacon = std::make_unique<Beacon>();
        SignalWait pulse(beacon.get(), &Beacon::changed);
        beacon.reset();
        co_return co_await pulse;
    };
    EXPECT_FALSE(awaitOrFail(before()));

    // A signal that came first still counts, whatever happens to its sender after.
    auto signalled = [&]() -> QCoro::Task<bool> {
        auto beacon = std::make_unique<Beacon>();
        SignalWait pulse(beacon.get(), &Beacon::changed);
        Q_EMIT beacon->changed();
        beacon.reset();
        co_return co_await pulse;
    };
    EXPECT_TRUE(awaitOrFail(signalled()));
}

} // namespace
