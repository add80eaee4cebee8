/*
 * Turns one-shot values published by the controller, tray commands and shortcut keys into pages,
 * sheets, notices and tab changes. A handler for such a value takes its own copy and returns if it
 * is empty or the shell is not shown, which leaves the value in place. Values that are acted on
 * are cleared in the controller, either at once or when the page they opened is left. Callbacks
 * that can run late hold weak pointers or look the navigator up again, because routes and the
 * shell may be gone by then. Tray commands and keys are connected in the desktop form only.
 */
#include "app_lifecycle.h"
#include "desktop/desktop_window.h"
#include "desktop/session/desktop_session_page.h"
#include "games/views/micro_challenge/micro_challenge_recording.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "models/notes/notes_filter.h"
#include "models/session_title.h"
#include "navigation/app_screens.h"
#include "navigation/navigator.h"
#include "platform/clock_format.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/platform_caps.h"
#include "screens/block/blocked_interceptor_screen.h"
#include "screens/completion/completion_screen.h"
#include "screens/main_shell.h"
#include "screens/notes/notes_filter_request.h"
#include "screens/notes/write_it_down.h"
#include "screens/schedule_started_notice.h"
#include "screens/session_setup/select_apps_screen.h"
#include "screens/shell_deep_links.h"
#include "screens/shell_keys.h"
#include "screens/streak/streak_milestone_sheet.h"
#include "screens/streak/streak_screen.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>

namespace {

// Pops the route when it is on top, removes it from beneath otherwise.
void closeRoute(Route *route)
{
    if (!route)
        return;
    Navigator *navigator = Navigator::of(route->layer());
    // A route that has already left the navigator is ignored, so closing twice does no harm.
    if (!navigator || !navigator->routes().contains(route))
        return;
    if (navigator->topRoute() == route)
        navigator->pop();
    else
        navigator->removeRoute(route);
}

// Ends the routes between the shell's own and `upTo`, such as a game left open when a session
// ended under its summary, so that the page a summary's action selects is the one shown. Routes
// opened above the summary (a blocked-program screen) stay.
void closeRoutesBelow(const QWidget *shell, Route *upTo)
{
    Navigator *navigator = Navigator::of(shell);
    Route *own = navigator ? navigator->routeOf(shell) : nullptr;
    if (!own || !upTo)
        return;
    // A copy of the list, so the indexes below stay valid while routes are removed.
    const QList<Route *> routes = navigator->routes();
    const qsizetype from = routes.indexOf(own);
    const qsizetype to = routes.indexOf(upTo);
    // With shell, game, summary and block screen at 0 to 3, from is 0 and to is 2, so only the
    // game at 1 goes. If upTo is not in the list, to is -1 and the loop does not run; a missing
    // shell route stops it through from >= 0.
    for (qsizetype i = to - 1; from >= 0 && i > from; --i)
        navigator->removeRoute(routes.at(i));
}

// A session object alone is not enough: one that is present but no longer effectively active
// counts as no session.
bool sessionIsActive(const VorezController &controller)
{
    return controller.activeSession() && controller.activeSession()->isEffectivelyActive();
}

// The display names of what a started schedule blocks; a program the list does not know keeps its id.
QStringList scheduleProgramNames(const VorezController &controller, const VorezSchedule &schedule)
{
    const QList<AppInfo> &apps = controller.apps();
    QStringList names;
    for (const QString &package : controller.resolveSchedulePackages(schedule)) {
        const auto app = std::find_if(
            apps.begin(), apps.end(), [&package](const AppInfo &entry) { return entry.packageName == package; });
        names.append(app == apps.end() ? package : app->name);
    }
    return names;
}

// Earns a gated program open; a refusal is told only while the shell is still there.
QCoro::Task<void> unlockAfterPuzzle(
    QPointer<MainShell> shell, VorezController *controller, QString package, QString name)
{
    // The coroutine takes its arguments by value, so the package and name are still there after
    // the wait.
    auto unlocking = controller->unlockGatedAppWithPuzzle(package);
    const bool unlocked = co_await unlocking;
    // The shell can be destroyed during the wait, so its weak pointer is tested again before it is
    // used to find a navigator.
    if (unlocked || !shell)
        co_return;
    Navigator *navigator = Navigator::of(shell);
    if (!navigator)
        co_return;
    auto shown = navigator->showSnackBar(
        SnackBar{name + QStringLiteral(" can't be opened right now. Today's opens or time may be used up.")});
    Q_UNUSED(shown);
}

} // namespace

void MainShell::watchEvents()
{
    connect(&m_controller.interceptedEvent(), &ValueNotifierBase::changed, this, &MainShell::onAppInterceptedEvent);
    connect(&m_controller.completedSession(), &ValueNotifierBase::changed, this, &MainShell::onSessionCompletedEvent);
    connect(&m_controller.streakMilestone(), &ValueNotifierBase::changed, this, &MainShell::onStreakMilestoneEvent);
    connect(&m_controller.deepLinkRoute(), &ValueNotifierBase::changed, this, &MainShell::onDeepLinkEvent);
    if (PlatformCaps::isDesktop()) {
        connect(&DesktopWindow::instance(), &DesktopWindow::trayCommand, this, &MainShell::onTrayCommand);
        connect(&m_controller.scheduleStarted(), &ValueNotifierBase::changed, this, &MainShell::onScheduleStarted);
        new ShellKeys(this, [this](const QKeyEvent &press) { return onDesktopKey(press); });
    }
    // A route or an interception published before the shell existed is handled once it is in place.
    QTimer::singleShot(0, this, [this] {
        // The link goes first: if it opens a page, a waiting interception is pushed after it and
        // so lies on top.
        onDeepLinkEvent();
        onAppInterceptedEvent();
    });
}

// The gate for the handlers: the shell must be built, be the visible layer rather than the splash,
// and sit under a navigator. Code that follows a successful check relies on the last part and
// dereferences Navigator::of(this) directly.
bool MainShell::isShown() const
{
    return m_shell && m_screens->currentWidget() == m_shell && Navigator::of(this);
}

// The separate test of topRoute matters: without it, a missing top route and a missing shell route
// would compare equal as two nulls.
bool MainShell::isOnTop() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->topRoute() && navigator->topRoute() == navigator->routeOf(this);
}

void MainShell::onAppInterceptedEvent()
{
    const std::optional<InterceptedAppEvent> event = m_controller.interceptedEvent().value();
    if (!event || !isShown())
        return;
    // A further interception while the screen is open changes the program it names instead of
    // stacking a second screen.
    if (m_interceptScreen && m_interceptRoute) {
        m_interceptScreen->setProgram(event->name, event->package);
        return;
    }
    const auto close = [this] {
        // The route is read when the button is pressed, and held in a local because the finished
        // handler may reset the member while the route closes.
        const QPointer<Route> route = m_interceptRoute;
        closeRoute(route);
    };
    BlockedInterceptorScreen::Callbacks callbacks;
    // Closes first and then asks isShown again, since the user may have signed out while the
    // screen was up.
    callbacks.onGoToLearn = [this, close] {
        close();
        if (isShown())
            goToVorez(0);
    };
    callbacks.onGoToBrainTraining = callbacks.onGoToLearn;
    callbacks.onReturnToVorez = [this, close] {
        close();
        // With a session running the current tab is left as it is; otherwise the user lands on
        // Home.
        if (isShown() && !sessionIsActive(m_controller))
            selectTab(home);
    };
    callbacks.onWriteNote = [this, close] {
        // The name is read before closing, because the finished handler sets m_interceptScreen to
        // null.
        const QString program = m_interceptScreen ? m_interceptScreen->appName() : QString();
        close();
        if (!isShown())
            return;
        // Here a running session does bring Home forward, so its page is the one beneath the note;
        // without a session the tab stays.
        if (sessionIsActive(m_controller))
            selectTab(home);
        guarded(writeItDownInstead(this, m_controller, program), QStringLiteral("[Shell] quick note: "));
    };
    auto *screen = new BlockedInterceptorScreen(event->name, event->package, m_controller, std::move(callbacks));
    Route *route = Navigator::of(this)->pushRoute(RouteKind::page, screen);
    m_interceptScreen = screen;
    m_interceptRoute = route;
    // Clean-up hangs on the route's end rather than on the buttons, so it also runs when the route
    // is closed in another way. The comparison keeps an older route from wiping the pointers of a
    // newer one.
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
    // The notice is an addition for a window that is not in the foreground; the summary page opens
    // in either case.
    if (PlatformCaps::isDesktop() && AppLifecycle::instance().state() != AppLifecycleState::resumed) {
        DesktopWindow::instance().notify(QStringLiteral("Session complete"),
            QStringLiteral("You focused for %1 min. Your programs are unblocked.").arg(session->durationMinutes));
    }
    // The summary need not be on top (a blocked-program screen can open above it) and a second
    // activation finds it gone: each action closes only its own route.
    auto route = std::make_shared<QPointer<Route>>();
    const auto leave = [this, route] {
        // Must come before closing the summary, whose position in the route list marks where the
        // removal starts.
        closeRoutesBelow(this, *route);
        closeRoute(*route);
        m_controller.clearSessionCompletedEvent();
    };
    auto *screen = new CompletionScreen(
        *session, m_controller.notes(),
        [this, leave] {
            // Leaving comes first in each action, so that the page chosen next is not hidden under
            // the summary or a game.
            leave();
            if (PlatformCaps::isDesktop())
                selectTab(home);
            else if (Navigator *navigator = Navigator::of(this))
                navigator->pushRoute(RouteKind::page, new SelectAppsScreen(m_controller));
        },
        [this, leave] {
            leave();
            goToVorez(1);
        },
        [this, leave] {
            leave();
            // The Notes page on the parked thoughts, through the shell's filter request.
            selectTab(notes);
            // The name matches the one given when the Notes page was built; if nothing is found,
            // the tab is still selected but no filter is applied.
            if (auto *filter = findChild<NotesFilterRequest *>(QStringLiteral("shell_notes_filter")))
                filter->request(NotesFilter::parked);
        });
    *route = Navigator::of(this)->pushRoute(RouteKind::page, screen);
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
    // Set before the tab changes, so the page already has its sub-view when it comes into sight.
    m_vorezSubTab.setValue(subTab);
    selectTab(vorez);
}

void MainShell::onStreakMilestoneEvent()
{
    const std::optional<int> days = m_controller.streakMilestone().value();
    if (!days || !isShown())
        return;
    // Cleared before the sheet opens, so a later notification does not show the same milestone
    // again; days is a copy and stays valid.
    m_controller.clearStreakMilestone();
    const QPointer<MainShell> self(this);
    guarded(StreakMilestoneSheet::show(this, *days,
                [self] {
                    // The sheet's action may run after the shell is gone, in which case it does
                    // nothing.
                    Navigator *navigator = self ? Navigator::of(self) : nullptr;
                    if (navigator)
                        navigator->pushRoute(RouteKind::page, new StreakScreen(self->m_controller));
                }),
        QStringLiteral("[Shell] milestone sheet: "));
}

void MainShell::onDeepLinkEvent()
{
    const std::optional<QString> route = m_controller.deepLinkRoute().value();
    if (!route || !isShown())
        return;
    static const QString gatePuzzlePrefix = QStringLiteral("gate_puzzle:");
    if (route->startsWith(gatePuzzlePrefix)) {
        // The rest of the route is the package: the prefix has 12 characters, so "gate_puzzle:abc"
        // passes on "abc".
        openGatePuzzle(route->mid(gatePuzzlePrefix.size()));
    } else if (*route == u"quick_start_25") {
        // Home is shown even when a session is already running; the link then starts nothing new.
        showTab(home);
        if (!sessionIsActive(m_controller)) {
            QStringList packages;
            for (const AppInfo &app : m_controller.apps()) {
                if (app.isBlocked)
                    packages.append(app.packageName);
            }
            guarded(m_controller.startSession(VorezActivityType::deepWork, packages, 25, VorezMode::normal),
                QStringLiteral("[Shell] quick start: "));
        }
    } else if (const std::optional<ShellTarget> target = shellTargetForDeepLink(*route)) {
        // A target without a sub-view leaves the one last chosen.
        if (target->vorezSubTab)
            m_vorezSubTab.setValue(*target->vorezSubTab);
        // A plain change of the tab: a link does not reopen the notes store.
        showTab(target->tab);
    } else if (*route == u"onboarding") {
        Navigator::of(this)->pushRoute(RouteKind::page, AppScreens::onboarding());
    } else if (*route == u"auth") {
        Navigator::of(this)->pushRoute(RouteKind::page, AppScreens::auth(AppScreens::AuthForm::signIn, {}));
    }
    // Reached for unknown routes too, so they are dropped instead of being tried again at the next
    // event.
    m_controller.clearDeepLinkRoute();
}

// Expects a navigator above the shell; its caller has already checked isShown.
void MainShell::openGatePuzzle(const QString &package)
{
    // Held in a local so that the iterator found below stays valid while the name and limit are
    // read.
    const QList<GatedApp> gated = m_controller.gatedApps();
    const auto app = std::find_if(
        gated.begin(), gated.end(), [&package](const GatedApp &entry) { return entry.packageName == package; });
    const QString name = app == gated.end() ? QStringLiteral("the app") : app->appName;
    // A package that is not in the list counts as having no limit, so its label reads "Open the
    // app for 10 min"; a listed app with a daily limit gets just "Open" and its name.
    const bool limitless = app == gated.end() || !app->dailyMinutesLimit;
    const QString label = QStringLiteral("Open ") + name + (limitless ? QStringLiteral(" for 10 min") : QString());
    const QPointer<MainShell> self(this);
    MicroChallengeScreen::open(*Navigator::of(this),
        {.requiredCorrect = 3,
            .label = label,
            .source = QStringLiteral("open_pause"),
            .onSolved =
                [self, controller = &m_controller, package, name](const CognitiveGameResult &) {
                    // Solving the puzzle only starts the unlock request; its answer arrives later,
                    // and unlockAfterPuzzle deals with a refusal.
                    guarded(
                        unlockAfterPuzzle(self, controller, package, name), QStringLiteral("[Shell] gate unlock: "));
                },
            .record = recordMicroChallengeResult(m_controller)});
}

void MainShell::onScheduleStarted()
{
    const std::optional<VorezController::ScheduleStart> started = m_controller.scheduleStarted().value();
    if (!started || !isShown())
        return;
    // Cleared before the foreground check, so a start that happens while the program is in front
    // is dropped and not announced later.
    m_controller.scheduleStarted().setValue(std::nullopt);
    // Only a program in the background tells of it.
    if (AppLifecycle::instance().state() == AppLifecycleState::resumed)
        return;
    const auto &[end, schedule] = *started;
    // The end is turned into local time before formatting, so the notice shows the user's own
    // clock.
    const ScheduleStartedNotice notice = scheduleStartedNotice(
        schedule, scheduleProgramNames(m_controller, schedule), ClockFormat::text(end.toLocalTime().time()));
    guarded(DesktopWindow::instance().notify(notice.title, notice.body), QStringLiteral("[Shell] schedule notice: "));
}

void MainShell::onTrayCommand(TrayCommand command)
{
    if (!isShown())
        return;
    switch (command) {
    case TrayCommand::showMiniTimer:
        // The mini timer needs a running session; without one the command is ignored.
        if (sessionIsActive(m_controller))
            guarded(DesktopWindow::instance().setMini(true), QStringLiteral("[Shell] mini timer: "));
        break;
    case TrayCommand::parkThought:
        parkThought();
        break;
    }
}

// Shared by the tray and the shortcut. The thought goes to the session page's field only if a
// session runs and nothing lies above the shell, since that field would otherwise be absent or
// covered.
void MainShell::parkThought()
{
    if (!sessionIsActive(m_controller) || !isOnTop()) {
        // Without a session, or under another page, the quick note takes the thought.
        guarded(parkThoughtInQuickNote(this, m_controller), QStringLiteral("[Shell] park a thought: "));
        return;
    }
    showTab(home);
    // The running-session page takes the Home tab's place in this refresh; focus it once it is laid out.
    QTimer::singleShot(0, this, [this] {
        // Asked again because the splash may have replaced the shell before the timer fires.
        // m_sessionPage is set here, as both ways into this method exist in the desktop form only.
        if (isShown())
            m_sessionPage->focusParkField();
    });
}

bool MainShell::onDesktopKey(const QKeyEvent &press)
{
    const std::optional<ShellShortcut> shortcut = shellShortcutFor(press.key(), press.modifiers());
    // Nothing beneath a block or limit prompt may be used, and taking focus from it would stop its Escape.
    if (!shortcut || !isShown() || DesktopWindow::instance().miniMode() || !isOnTop()
        || DesktopBlockingChannel::instance().prompt())
        return false;
    switch (shortcut->action) {
    case ShellShortcut::Action::selectTab:
        selectTab(shortcut->tab);
        return true;
    case ShellShortcut::Action::parkThought:
        parkThought();
        return true;
    case ShellShortcut::Action::start:
        // Returning false leaves the press unused, so the key keeps its ordinary effect on other
        // tabs and during a session.
        if (m_tab != home || sessionIsActive(m_controller))
            return false;
        // Counting up gives each request a new value, for example 0 to 1 and then 1 to 2, so two
        // starts in a row are distinct changes and no reset is needed between them.
        m_startRequest.setValue(m_startRequest.value() + 1);
        return true;
    }
    return false;
}
