#pragma once

#include "fake_state_object.h"
#include "navigation/navigator.h"
#include "test_backend.h"
#include "test_environment.h"

#include <memory>
#include <QLineEdit>
#include <QWidget>

class AuthPrimaryButton;
class AuthBanner;

// The account screens in a navigator, with the real account service and the stand-in back end
// on loopback; a fake state object adopts the sign-ins.
class AuthFixture : public TestEnvironment
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Widgets of the page on top, by object name.
    template <typename T = QWidget> T *onTop(const QString &name) const
    {
        Route *top = navigator->topRoute();
        T *found = top ? top->content()->findChild<T *>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString topName() const;
    // Types into the field as a user would (each character an edit).
    void typeInto(const QString &fieldName, const QString &text) const;
    void press(const QString &buttonName) const;
    QString bannerText(const QString &name) const;
    // Runs the event loop until the page on top has that object name.
    bool waitForTop(const QString &name) const;
    bool waitForBanner(const QString &name, const QString &text) const;
    // Lets queued replies and layer changes land.
    static void settle();
    int requestsTo(const QString &path) const;
    // Points the client at a loopback port where nothing listens.
    void makeUnreachable();
    // No log line holds the secret.
    void expectNotLogged(const QString &secret) const;

    std::unique_ptr<TestBackend> backend;
    FakeStateObject state;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};
