#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <QCoro/QCoroTask>
#include <QObject>

// One running asynchronous yes/no operation that any number of callers await together: each
// gets the same result, or the same error rethrown.
class SharedFlight final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SharedFlight)

public:
    using Operation = std::function<QCoro::Task<bool>()>;

    // Starts the operation at once; it runs to its end whoever still waits.
    static std::shared_ptr<SharedFlight> start(Operation operation);
    // Takes the flight by value so it lives until this caller has its answer.
    static QCoro::Task<bool> wait(std::shared_ptr<SharedFlight> flight);

    bool isDone() const { return m_done; }

Q_SIGNALS:
    void finished();

private:
    SharedFlight() = default;
    static QCoro::Task<void> run(std::shared_ptr<SharedFlight> self, Operation operation);

    bool m_done = false;
    bool m_result = false;
    std::exception_ptr m_error;
};
