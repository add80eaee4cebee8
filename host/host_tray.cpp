/*
 * Wraps the system tray icon and its menu, and turns their signals into the onAction and
 * onActivated callbacks. Icon and menu exist from construction, so texts and items can be set
 * before appear first shows them. Each new menu state rebuilds the whole menu from TrayMenuModel.
 */
#include "host_tray.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

HostTray::HostTray()
    : m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_icon->setToolTip(QStringLiteral("Stellwick"));
    // The icon does not take ownership of the menu, so m_menu keeps it.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) && onActivated)
            onActivated();
    });
    connect(m_icon.get(), &QSystemTrayIcon::messageClicked, this, [this] {
        if (onActivated)
            onActivated();
    });
    // These values must match DesktopBridge's starting flags, as the bridge refreshes the menu
    // only after a later change.
    setMenuState({}, false, false, true);
}

HostTray::~HostTray() = default;

void HostTray::appear()
{
    if (m_appeared)
        return;
    m_appeared = true;
    m_icon->setIcon(QApplication::windowIcon().isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
                                                        : QApplication::windowIcon());
    m_icon->show();
}

bool HostTray::isShown() const
{
    return m_icon->isVisible();
}

bool HostTray::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void HostTray::setToolTip(const QString &text)
{
    m_icon->setToolTip(text);
    if (m_appeared && !m_icon->isVisible())
        m_icon->show();
}

void HostTray::setMenuState(const QString &status, bool sessionRunning, bool miniMode, bool quitAllowed)
{
    rebuildMenu(TrayMenuModel::build(status, sessionRunning, miniMode, quitAllowed));
}

void HostTray::rebuildMenu(const std::vector<TrayMenuItem> &items)
{
    // Deletes the old actions and, with them, their connections.
    m_menu->clear();
    for (const TrayMenuItem &item : items) {
        if (item.isSeparator()) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(item.text);
        action->setObjectName(QStringLiteral("tray_") + QString::number(item.id));
        action->setEnabled(item.enabled);
        // Copied for the lambda, because the item list is gone by the time the user clicks.
        const TrayAction chosen = item.action;
        connect(action, &QAction::triggered, this, [this, chosen] {
            if (onAction)
                onAction(chosen);
        });
    }
}

void HostTray::showMessage(const QString &title, const QString &body)
{
    appear();
    if (!m_icon->isVisible())
        m_icon->show();
    m_icon->showMessage(title, body, QSystemTrayIcon::Information);
}

void HostTray::remove()
{
    // With this set, appear() returns at once, so a showTray still queued at quit does not bring
    // the icon back.
    m_appeared = true;
    m_icon->hide();
}
