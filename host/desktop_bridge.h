#pragma once

#include "platform/platform.h"
#include "tray_menu_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>

class HostTray;
class MainWindow;
class WindowQuitMenu;

// The host's one native-service object: the window in front and blocking of other windows,
// the tray and its flags, mini mode, launch at sign-in and the proxy setting to give back on
// exit. The channels read their arguments and call these operations; the calls back into the
// application go out through the three callbacks.
class DesktopBridge final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopBridge)

public:
    static constexpr qsizetype maxTrayText = 120;

    DesktopBridge(Platform &platform, MainWindow &window);
    // Gives back a held proxy setting and removes the foreground watch and the tray icon.
    ~DesktopBridge() override;

    Platform &platform() const { return m_platform; }
    Platform::WindowId windowId() const;

    // The window in front, none when there is none or it is one of ours.
    std::optional<WindowIdentity> foreground();
    bool blockWindow(Platform::WindowId window);
    bool restoreWindow(Platform::WindowId window);
    // Leaves mini mode (telling the application), shows the window and brings it forward.
    void showHostWindow();

    // The tray icon appears once the window's first frame is drawn, or at once when the window is
    // not shown: finding the icon and registering it took a good part of the time to that frame.
    void showTrayAfterFirstFrame();
    bool trayShown() const;
    // Whether the window offers the tray menu's quit item, as it does where no tray shows it.
    bool windowOffersQuit() const;

    void setQuitAllowed(bool allowed);
    bool quitAllowed() const { return m_quitAllowed; }
    void setTrayTooltip(const QString &text);
    QString trayTooltip() const { return m_trayTooltip; }
    // A session flag that is not given keeps its value.
    void setTrayStatus(const QString &status, std::optional<bool> sessionRunning);
    void notify(const QString &title, const QString &body);

    bool enterMiniMode(double width, double height);
    // Lets the user move the frameless mini window with the pointer.
    void startDrag();
    void leaveMiniMode(bool notify);
    bool miniMode() const { return m_miniMode; }

    // A successful write keeps restoreOnExit as the copy to give back (none drops it).
    bool setProxy(const ProxySettings &settings, std::optional<ProxySettings> restoreOnExit);
    const std::optional<ProxySettings> &restoreOnExit() const { return m_restoreOnExit; }

    // Ends the host whatever the quit flag says: gives the proxy back, removes the tray icon
    // and closes the window, which ends the loop.
    void quit();
    bool quitting() const { return m_quitting; }
    void onSessionEnding();
    void onTrayAction(TrayAction action);

    // The window is closed; the event loop should end.
    Q_SIGNAL void quitRequested();

    std::function<void(const WindowIdentity &)> onForeground;
    std::function<void(bool enabled)> onMiniMode;
    std::function<void(const QString &command)> onTrayCommand;

private:
    // An application quit closes every window first: the window must not refuse that close. The
    // window's first expose tells that its first frame is drawn.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool isForeign(Platform::WindowId window);
    bool onCloseRequested();
    void giveProxyBack();
    void refreshTrayMenu();
    // Shows the tray icon and asks whether a tray shows it; both wait for the first frame.
    void showTray();
    void checkTrayHost();

    Platform &m_platform;
    MainWindow &m_window;
    std::unique_ptr<HostTray> m_tray;
    std::unique_ptr<WindowQuitMenu> m_quitMenu;
    bool m_trayHostAsked = false; // first when the icon appears
    bool m_noTrayHost = false;
    bool m_quitAllowed = true;
    bool m_quitting = false;
    bool m_trayWaitsForFrame = false;
    QString m_trayTooltip = QStringLiteral("Stellwick");
    QString m_trayStatus;
    bool m_sessionRunning = false;
    bool m_miniMode = false;
    QByteArray m_savedGeometry;
    bool m_savedMaximized = false;
    std::optional<ProxySettings> m_restoreOnExit;
};
