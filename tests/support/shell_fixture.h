#pragma once

#include "controller_fixture.h"
#include "fake_ui_host.h"
#include "screenshots.h"

#include <memory>
#include <QString>

class MainShell;
class Navigator;
class QWidget;

// The state object as the shell sees it: started with or without a stored user, the window
// client's host recording, and the website services without access to a system proxy.
class ShellFixture : public ControllerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A signed-in, onboarded user with the given stored theme, then the state object's start.
    void startSignedIn(bool dark = true, const QString &name = QStringLiteral("Ada"));
    void startSignedOut();
    // The shell as the root navigator's first page, in a window of desktop size.
    MainShell *showShell();
    // The shown shell's window at another size, laid out again.
    void resizeShell(int width, int height);

    std::unique_ptr<FakeUiHost> uiHost;
    std::unique_ptr<Navigator> navigator;
};
