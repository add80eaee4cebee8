#pragma once

#include <functional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

// Runs asynchronous steps one after another in the order they were added. A step that throws
// is logged with the prefix and the queue goes on.
class StepQueue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepQueue)

public:
    using Step = std::function<QCoro::Task<void>()>;

    explicit StepQueue(QString errorPrefix, QObject *parent = nullptr);

    // Completes when this step has run, or, without running it, when the queue is destroyed
    // before its turn.
    QCoro::Task<void> run(Step step);
    bool isIdle() const { return m_serving == m_nextTicket; }

Q_SIGNALS:
    void advanced();

private:
    QString m_errorPrefix;
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
};
