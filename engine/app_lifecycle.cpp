/*
 * Merges the application's activation and one watched window's visibility into a single state and
 * signals its changes. Application signals and filtered window events lead to recompute(), which
 * picks the state and hands it to setState(), where repeats are dropped.
 */
#include "app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

AppLifecycle &AppLifecycle::instance()
{
    static AppLifecycle lifecycle;
    return lifecycle;
}

AppLifecycle::AppLifecycle()
{
    // Without a QGuiApplication the cast gives null and nothing is connected. The constructor runs
    // once, so the first instance() call must come after the application object is made.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::recompute);
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // The state changes before the signal goes out, so its observers already read
            // detached.
            setState(AppLifecycleState::detached);
            Q_EMIT aboutToQuit();
        });
    }
}

void AppLifecycle::watchWindow(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    recompute();
}

bool AppLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            recompute();
            break;
        case QEvent::Destroy:
            m_window = nullptr;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppLifecycle::recompute()
{
    // Detached is final here: window or activation events that still arrive during shutdown must
    // not bring an earlier state back.
    if (m_state == AppLifecycleState::detached)
        return;
    if (m_window && (!m_window->isVisible() || m_window->isMinimized())) {
        // Hidden first, then paused: observers of either see the app leave the screen.
        setState(AppLifecycleState::hidden);
        setState(AppLifecycleState::paused);
        return;
    }
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    setState(active ? AppLifecycleState::resumed : AppLifecycleState::inactive);
}

void AppLifecycle::setState(AppLifecycleState state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}
