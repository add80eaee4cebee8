#include "app_lifecycle.h"
#include "desktop/desktop_window.h"
#include "models/notes/notes_filter.h"
#include "models/session_title.h"
#include "navigation/navigator.h"
#include "platform/platform_caps.h"
#include "screens/block/blocked_interceptor_screen.h"
#include "screens/completion/completion_screen.h"
#include "screens/main_shell.h"
#include "screens/notes/write_it_down.h"
#include "screens/streak/streak_milestone_sheet.h"
#include "screens/streak/streak_screen.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <QStackedLayout>
#include <QTimer>

namespace {

// Pops the route when it is on top, removes it from beneath otherwise.
void closeRoute(Route *route)
{
    if (!route)
        return;
    Navigator *navigator = Navigator::of(route->layer());
    if (!navigator || !navigator->routes().contains(route))
        return;
    if (navigator->topRoute() == route)
        navigator->pop();
    else
        navigator->removeRoute(route);
}

bool sessionIsActive(const VorezController &controller)
{
    return controller.activeSession() && controller.activeSession()->isEffectivelyActive();
}

} // namespace

void MainShell::watchEvents()
{
    connect(&m_controller.interceptedEvent(), &ValueNotifierBase::changed, this, &MainShell::onAppInterceptedEvent);
    connect(&m_controller.completedSession(), &ValueNotifierBase::changed, this, &MainShell::onSessionCompletedEvent);
    connect(&m_controller.streakMilestone(), &ValueNotifierBase::changed, this, &MainShell::onStreakMilestoneEvent);
    // An interception published before the shell existed is shown once it is in place.
    QTimer::singleShot(0, this, &MainShell::onAppInterceptedEvent);
}

bool MainShell::isShown() const
{
    return m_shell && m_screens->currentWidget() == m_shell && Navigator::of(this);
}

void MainShell::onAppInterceptedEvent()
{
    const std::optional<InterceptedAppEvent> event = m_controller.interceptedEvent().value();
    if (!event || !isShown())
        return;
    if (m_interceptScreen && m_interceptRoute) {
        m_interceptScreen->setProgram(event->name, event->package);
        return;
    }
    const auto close = [this] {
        const QPointer<Route> route = m_interceptRoute;
        closeRoute(route);
    };
    BlockedInterceptorScreen::Callbacks callbacks;
    callbacks.onGoToLearn = [this, close] {
        close();
        if (isShown())
            goToVorez(0);
    };
    callbacks.onGoToBrainTraining = callbacks.onGoToLearn;
    callbacks.onReturnToVorez = [this, close] {
        close();
        if (isShown() && !sessionIsActive(m_controller))
            selectTab(home);
    };
    callbacks.onWriteNote = [this, close] {
        const QString program = m_interceptScreen ? m_interceptScreen->appName() : QString();
        close();
        if (!isShown())
            return;
        if (sessionIsActive(m_controller))
            selectTab(home);
        guarded(writeItDownInstead(this, m_controller, program), QStringLiteral("[Shell] quick note: "));
    };
    auto *screen = new BlockedInterceptorScreen(event->name, event->package, m_controller, std::move(callbacks));
    Route *route = Navigator::of(this)->pushRoute(RouteKind::page, screen);
    m_interceptScreen = screen;
    m_interceptRoute = route;
    connect(route, &Route::finished, this, [this, route] {
        if (m_interceptRoute == route) {
            m_interceptRoute = nullptr;
            m_interceptScreen = nullptr;
        }
        m_controller.clearInterceptedEvent();
    });
}

void MainShell::onSessionCompletedEvent()
{
    const std::optional<VorezSession> session = m_controller.completedSession().value();
    if (!session || !isShown())
        return;
    if (PlatformCaps::isDesktop() && AppLifecycle::instance().state() != AppLifecycleState::resumed) {
        DesktopWindow::instance().notify(QStringLiteral("Session complete"),
            QStringLiteral("You focused for %1 min. Your programs are unblocked.").arg(session->durationMinutes));
    }
    const QPointer<Navigator> navigator = Navigator::of(this);
    const auto leave = [this, navigator] {
        if (navigator)
            navigator->pop();
        m_controller.clearSessionCompletedEvent();
    };
    auto *screen = new CompletionScreen(
        *session, m_controller.notes(),
        [this, leave] {
            leave();
            // The phone form's program picker comes with the phone screens.
            if (PlatformCaps::isDesktop())
                selectTab(home);
        },
        [this, leave] {
            leave();
            goToVorez(1);
        },
        [this, leave] {
            leave();
            // The Notes page on the parked thoughts, through the shell's filter request.
            selectTab(notes);
            if (auto *filter = findChild<ValueNotifierBase *>(QStringLiteral("shell_notes_filter")))
                static_cast<ValueNotifier<NotesFilter> *>(filter)->setValue(NotesFilter::parked);
        });
    navigator->pushRoute(RouteKind::page, screen);
}

void MainShell::syncDesktopWindow()
{
    DesktopWindow &window = DesktopWindow::instance();
    if (sessionIsActive(m_controller)) {
        // Rounded up, and sent only when it changes: the host hears about once a minute.
        const int minutes = (m_controller.remainingSeconds() + 59) / 60;
        window.setTrayStatus(
            sessionTitle(*m_controller.activeSession()) + QStringLiteral(" · %1 min left").arg(minutes), true);
        return;
    }
    window.setTrayStatus(QStringLiteral("No session running"), false);
    // Mini mode ends with the session.
    if (window.miniMode())
        window.setMini(false);
}

void MainShell::goToVorez(int subTab)
{
    m_vorezSubTab.setValue(subTab);
    selectTab(vorez);
}

void MainShell::onStreakMilestoneEvent()
{
    const std::optional<int> days = m_controller.streakMilestone().value();
    if (!days || !isShown())
        return;
    m_controller.clearStreakMilestone();
    const QPointer<MainShell> self(this);
    guarded(StreakMilestoneSheet::show(this, *days,
                [self] {
                    Navigator *navigator = self ? Navigator::of(self) : nullptr;
                    if (navigator)
                        navigator->pushRoute(RouteKind::page, new StreakScreen(self->m_controller));
                }),
        QStringLiteral("[Shell] milestone sheet: "));
}
