#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

// A one-shot signal: pending until completed once; waiting after that returns at once.
class NotesReadyLatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesReadyLatch)

public:
    NotesReadyLatch() = default;

    bool isDone() const { return m_done; }
    void complete();
    // The caller keeps the latch alive while it waits.
    QCoro::Task<void> wait();

Q_SIGNALS:
    void done();

private:
    bool m_done = false;
};
