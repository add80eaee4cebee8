#pragma once

#include <QObject>

class QWidget;

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// The application's lifecycle as one observable state. Qt on X11 knows only active and
// inactive, so hidden and paused are derived from the main window being minimised or hidden.
class AppLifecycle final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppLifecycle)

public:
    static AppLifecycle &instance();

    AppLifecycleState state() const { return m_state; }
    // Follows the application's activation and this window's visibility.
    void watchWindow(QWidget *window);

    // Test hook, and the path every real change takes: emits only on a change.
    void setState(AppLifecycleState state);

    // The engine is about to quit: give things back synchronously now.
    Q_SIGNAL void aboutToQuit();
    Q_SIGNAL void stateChanged(AppLifecycleState state);

private:
    AppLifecycle();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void recompute();

    AppLifecycleState m_state = AppLifecycleState::resumed;
    QWidget *m_window = nullptr;
};
