#pragma once

#include <QString>
#include <vector>

enum class TrayAction { none, openWindow, showMiniTimer, parkThought, quit };

struct TrayMenuItem
{
    int id = 0; // 0 for a separator
    QString text;
    bool enabled = true;
    TrayAction action = TrayAction::none;

    bool isSeparator() const { return id == 0; }
};

// The tray menu as the current flags make it; built anew each time they change.
class TrayMenuModel final
{
public:
    static constexpr int statusId = 1005;
    static constexpr int openId = 1001;
    static constexpr int miniId = 1003;
    static constexpr int parkId = 1004;
    static constexpr int quitId = 1002;

    static std::vector<TrayMenuItem> build(const QString &status, bool sessionRunning, bool miniMode, bool quitAllowed);
    // The last item, which the window offers too where no tray shows the menu.
    static TrayMenuItem quitItem(bool quitAllowed);
};
