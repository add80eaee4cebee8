/*
 * Decides what the main window shows and builds it on demand: the splash while there is no user,
 * otherwise a sidebar or bottom bar with four stacked pages. Controller changes and tab selections
 * both end in refresh, which works out the visible layer, page and Home sub-page from the
 * controller and m_tab. The widget trees are made when first needed and then kept, so refresh can
 * run repeatedly. The constructor refreshes once before it starts listening for one-shot events.
 */
#include "screens/main_shell.h"

#include "desktop/desktop_sidebar.h"
#include "desktop/home/desktop_home_page.h"
#include "desktop/notes/desktop_notes_page.h"
#include "desktop/progress/desktop_stellwick_hub_page.h"
#include "desktop/schedule/desktop_schedule_page.h"
#include "desktop/session/desktop_session_page.h"
#include "desktop/shell_reads.h"
#include "navigation/app_screens.h"
#include "navigation/navigator.h"
#include "navigation/phone_nav_bar.h"
#include "platform/platform_caps.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/home/home_screen.h"
#include "screens/hub/stellwick_hub_screen.h"
#include "screens/notes/notes_filter_request.h"
#include "screens/notes/notes_home_screen.h"
#include "screens/schedule/schedule_tab_screen.h"
#include "screens/session/active_vorez_screen.h"
#include "screens/session_setup/select_apps_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/splash_screen.h"
#include "state/vorez_controller.h"
#include "widgets/desk/desk.h"
#include "widgets/profile_avatar_button/profile_avatar_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QWidget *place(const QString &key)
{
    auto *widget = new QWidget;
    widget->setObjectName(key);
    return widget;
}

// The Notes tab: the desktop Notes page or the phone notes home, with the shell's filter requests.
QWidget *notesPage(VorezController &controller, QObject *shell)
{
    QWidget *page = place(QStringLiteral("shell_page_notes"));
    auto *filterRequest = new NotesFilterRequest(shell);
    // The request belongs to the shell, not the page; the session summary later looks it up by
    // this name, so the two strings must stay equal.
    filterRequest->setObjectName(QStringLiteral("shell_notes_filter"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (PlatformCaps::isDesktop())
        layout->addWidget(new DesktopNotesPage(controller.notes(), *filterRequest));
    else
        layout->addWidget(new NotesHomeScreen(controller.notes(), *filterRequest));
    return page;
}

// Pushes a sign-in screen whose completion closes it again.
void pushAuth(QWidget *from, AppScreens::AuthForm form)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        return;
    // The callback must exist before the screen and the route exists only after the push, so the
    // callback reads the route through this shared holder, which is filled in last.
    auto route = std::make_shared<QPointer<Route>>();
    QWidget *screen = AppScreens::auth(form, [navigator = QPointer<Navigator>(navigator), route] {
        // Completion may arrive after the navigator or the route is gone; the weak pointers then
        // turn it into a no-op.
        if (navigator && *route)
            navigator->removeRoute(*route);
    });
    *route = navigator->pushRoute(RouteKind::page, screen);
}

} // namespace

MainShell::MainShell(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_screens(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("main_shell"));
    connect(&m_controller, &ChangeNotifier::changed, this, &MainShell::refresh);
    refresh();
    watchEvents();
}

// Runs once, from refresh, and fills the members that refresh then uses. The page widgets are made
// without a parent and get one when a stack or layout takes them.
QWidget *MainShell::buildShell()
{
    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("shell_pages"));
    // Order matters in this stack: the Home page is added first and gets index 0, the
    // running-session page second and gets index 1, and refresh picks between them by number.
    m_homeTab = new QStackedWidget;
    m_homeTab->setObjectName(QStringLiteral("shell_page_home"));
    if (PlatformCaps::isDesktop())
        m_homeTab->addWidget(new DesktopHomePage(
            m_controller, m_startRequest, [this] { selectTab(schedule); }, [this] { goToVorez(0); },
            [this] { goToVorez(1); }));
    else
        m_homeTab->addWidget(new HomeScreen(m_controller,
            {[this] { selectTab(schedule); }, [this] { goToVorez(0); }, [this] { goToVorez(1); },
                [this] {
                    if (Navigator *navigator = Navigator::of(this))
                        navigator->pushRoute(RouteKind::page, new SelectAppsScreen(m_controller));
                }}));
    // The running-session page: the desktop's, or the phone's ring screen.
    if (PlatformCaps::isDesktop()) {
        // Set in the desktop form only; in the phone form m_sessionPage stays null.
        m_sessionPage = new DesktopSessionPage(m_controller);
        m_homeTab->addWidget(m_sessionPage);
    } else {
        m_homeTab->addWidget(new ActiveVorezScreen(m_controller, [this] { goToVorez(0); }));
    }
    QWidget *vorezPage = place(QStringLiteral("shell_page_vorez"));
    auto *vorezLayout = new QVBoxLayout(vorezPage);
    vorezLayout->setContentsMargins(0, 0, 0, 0);
    if (PlatformCaps::isDesktop()) {
        vorezLayout->addWidget(new DesktopStellwickHubPage(m_controller, m_vorezSubTab));
    } else {
        auto *hub = new StellwickHubScreen(m_controller, m_vorezSubTab);
        m_brainHub = hub->brainTraining();
        vorezLayout->addWidget(hub);
    }
    // The array follows the Tab enum, since page() and the stack index both use the tab number:
    // notes is 3, so it comes fourth.
    m_pages = {m_homeTab, place(QStringLiteral("shell_page_schedule")), vorezPage, notesPage(m_controller, this)};
    for (QWidget *page : m_pages)
        m_stack->addWidget(page);
    auto *scheduleLayout = new QVBoxLayout(m_pages.at(schedule));
    scheduleLayout->setContentsMargins(0, 0, 0, 0);
    // The cast gives the conditional a common type; pointers to two sibling page classes would not
    // combine.
    scheduleLayout->addWidget(PlatformCaps::isDesktop() ? static_cast<QWidget *>(new DesktopSchedulePage(m_controller))
                                                        : new ScheduleTabScreen(m_controller));

    auto *shell = new QWidget;
    // Both bars go through selectTab, so choosing Notes there also opens its store.
    const auto select = [this](int tab) { selectTab(tab); };
    if (PlatformCaps::isDesktop()) {
        auto *row = new QHBoxLayout(shell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_sidebar = new DesktopSidebar(select);
        // Handed over as a factory, so no settings screen is built at this point.
        m_sidebar->setSettingsPage([this] { return new SettingsScreen(m_controller); });
        m_sidebar->setAvatar(new ProfileAvatarButton(m_controller, 36));
        row->addWidget(m_sidebar);
        row->addWidget(m_stack, 1);
    } else {
        auto *column = new QVBoxLayout(shell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_phoneBar = new PhoneNavBar(select);
        column->addWidget(m_stack, 1);
        column->addWidget(m_phoneBar);
    }
    return shell;
}

// The splash is made on the first call and reused. A shell built earlier stays in m_screens behind
// it and keeps its state.
void MainShell::showSplash()
{
    if (!m_splash) {
        m_splash = new SplashScreen([this] { pushAuth(this, AppScreens::AuthForm::signUp); },
            [this] { pushAuth(this, AppScreens::AuthForm::signIn); });
        m_screens->addWidget(m_splash);
    }
    m_screens->setCurrentWidget(m_splash);
}

void MainShell::refresh()
{
    // Comes before the user check so that the tray status is also updated while the splash is
    // shown.
    if (PlatformCaps::isDesktop())
        syncDesktopWindow();
    // Returning here also keeps the lines below from using m_stack and m_homeTab before buildShell
    // has set them.
    if (!ShellReads::hasUser(m_controller)) {
        showSplash();
        return;
    }
    if (!m_shell) {
        m_shell = buildShell();
        m_screens->addWidget(m_shell);
    }
    m_screens->setCurrentWidget(m_shell);
    m_stack->setCurrentIndex(m_tab);
    m_homeTab->setCurrentIndex(ShellReads::sessionRemainingMs(m_controller) ? 1 : 0);
    // The phone's hub does not follow the controller itself; only its shown page is kept current.
    if (m_tab == vorez && m_brainHub)
        m_brainHub->refresh();
    // One of the two bars exists, never both, so a null sidebar means the phone bar is there.
    if (m_sidebar)
        m_sidebar->setValues(ShellReads::sidebarValues(m_controller, m_tab));
    else
        m_phoneBar->setSelectedIndex(m_tab);
}

// Numbers outside the enum, such as -1 or 4, are dropped before they reach m_tab, which indexes
// the stack.
void MainShell::selectTab(int tab)
{
    if (tab < home || tab > notes)
        return;
    showTab(tab);
    if (tab == notes)
        m_controller.ensureNotesOpen();
}

// Does no range check, so callers pass a valid tab. Without a user the number is still stored and
// takes effect at the refresh that finds one.
void MainShell::showTab(int tab)
{
    m_tab = tab;
    refresh();
}

// Null until the shell is first built; afterwards it gives the stack's page even while the splash
// covers it.
QWidget *MainShell::currentPage() const
{
    return m_stack ? m_stack->currentWidget() : nullptr;
}

void MainShell::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}
