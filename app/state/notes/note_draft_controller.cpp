/*
 * Turns edits into saves of the note in the editor. A change marks the draft dirty and runs two
 * timers; a timer, a lifecycle change, a flush or the disposal then leads to save(), which hands a
 * fresh snapshot to the notes service in a coroutine. That coroutine reports back while the
 * controller lives, then signals its own attempt object, which flush() waits on. The dirty flag is
 * cleared before a save starts and set again when it fails, so a later trigger can retry.
 */
#include "state/notes/note_draft_controller.h"

#include "app_lifecycle.h"
#include "clock_timer.h"
#include "debug_log.h"
#include "models/notes/note.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_service.h"
#include "services/notes/notes_state_error.h"
#include "services/notes/notes_storage_full_exception.h"
#include "signal_wait.h"

namespace {

// Rethrows to learn the type, so the pointer must not be null: rethrowing a null one is undefined
// behaviour.
QString draftErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

NoteDraftController::NoteDraftController(std::function<Note()> snapshot, NotesService &notes, QObject *parent)
    : QObject(parent)
    , m_snapshot(std::move(snapshot))
    , m_notes(notes)
    , m_debounceTimer(new ClockTimer(this))
    , m_maxWaitTimer(new ClockTimer(this))
    , m_state(DraftSaveState::idle)
{
    for (ClockTimer *timer : {m_debounceTimer, m_maxWaitTimer}) {
        timer->setSingleShot(true);
        connect(timer, &ClockTimer::timeout, this, &NoteDraftController::save);
    }
    m_debounceTimer->setInterval(debounceMs);
    m_maxWaitTimer->setInterval(maxWaitMs);
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &NoteDraftController::onLifecycle);
}

NoteDraftController::~NoteDraftController()
{
    dispose();
}

void NoteDraftController::changed()
{
    if (m_stopped || m_disposed)
        return;
    m_dirty = true;
    // Each change restarts the short timer but not the long one: with a key press every 500 ms the
    // 800 ms pause never comes, and the save runs 5000 ms after the first change.
    m_debounceTimer->start();
    if (!m_maxWaitTimer->isActive())
        m_maxWaitTimer->start();
}

QCoro::Task<void> NoteDraftController::flush()
{
    save();
    // Copies: the controller may be gone before these end.
    const QList<std::shared_ptr<DraftSaveAttempt>> running = m_pending;
    for (const auto &attempt : running) {
        // An attempt may end while an earlier one is awaited. Its signal is then past, and waiting
        // for it would never return.
        if (attempt->done)
            continue;
        SignalWait finished(attempt.get(), &DraftSaveAttempt::finished);
        co_await finished;
    }
}

void NoteDraftController::stop()
{
    m_stopped = true;
    m_dirty = false;
    cancelTimers();
}

void NoteDraftController::dispose()
{
    if (m_disposed)
        return;
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    const bool saveLast = m_dirty && !m_stopped;
    cancelTimers();
    // Nothing listens any more: the last save's states would reach a gone editor.
    m_disposed = true;
    // save() does not look at the disposed flag, so this one still runs. It calls the snapshot,
    // which must still work here, even when the destructor is the caller.
    if (saveLast)
        save();
}

void NoteDraftController::onLifecycle(AppLifecycleState state)
{
    // Losing the foreground (or quitting) writes at once; the window may not come back.
    if (state != AppLifecycleState::resumed && m_dirty)
        save();
}

void NoteDraftController::save()
{
    // A save uses up both timers, so the next change starts a new pause and a new maximum wait.
    cancelTimers();
    if (!m_dirty || m_stopped)
        return;
    saveNow();
}

void NoteDraftController::saveNow()
{
    m_dirty = false;
    Note note = m_snapshot();
    // An empty note is left out only when the store has none with its id; a stored note that was
    // emptied is saved.
    if (!m_notes.noteById(note.id) && note.isEmpty()) {
        setState(DraftSaveState::idle);
        return;
    }
    if (m_notes.status() != NotesStatus::ready) {
        // Dirty again, but no timer is started: the next change, flush, lifecycle change or
        // disposal tries again.
        m_dirty = true;
        m_lastError = std::make_exception_ptr(NotesStateError("Notes are not loaded"));
        setState(DraftSaveState::error);
        return;
    }
    ++m_savesInFlight;
    setState(DraftSaveState::saving);
    auto running = std::make_shared<DraftSaveAttempt>();
    m_pending.append(running);
    attempt(this, &m_notes, std::move(note), running);
}

QCoro::Task<void> NoteDraftController::attempt(
    QPointer<NoteDraftController> self, NotesService *notes, Note note, std::shared_ptr<DraftSaveAttempt> running)
{
    std::exception_ptr error;
    try {
        co_await notes->saveNote(std::move(note));
    } catch (...) {
        error = std::current_exception();
    }
    // The attempt a dispose started outlives its controller and must not reach back into it.
    if (self) {
        self->m_pending.removeOne(running);
        self->finishAttempt(error);
    }
    running->done = true;
    Q_EMIT running->finished();
}

void NoteDraftController::finishAttempt(std::exception_ptr error)
{
    --m_savesInFlight;
    if (!error) {
        m_lastError = nullptr;
        // With two saves running, the success of the first to end leaves the state alone; the
        // second decides it.
        if (m_savesInFlight == 0)
            setState(DraftSaveState::saved);
        return;
    }
    m_dirty = true;
    m_lastError = error;
    if (NotesFileSystem::isStorageFull(error)) {
        setState(DraftSaveState::storageFull);
        return;
    }
    debugLog(QStringLiteral("[NoteDraftController] save failed: ") + draftErrorText(error));
    setState(DraftSaveState::error);
}

void NoteDraftController::setState(DraftSaveState state)
{
    if (m_disposed || state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void NoteDraftController::cancelTimers()
{
    m_debounceTimer->stop();
    m_maxWaitTimer->stop();
}
