#pragma once

#include "channels/plugin_registrar.h"
#include "shell_fixture.h"

#include <memory>
#include <QList>
#include <QUrl>

class SettingsScreen;

// The shell as the root view shows it, with the root navigator known to code without a view,
// account removals announced as the root view does, and a browser that records what it is given.
class SettingsFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    MainShell *showRootShell();
    // The settings screen on top of the navigator, or null.
    SettingsScreen *topSettings() const;
    // Presses the sidebar's gear and gives the screen it opened.
    SettingsScreen *openSettingsFromGear();
    // Runs queued work and the back end's answers until nothing is left.
    void settleAll();

    QList<QUrl> opened;
    bool browserAnswers = true;

private:
    std::unique_ptr<PluginRegistrar> m_registrar;
};
