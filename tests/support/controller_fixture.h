#pragma once

#include "fake_desktop_host.h"
#include "test_backend.h"
#include "test_environment.h"

#include <memory>
#include <QString>

class VorezController;

// The state object over real services in the desktop form: a fresh data folder and manual clock,
// the desktop blocking engine answering a recording host, the test back end on loopback with the
// back-end client pointed at it, and a new controller for each test.
class ControllerFixture : public TestEnvironment
{
protected:
    void SetUp() override;
    void TearDown() override;

    static VorezController &controller();

    // A verified account at the back end whose token the client holds; gives the e-mail.
    QString signIn(const QString &email = QStringLiteral("ada@example.com"));
    // Rebuilds the services and the controller in the phone form (what UI_TEST selects).
    void usePhoneForm();
    // Points the client at a loopback port where nothing listens.
    void makeUnreachable();
    // Runs the event loop until no request to the back end is open and queued work has run.
    void drain();

    std::unique_ptr<FakeDesktopHost> host;
    std::unique_ptr<TestBackend> backend;
};
