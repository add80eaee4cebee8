#pragma once

#include "state/notes/draft_save_state.h"

#include <exception>
#include <functional>
#include <memory>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

class ClockTimer;
class NotesService;
struct Note;
enum class AppLifecycleState;

// One running save attempt, for flush to wait on.
class DraftSaveAttempt final : public QObject
{
    Q_OBJECT

public:
    bool done = false;

Q_SIGNALS:
    void finished();
};

// Saves the note an open editor holds: a short pause after the last change, at most maxWait after
// the first unsaved one, at once when the app stops being active, and whenever the editor asks.
// It keeps no copy of the note: every save asks the editor's snapshot for the note as it is then.
class NoteDraftController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteDraftController)

public:
    static constexpr int debounceMs = 800;
    static constexpr int maxWaitMs = 5000;

    NoteDraftController(std::function<Note()> snapshot, NotesService &notes, QObject *parent = nullptr);
    ~NoteDraftController() override;

    DraftSaveState state() const { return m_state; }
    bool dirty() const { return m_dirty; }
    int savesInFlight() const { return m_savesInFlight; }
    std::exception_ptr lastError() const { return m_lastError; }

    void changed();
    // Saves pending changes now; completes when every save running at this moment has ended.
    // Never fails: the outcome is read from state() and lastError().
    QCoro::Task<void> flush();
    void stop();
    // Saves a pending change once, unless stopped; state() no longer changes afterwards.
    void dispose();

Q_SIGNALS:
    void stateChanged();

private:
    void onLifecycle(AppLifecycleState state);
    void save();
    void saveNow();
    static QCoro::Task<void> attempt(
        QPointer<NoteDraftController> self, NotesService *notes, Note note, std::shared_ptr<DraftSaveAttempt> pending);
    void finishAttempt(std::exception_ptr error);
    void setState(DraftSaveState state);
    void cancelTimers();

    std::function<Note()> m_snapshot;
    NotesService &m_notes;
    ClockTimer *m_debounceTimer;
    ClockTimer *m_maxWaitTimer;
    QList<std::shared_ptr<DraftSaveAttempt>> m_pending;
    DraftSaveState m_state;
    bool m_dirty = false;
    bool m_stopped = false;
    bool m_disposed = false;
    int m_savesInFlight = 0;
    std::exception_ptr m_lastError;
};
