#include "await.h"
#include "clock.h"
#include "clock_timer.h"
#include "local_time_zone.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

namespace {

struct Firing
{
    std::string name;
    qint64 monotonic; // since the test began
    qint64 wall; // since the test began
    bool operator==(const Firing &) const = default;
};

void PrintTo(const Firing &firing, std::ostream *out)
{
    *out << firing.name << "@" << firing.monotonic << "/" << firing.wall;
}

class ClockTimerTest : public ::testing::Test
{
protected:
    ManualClock clock{QDateTime(QDate(2025, 3, 3), QTime(9, 0))};
    const qint64 monotonicStart = clock.monotonicMs();
    const qint64 wallStart = clock.nowMs();
    std::vector<Firing> fired;

    // A timer that records each firing with the clock values its callback sees.
    std::unique_ptr<ClockTimer> recording(const std::string &name, int interval, bool singleShot = true)
    {
        auto timer = std::make_unique<ClockTimer>();
        timer->setInterval(interval);
        timer->setSingleShot(singleShot);
        QObject::connect(timer.get(), &ClockTimer::timeout, timer.get(), [this, name] { record(name); });
        return timer;
    }
    void record(const std::string &name)
    {
        fired.push_back({name, Clock::monotonicMs() - monotonicStart, Clock::nowMs() - wallStart});
    }
    qint64 elapsed() const { return clock.monotonicMs() - monotonicStart; }
};

TEST_F(ClockTimerTest, OneAdvanceFiresEachDueTimerAtItsOwnTimeInDueOrder)
{
    struct Case
    {
        std::string name;
        qint64 startAt;
        int interval;
    };
    // Equal due times fire in start order; a timer due exactly at the end fires, one later does not.
    const std::vector<Case> cases{{"a", 0, 300}, {"b", 10, 90}, {"c", 10, 290}, {"d", 20, 80}, {"e", 20, 0},
        {"end", 20, 980}, {"after", 20, 981}};
    std::vector<std::unique_ptr<ClockTimer>> timers;
    for (const Case &c : cases) {
        clock.advance(c.startAt - elapsed());
        timers.push_back(recording(c.name, c.interval));
        timers.back()->start();
    }
    ASSERT_TRUE(fired.empty());

    clock.advance(1000 - elapsed());

    const std::vector<Firing> expected{
        {"e", 21, 21}, {"b", 100, 100}, {"d", 100, 100}, {"a", 300, 300}, {"c", 300, 300}, {"end", 1000, 1000}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(elapsed(), 1000);
    EXPECT_EQ(clock.nowMs() - wallStart, 1000);
    EXPECT_TRUE(timers.back()->isActive());
    EXPECT_EQ(timers.back()->remainingTime(), 1);
}

TEST_F(ClockTimerTest, CallbacksStartAndStopTimersWithinTheSameAdvance)
{
    auto restarting = recording("restarting", 100);
    QObject::connect(restarting.get(), &ClockTimer::timeout, restarting.get(), [&] {
        if (fired.size() < 3)
            restarting->start();
    });
    restarting->start();
    clock.advance(1000);
    EXPECT_EQ(
        fired, (std::vector<Firing>{{"restarting", 100, 100}, {"restarting", 200, 200}, {"restarting", 300, 300}}));
    EXPECT_FALSE(restarting->isActive());

    fired.clear();
    auto stopper = recording("stopper", 100);
    auto stoppedLater = recording("stoppedLater", 200);
    auto stoppedAtOnce = recording("stoppedAtOnce", 100); // due with the stopper, started after it
    auto started = recording("started", 50);
    auto startedTooLate = recording("startedTooLate", 901);
    QObject::connect(stopper.get(), &ClockTimer::timeout, stopper.get(), [&] {
        stoppedLater->stop();
        stoppedAtOnce->stop();
        started->start();
        startedTooLate->start();
    });
    for (ClockTimer *timer : {stopper.get(), stoppedLater.get(), stoppedAtOnce.get()})
        timer->start();
    clock.advance(1000);
    EXPECT_EQ(fired, (std::vector<Firing>{{"stopper", 1100, 1100}, {"started", 1150, 1150}}));
    EXPECT_FALSE(stoppedLater->isActive());
    EXPECT_EQ(startedTooLate->remainingTime(), 1);
}

TEST_F(ClockTimerTest, RepeatingTimerFiresOncePerPeriodCrossed)
{
    auto repeating = recording("r", 250, false);
    repeating->start();
    clock.advance(1100);
    EXPECT_EQ(fired, (std::vector<Firing>{{"r", 250, 250}, {"r", 500, 500}, {"r", 750, 750}, {"r", 1000, 1000}}));
    EXPECT_TRUE(repeating->isActive());
    EXPECT_EQ(repeating->remainingTime(), 150);

    // Stopped from its own callback, it fires no more.
    fired.clear();
    QObject::connect(repeating.get(), &ClockTimer::timeout, repeating.get(), [&] { repeating->stop(); });
    clock.advance(1000);
    EXPECT_EQ(fired, (std::vector<Firing>{{"r", 1250, 1250}}));
    EXPECT_FALSE(repeating->isActive());

    // A zero interval counts as one millisecond, so it cannot fire forever within one advance.
    fired.clear();
    auto zero = recording("zero", 0, false);
    zero->start();
    clock.advance(3);
    EXPECT_EQ(fired, (std::vector<Firing>{{"zero", 2101, 2101}, {"zero", 2102, 2102}, {"zero", 2103, 2103}}));
}

TEST_F(ClockTimerTest, RemainingTimeFollowsTheMonotonicClockOnly)
{
    auto timer = recording("t", 500);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->remainingTime(), -1);
    timer->start();
    clock.advance(200);
    EXPECT_EQ(timer->remainingTime(), 300);

    // A change of the wall clock, either way, fires nothing and moves no due time.
    clock.set(Clock::now().addSecs(3600));
    clock.set(Clock::now().addDays(-2));
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(timer->remainingTime(), 300);

    // A new interval starts an active timer again, from now.
    timer->setInterval(1000);
    EXPECT_EQ(timer->remainingTime(), 1000);
    timer->start(400);
    EXPECT_EQ(timer->remainingTime(), 400);
    clock.advance(400);
    EXPECT_EQ(fired.size(), 1U);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->remainingTime(), -1);

    timer->start();
    timer->stop();
    clock.advance(1000);
    EXPECT_EQ(fired.size(), 1U);
}

TEST_F(ClockTimerTest, DeletingTimersWhileTheyAreDueIsSafe)
{
    auto owner = std::make_unique<QObject>();
    QPointer<ClockTimer> ownedTimer = new ClockTimer(owner.get());
    QObject::connect(ownedTimer, &ClockTimer::timeout, ownedTimer, [] { ADD_FAILURE() << "deleted with its owner"; });
    ownedTimer->start(100);
    owner.reset();
    EXPECT_TRUE(ownedTimer.isNull());

    auto selfDeleting = recording("selfDeleting", 100, false).release();
    QObject::connect(selfDeleting, &ClockTimer::timeout, selfDeleting, [&] { delete selfDeleting; });
    auto deleter = recording("deleter", 100);
    auto victim = recording("victim", 100); // due with the deleter, started after it
    QObject::connect(deleter.get(), &ClockTimer::timeout, deleter.get(), [&] { victim.reset(); });
    selfDeleting->start();
    deleter->start();
    victim->start();
    clock.advance(1000);
    EXPECT_EQ(fired, (std::vector<Firing>{{"selfDeleting", 100, 100}, {"deleter", 100, 100}}));
}

TEST(ClockTimerClockLifetime, TimersStayWithTheClockTheyStartedUnderUntilItGoes)
{
    auto first = std::make_unique<ManualClock>(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    ClockTimer timer;
    int fired = 0;
    QObject::connect(&timer, &ClockTimer::timeout, &timer, [&] { ++fired; });
    timer.start(100);

    // Another clock installed in its place neither fires nor stops it.
    {
        ManualClock second(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        second.advance(1000);
        EXPECT_EQ(fired, 0);
        EXPECT_TRUE(timer.isActive());
    }
    first->advance(100);
    EXPECT_EQ(fired, 1);

    Clock::setSource(first.get());
    timer.start();
    first.reset();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.remainingTime(), -1);

    ManualClock third(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    timer.start(100);
    third.advance(100);
    EXPECT_EQ(fired, 2);
}

TEST(ClockTimerSystemClock, FiresThroughTheEventLoop)
{
    ClockTimer timer;
    timer.setSingleShot(true);
    bool fired = false;
    QObject::connect(&timer, &ClockTimer::timeout, &timer, [&] { fired = true; });
    timer.start(20);
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(waitUntil([&] { return fired; }));
    EXPECT_FALSE(timer.isActive());

    // Precise whatever the interval, unless a timer that measures no one asks otherwise.
    const auto *backing = timer.findChild<QTimer *>();
    ASSERT_NE(backing, nullptr);
    timer.start(60'000);
    EXPECT_EQ(backing->timerType(), Qt::PreciseTimer);
    timer.setTimerType(Qt::CoarseTimer);
    timer.start(60'000);
    EXPECT_EQ(backing->timerType(), Qt::CoarseTimer);
    timer.stop();
}

// An answer window of over a second never closes early. A coarse timer rounds its due time to a
// boundary and can fire up to 5 % early, depending on when it starts: windows started 20 ms apart
// cover the boundaries. Only early firing fails; a busy machine may fire late.
TEST(ClockTimerSystemClock, ALongWindowNeverClosesEarly)
{
    constexpr int windowMs = 1200;
    constexpr int windows = 10;
    std::vector<std::unique_ptr<ClockTimer>> timers;
    std::vector<QElapsedTimer> started(windows);
    std::vector<qint64> closedAfter(windows, -1);
    QTimer stagger;
    stagger.setTimerType(Qt::PreciseTimer);
    stagger.setInterval(20);
    QObject::connect(&stagger, &QTimer::timeout, &stagger, [&] {
        const std::size_t index = timers.size();
        auto &timer = timers.emplace_back(std::make_unique<ClockTimer>());
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &ClockTimer::timeout, timer.get(),
            [&, index] { closedAfter[index] = started[index].elapsed(); });
        started[index].start();
        timer->start(windowMs);
        if (timers.size() == windows)
            stagger.stop();
    });
    stagger.start();
    EXPECT_TRUE(waitUntil([&] { return std::ranges::count(closedAfter, -1) == 0; }));
    for (int index = 0; index < windows; ++index)
        EXPECT_GE(closedAfter[std::size_t(index)], windowMs) << "window " << index;
}

} // namespace

// The date is kept between calls, so it must still turn at local midnight, whichever way the clock
// moves, and follow a change of the process's zone at once.
TEST(ClockToday, TurnsAtLocalMidnightAndFollowsTheZone)
{
    const LocalTimeZone berlin("Europe/Berlin");
    ManualClock clock(QDateTime(QDate(2025, 3, 3), QTime(23, 59, 30)));
    EXPECT_EQ(Clock::today(), QDate(2025, 3, 3));
    clock.advance(29'999);
    EXPECT_EQ(Clock::today(), QDate(2025, 3, 3));
    clock.advance(1);
    EXPECT_EQ(Clock::today(), QDate(2025, 3, 4));
    clock.set(QDateTime(QDate(2025, 3, 3), QTime(12, 0)));
    EXPECT_EQ(Clock::today(), QDate(2025, 3, 3));
    clock.set(QDateTime(QDate(2025, 3, 3), QTime(23, 30)));
    {
        // 22:30 in London, then 07:30 the next morning in Tokyo.
        const LocalTimeZone london("Europe/London");
        EXPECT_EQ(Clock::today(), QDate(2025, 3, 3));
        const LocalTimeZone tokyo("Asia/Tokyo");
        EXPECT_EQ(Clock::today(), QDate(2025, 3, 4));
    }
    EXPECT_EQ(Clock::today(), QDate(2025, 3, 3));
}
