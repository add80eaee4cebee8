#pragma once

#include "tray_menu_model.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu. The menu is rebuilt from the model whenever a flag changes.
class HostTray final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostTray)

public:
    // The icon is not shown yet: see appear().
    HostTray();
    ~HostTray() override;

    // Shows the icon, once. Finding the icon and registering it with the tray host take a good part
    // of a start, so the host calls this when the window's first frame is drawn.
    void appear();
    bool isShown() const;

    // Whether a tray host shows the icon; without one, closing the window must not hide it.
    static bool isAvailable();

    void setToolTip(const QString &text);
    void setMenuState(const QString &status, bool sessionRunning, bool miniMode, bool quitAllowed);
    // A desktop notification from the icon; clicking it calls onActivated.
    void showMessage(const QString &title, const QString &body);
    void remove();

    std::function<void(TrayAction)> onAction;
    // A click on the icon or on a notification.
    std::function<void()> onActivated;

private:
    void rebuildMenu(const std::vector<TrayMenuItem> &items);

    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_appeared = false; // or removed before it could
};
