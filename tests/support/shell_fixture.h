#pragma once

#include "controller_fixture.h"
#include "fake_ui_host.h"

#include <memory>
#include <QString>

class MainShell;
class Navigator;
class QWidget;

// The state object as the shell sees it: started with or without a stored user, the window
// client's host recording, and the website services without access to a system proxy.
class ShellFixture : public ControllerFixture
{
public:
    // Saves the widget's picture as out/screenshots/<name>.png for a person to look at.
    static void saveScreenshot(QWidget &widget, const QString &name);

protected:
    void SetUp() override;
    void TearDown() override;

    // A signed-in, onboarded user with the given stored theme, then the state object's start.
    void startSignedIn(bool dark = true, const QString &name = QStringLiteral("Ada"));
    void startSignedOut();
    // The shell as the root navigator's first page, in a window of desktop size.
    MainShell *showShell();

    std::unique_ptr<FakeUiHost> uiHost;
    std::unique_ptr<Navigator> navigator;
};
