#pragma once

#include <QCoro/QCoroTask>

// Resumes after ms milliseconds of the engine's clock: a one-shot ClockTimer owned by the wait
// itself, so it fires even when the view that started it has gone (the caller checks a QPointer).
// Under a ManualClock it fires only as the test advances the clock.
QCoro::Task<void> clockWait(int ms);
