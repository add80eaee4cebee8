/*
 * Runs one asynchronous operation and hands its outcome to all who wait for it. The start call
 * launches run, which records the result or exception and then signals; wait checks the done flag
 * first, so a late caller is answered without waiting for a signal.
 */
#include "services/shared_flight.h"

#include "signal_wait.h"

std::shared_ptr<SharedFlight> SharedFlight::start(Operation operation)
{
    std::shared_ptr<SharedFlight> flight(new SharedFlight);
    run(flight, std::move(operation)); // detached; holds the flight until it ends
    return flight;
}

QCoro::Task<void> SharedFlight::run(std::shared_ptr<SharedFlight> self, Operation operation)
{
    try {
        // The operation is a by-value parameter, so the captures of a lambda coroutine stay alive
        // in this frame until its task ends.
        auto task = operation();
        self->m_result = co_await task;
    } catch (...) {
        self->m_error = std::current_exception();
    }
    // Set after the outcome and before the signal, so a waiter woken by it finds everything in
    // place.
    self->m_done = true;
    Q_EMIT self->finished();
}

QCoro::Task<bool> SharedFlight::wait(std::shared_ptr<SharedFlight> flight)
{
    if (!flight->m_done) {
        SignalWait done(flight.get(), &SharedFlight::finished);
        co_await done;
    }
    if (flight->m_error)
        std::rethrow_exception(flight->m_error);
    co_return flight->m_result;
}
