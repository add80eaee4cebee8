#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class SettingsTile;
class ToggleSwitch;

// The desktop's protection rows: start at sign-in (a fixed notice for a store install), running
// in the tray, and the blocked websites. The switch moves only once the host has answered.
class DesktopProtectionTiles final : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopProtectionTiles(QWidget *parent = nullptr);

    SettingsTile *startTile() const { return m_start; }
    ToggleSwitch *startSwitch() const { return m_switch; }

private:
    QCoro::Task<void> readStartState();
    QCoro::Task<void> toggle(bool value);
    void showStartState();

    SettingsTile *m_start;
    ToggleSwitch *m_switch;
    std::optional<bool> m_launchAtStartup; // none until the host has answered
    bool m_storeInstall = false;
};
