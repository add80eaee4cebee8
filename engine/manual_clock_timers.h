#pragma once

#include <functional>
#include <optional>
#include <QtGlobal>

class ClockTimer;
class ManualClock;

// The meeting point of ManualClock and ClockTimer; nothing else needs it. Timers armed here stay
// with the clock they were started under, installed or not, until they fire, stop or that clock
// goes away.
namespace ManualClockTimers {

// The manual clock installed as Clock's source, if any (defined with Clock).
const ManualClock *installedClock();

// (Re)arms `timer` on `clock`, due one interval from the clock's present monotonic time.
void arm(ClockTimer &timer, const ManualClock &clock);
void disarm(const ClockTimer &timer);
bool isArmed(const ClockTimer &timer);
// Milliseconds until the armed timer is due by its clock; none when it is not armed.
std::optional<qint64> remaining(const ClockTimer &timer);

// Fires the timers of `clock` due at or before `end`, in due order and ties in start order, each
// after `moveTo` has set the clock to its due time. Timers started or stopped by a callback count.
void fireDue(const ManualClock &clock, qint64 end, const std::function<void(qint64)> &moveTo);
// The clock is going away: its timers end inactive.
void forget(const ManualClock &clock);

} // namespace ManualClockTimers
