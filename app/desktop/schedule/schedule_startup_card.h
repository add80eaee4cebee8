#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class ToggleSwitch;

// "Start when I log in": schedules fire only while the program runs, so the card warns until
// launch at sign-in is on. It reads the host's setting and writes it; a read that began before a
// write, or ends while one runs, is dropped, and the switch moves only once the host confirms.
class ScheduleStartupCard final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 rereadAfterMs = 30'000;

    explicit ScheduleStartupCard(QWidget *parent = nullptr);

    QCoro::Task<void> read();
    QCoro::Task<void> write(bool enabled);
    // On a notice of the page: reads again when the last read began 30 seconds ago or more.
    void rereadIfStale();

    std::optional<bool> startupOn() const { return m_on; }
    bool packaged() const { return m_packaged; }
    bool busy() const { return m_busy; }
    bool warns() const { return m_on != true; }
    QString text() const;
    ToggleSwitch *toggle() const { return m_switch; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();
    bool canWrite() const { return m_on.has_value() && !m_busy && !m_packaged; }

    std::optional<bool> m_on;
    bool m_packaged = false;
    bool m_busy = false;
    int m_writes = 0;
    std::optional<qint64> m_readAt; // monotonic
    QLabel *m_title;
    QLabel *m_text;
    ToggleSwitch *m_switch;
};
