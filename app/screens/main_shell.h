#pragma once

#include "desktop/tray_command.h"
#include "value_notifier.h"

#include <array>
#include <QPointer>
#include <QWidget>

class BlockedInterceptorScreen;
class BrainTrainingScreen;
class DesktopSessionPage;
class DesktopSidebar;
class PhoneNavBar;
class QKeyEvent;
class QStackedLayout;
class QStackedWidget;
class Route;
class VorezController;

// The signed-in shell: the desktop sidebar beside the selected page (in the phone form, a bottom
// bar below it). The four pages are made
// once and kept, so each keeps its state while another is shown; the Home tab shows the running
// session's page while a session is effectively active. Without a user it shows the welcome screen.
class MainShell final : public QWidget
{
    Q_OBJECT

public:
    enum Tab { home = 0, schedule = 1, vorez = 2, notes = 3 };

    explicit MainShell(VorezController &controller, QWidget *parent = nullptr);

    int tab() const { return m_tab; }
    // Shows the page; the Notes page also opens the notes store when it is closed or failed.
    void selectTab(int tab);

    // The page of a tab; the Home tab's holds the Home and the running-session pages.
    QWidget *page(int tab) const { return m_pages.at(tab); }
    QWidget *currentPage() const;
    // Null in the phone form.
    DesktopSidebar *sidebar() const { return m_sidebar; }
    // The sub-view the Vorez page shows: 0 games, 1 progress. Links set it; the page reads and
    // writes it.
    ValueNotifier<int> &vorezSubTab() { return m_vorezSubTab; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void showSplash();
    QWidget *buildShell();
    // Changes the tab and nothing else.
    void showTab(int tab);

    // Reactions to the state object's one-shot events (main_shell_events.cpp).
    void watchEvents();
    void onAppInterceptedEvent();
    void onSessionCompletedEvent();
    void onStreakMilestoneEvent();
    void onDeepLinkEvent();
    void openGatePuzzle(const QString &package);
    void onScheduleStarted();
    void onTrayCommand(TrayCommand command);
    void parkThought();
    // The desktop shortcuts; true when the press was used.
    bool onDesktopKey(const QKeyEvent &press);
    void syncDesktopWindow();
    void goToVorez(int subTab);
    bool isShown() const;
    // No dialog, sheet, menu or page is open above the shell.
    bool isOnTop() const;

    VorezController &m_controller;
    int m_tab = home;
    ValueNotifier<int> m_vorezSubTab;
    // Grows by one for each start the keyboard asks of the Home page.
    ValueNotifier<int> m_startRequest;
    QStackedLayout *m_screens = nullptr;
    QWidget *m_splash = nullptr;
    QWidget *m_shell = nullptr;
    DesktopSidebar *m_sidebar = nullptr;
    PhoneNavBar *m_phoneBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QStackedWidget *m_homeTab = nullptr;
    DesktopSessionPage *m_sessionPage = nullptr;
    BrainTrainingScreen *m_brainHub = nullptr;
    std::array<QWidget *, 4> m_pages{};
    // The one blocked-program screen the shell opened, while it is on the navigator.
    QPointer<Route> m_interceptRoute;
    QPointer<BlockedInterceptorScreen> m_interceptScreen;
};
