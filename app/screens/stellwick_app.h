#pragma once

#include <optional>
#include <QWidget>

class DesktopMiniHost;
class Navigator;
class VorezController;

// The root view: the theme the stored choice picks, the root navigator whose first page follows
// the application state (sign-in without a user, onboarding until it is completed, else the
// shell), and in the desktop form the mini-timer host around it with the prompt overlay above.
class StellwickApp final : public QWidget
{
    Q_OBJECT

public:
    explicit StellwickApp(VorezController &controller, QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }
    // Both are null in the phone form.
    DesktopMiniHost *miniTimerHost() const { return m_miniTimerHost; }
    QWidget *promptOverlay() const { return m_promptOverlay; }

private:
    enum class Home { signIn, onboarding, shell };

    void refresh();
    void applyTheme();

    VorezController &m_controller;
    Navigator *m_navigator;
    DesktopMiniHost *m_miniTimerHost = nullptr;
    QWidget *m_promptOverlay = nullptr;
    std::optional<Home> m_home;
    std::optional<bool> m_dark;
};
