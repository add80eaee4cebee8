/*
 * Races the store's opening against a timer, then answers from the store's status and not from
 * which side won.
 */
#include "state/notes/notes_ready_wait.h"

#include "clock_timer.h"
#include "navigation/completion.h"
#include "services/notes/notes_service.h"

#include <memory>
#include <QPointer>

namespace {

QCoro::Task<void> watchNotesOpening(std::shared_ptr<Completion> race, QCoro::Task<void> opening)
{
    try {
        co_await std::move(opening);
    } catch (...) {
        // A failed opening ends the wait like a finished one; the status tells which.
    }
    race->complete(std::nullopt);
}

} // namespace

QCoro::Task<bool> waitForNotesReady(NotesService &notes, int limitMs)
{
    if (notes.status() == NotesStatus::ready)
        co_return true;
    // The service may be destroyed during the wait; the answer is then false.
    QPointer<NotesService> service(&notes);
    auto race = std::make_shared<Completion>();
    ClockTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &ClockTimer::timeout, &timer, [race] { race->complete(std::nullopt); });
    timer.start(limitMs);
    // Not awaited: after a timeout the watcher runs on, so it shares ownership of the race with
    // this coroutine.
    watchNotesOpening(race, notes.ready());
    Completion::Awaiter awaiter{race};
    co_await awaiter;
    co_return service && service->status() == NotesStatus::ready;
}
