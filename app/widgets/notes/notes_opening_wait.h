#pragma once

#include "services/notes/notes_status.h"

#include <QObject>

class ClockTimer;

// The wait a notes screen gives a closed store to start opening. A store still closed when it
// runs out is shown as one that could not be opened, never as "Opening your notes" for good.
class NotesOpeningWait final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesOpeningWait)

public:
    static constexpr int waitMs = 5000;

    explicit NotesOpeningWait(QObject *parent);

    // Starts the wait when the store is closed and no wait runs; any other status ends it.
    void follow(NotesStatus status);
    bool ranOut() const { return m_ranOut; }

Q_SIGNALS:
    void runOut();

private:
    ClockTimer *m_timer;
    bool m_ranOut = false;
};
