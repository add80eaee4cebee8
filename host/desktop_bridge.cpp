/*
 * Joins the platform's native services to the main window, the tray icon and the window's own quit
 * menu. User actions come in through callbacks set in the constructor, change the flags kept here
 * and, where the application must know, go out through callbacks that may be empty. The tray menu
 * and the quit menu are refreshed together from the same flags. The tray icon waits for the
 * window's first frame, and a held proxy setting goes back on whichever way out comes first.
 */
#include "desktop_bridge.h"

#include "host_geometry.h"
#include "host_text.h"
#include "host_tray.h"
#include "main_window.h"
#include "window_quit_menu.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

DesktopBridge::DesktopBridge(Platform &platform, MainWindow &window)
    : m_platform(platform)
    , m_window(window)
    , m_tray(std::make_unique<HostTray>())
    , m_quitMenu(std::make_unique<WindowQuitMenu>(window))
{
    m_tray->onAction = [this](TrayAction action) { onTrayAction(action); };
    m_quitMenu->onQuit = [this] { onTrayAction(TrayAction::quit); };
    m_tray->onActivated = [this] { showHostWindow(); };
    m_window.onCloseRequested = [this] { return onCloseRequested(); };
    QCoreApplication::instance()->installEventFilter(this);
    m_platform.watchForeground([this](Platform::WindowId window) {
        if (onForeground)
            onForeground(m_platform.identifyWindow(window));
    });
}

DesktopBridge::~DesktopBridge()
{
    // The platform and the window are only referenced and may live on, so the callbacks that
    // capture this are taken out here. Qt drops the event filter by itself.
    giveProxyBack();
    m_platform.watchForeground({});
    m_tray->remove();
    m_window.onCloseRequested = nullptr;
}

Platform::WindowId DesktopBridge::windowId() const
{
    return static_cast<Platform::WindowId>(m_window.winId());
}

bool DesktopBridge::isForeign(Platform::WindowId window)
{
    return window != 0 && window != windowId() && !m_platform.isOwnWindow(window) && m_platform.isLiveWindow(window);
}

std::optional<WindowIdentity> DesktopBridge::foreground()
{
    const Platform::WindowId window = m_platform.foregroundWindow();
    if (window == 0 || window == windowId() || m_platform.isOwnWindow(window))
        return std::nullopt;
    return m_platform.identifyWindow(window);
}

bool DesktopBridge::blockWindow(Platform::WindowId window)
{
    const bool minimized = isForeign(window) && m_platform.minimizeWindow(window);
    // The host window comes forward even when nothing was minimized; the result speaks only of the
    // minimizing.
    showHostWindow();
    return minimized;
}

bool DesktopBridge::restoreWindow(Platform::WindowId window)
{
    return isForeign(window) && m_platform.restoreWindow(window);
}

void DesktopBridge::showHostWindow()
{
    leaveMiniMode(true);
    if (m_window.isMinimized())
        m_window.showNormal();
    else
        m_window.show();
    m_window.raise();
    m_window.activateWindow();
    m_platform.activateWindow(windowId());
}

void DesktopBridge::setQuitAllowed(bool allowed)
{
    m_quitAllowed = allowed;
    refreshTrayMenu();
}

void DesktopBridge::setTrayTooltip(const QString &text)
{
    m_trayTooltip = hostText::truncated(text, maxTrayText);
    m_tray->setToolTip(m_trayTooltip);
}

void DesktopBridge::setTrayStatus(const QString &status, std::optional<bool> sessionRunning)
{
    m_trayStatus = hostText::truncated(status, maxTrayText);
    if (sessionRunning)
        m_sessionRunning = *sessionRunning;
    refreshTrayMenu();
}

void DesktopBridge::notify(const QString &title, const QString &body)
{
    m_tray->showMessage(hostText::truncated(title, 63), hostText::truncated(body, 255));
}

void DesktopBridge::refreshTrayMenu()
{
    m_tray->setMenuState(m_trayStatus, m_sessionRunning, m_miniMode, m_quitAllowed);
    m_quitMenu->update(m_noTrayHost, m_miniMode, TrayMenuModel::quitItem(m_quitAllowed));
}

void DesktopBridge::showTray()
{
    m_tray->appear();
    checkTrayHost();
}

void DesktopBridge::checkTrayHost()
{
    // Set before the comparison, so that an unchanged answer also lets later window activations
    // ask again.
    m_trayHostAsked = true;
    const bool noTrayHost = !HostTray::isAvailable();
    if (noTrayHost == m_noTrayHost)
        return;
    m_noTrayHost = noTrayHost;
    refreshTrayMenu();
}

bool DesktopBridge::windowOffersQuit() const
{
    return m_quitMenu->isOffered();
}

bool DesktopBridge::enterMiniMode(double width, double height)
{
    int anchorRight = 0;
    int anchorBottom = 0;
    if (m_miniMode) {
        // Wherever the user has dragged it.
        const QRect frame = m_window.geometry();
        // QRect::right() would be one pixel short. With x 1600 and width 300 the edge is 1900,
        // where right() gives 1899, and the window would creep left at each resize.
        anchorRight = frame.x() + frame.width();
        anchorBottom = frame.y() + frame.height();
    } else {
        // Both are read before showNormal and the mini size replace them. A second call in mini
        // mode takes the other branch, so the main window's saved geometry is not overwritten with
        // the mini one.
        m_savedMaximized = m_window.isMaximized();
        m_savedGeometry = m_window.saveGeometry();
        m_miniMode = true;
        if (m_window.isMinimized() || m_window.isMaximized())
            m_window.showNormal();
        // Must come before setGeometry, which would otherwise hold the window at the main window's
        // minimum size.
        m_window.setMinimumSize(1, 1);
        m_platform.setMiniModeHints(windowId(), true);
        const QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
        const int margin = hostGeometry::miniModeMargin(1.0);
        // A 1920 by 1040 area at the origin with margin 16 gives the anchor 1904, 1024; a 300 by
        // 120 mini window then starts at 1604, 904.
        anchorRight = area.x() + area.width() - margin;
        anchorBottom = area.y() + area.height() - margin;
    }
    // Qt's pixels are logical already: the scale is 1.
    const ScreenRect rect = hostGeometry::miniModeRect(anchorRight, anchorBottom, width, height, 1.0);
    m_window.setGeometry(rect.x, rect.y, rect.width, rect.height);
    if (!m_window.isVisible())
        m_window.show();
    refreshTrayMenu();
    return true;
}

void DesktopBridge::startDrag()
{
    if (QWindow *handle = m_window.windowHandle())
        handle->startSystemMove();
}

void DesktopBridge::leaveMiniMode(bool notify)
{
    if (!m_miniMode)
        return;
    // Cleared first, so a nested call, such as one from the onMiniMode handler, returns at the
    // check above.
    m_miniMode = false;
    m_platform.setMiniModeHints(windowId(), false);
    m_window.setMinimumSize(MainWindow::minimumWidth, MainWindow::minimumHeight);
    m_window.restoreGeometry(m_savedGeometry);
    if (m_savedMaximized)
        m_window.showMaximized();
    else
        m_window.showNormal();
    refreshTrayMenu();
    if (notify && onMiniMode)
        onMiniMode(false);
}

bool DesktopBridge::setProxy(const ProxySettings &settings, std::optional<ProxySettings> restoreOnExit)
{
    // A failed write leaves the copy held from before in place, still to be given back.
    if (!m_platform.applyProxySettings(settings))
        return false;
    m_restoreOnExit = std::move(restoreOnExit);
    return true;
}

// quit, the session's end, the application's Quit event and the destructor all come here. The
// exchange empties the held copy before the write, so later calls find nothing to do.
void DesktopBridge::giveProxyBack()
{
    // Given back at most once, whatever the apply says.
    if (const std::optional<ProxySettings> held = std::exchange(m_restoreOnExit, std::nullopt))
        m_platform.applyProxySettings(*held);
}

void DesktopBridge::quit()
{
    // Must be set before close(), or onCloseRequested would put the window away and refuse the
    // close.
    m_quitting = true;
    giveProxyBack();
    m_tray->remove();
    m_window.close();
    Q_EMIT quitRequested();
}

void DesktopBridge::onSessionEnding()
{
    giveProxyBack();
}

void DesktopBridge::showTrayAfterFirstFrame()
{
    const QWindow *handle = m_window.windowHandle();
    // A hidden window gets no expose event and an exposed one may already have had its own, so
    // waiting could keep the icon away for good.
    if (!m_window.isVisible() || !handle || handle->isExposed()) {
        showTray();
        return;
    }
    m_trayWaitsForFrame = true;
}

bool DesktopBridge::trayShown() const
{
    return m_tray->isShown();
}

// Installed on the application, the filter sees the events of other objects too, so each case
// checks the receiver: an expose goes to the QWindow, an activation to the widget. Events are only
// watched and pass on.
bool DesktopBridge::eventFilter(QObject *watched, QEvent *event)
{
    if (m_trayWaitsForFrame && event->type() == QEvent::Expose && watched == m_window.windowHandle()
        && m_window.windowHandle()->isExposed()) {
        m_trayWaitsForFrame = false;
        // Queued: the expose draws the frame once the filters let it through.
        QMetaObject::invokeMethod(
            this, [this] { showTray(); }, Qt::QueuedConnection);
    }
    // A tray host may start after the program, as at sign-in: asked again when the window comes
    // forward, once the first answer is in.
    if (event->type() == QEvent::WindowActivate && watched == &m_window && m_trayHostAsked && !m_quitting)
        checkTrayHost();
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        m_quitting = true;
        giveProxyBack();
    }
    return QObject::eventFilter(watched, event);
}

// True lets the close through. Otherwise the window is only put away, and the tray host is asked
// for anew to choose between minimizing and hiding.
bool DesktopBridge::onCloseRequested()
{
    if (m_quitting)
        return true;
    // Without a tray host a hidden window could only come back through a second start.
    checkTrayHost();
    if (m_noTrayHost)
        m_window.showMinimized();
    else
        m_window.hide();
    return false;
}

void DesktopBridge::onTrayAction(TrayAction action)
{
    switch (action) {
    case TrayAction::openWindow:
        showHostWindow();
        break;
    case TrayAction::showMiniTimer:
        if (onTrayCommand)
            onTrayCommand(QStringLiteral("mini"));
        break;
    case TrayAction::parkThought:
        showHostWindow();
        if (onTrayCommand)
            onTrayCommand(QStringLiteral("park"));
        break;
    case TrayAction::quit:
        // quit() ignores the flag, so it is tested here, for the tray item and the window's quit
        // menu alike.
        if (m_quitAllowed)
            quit();
        break;
    case TrayAction::none:
        break;
    }
}
