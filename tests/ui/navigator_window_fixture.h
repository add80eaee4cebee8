#pragma once

#include "navigation/navigator.h"
#include "navigation/route.h"
#include "test_environment.h"

#include <memory>
#include <QCoreApplication>
#include <QWidget>

// A shown window filled by a navigator over an empty home, for views that open as routes. The
// window goes with its deferred deletions, so nothing of one test is left for the next.
class NavigatorWindowTest : public TestEnvironment
{
protected:
    explicit NavigatorWindowTest(QSize windowSize = {800, 700})
        : m_windowSize(windowSize)
    { }

    void SetUp() override
    {
        TestEnvironment::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(m_windowSize);
        navigator = new Navigator(window.get());
        navigator->resize(window->size());
        home = new QWidget;
        navigator->setHome(home);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnvironment::TearDown();
    }

    template <typename T> T *top() const { return qobject_cast<T *>(navigator->topRoute()->content()); }

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    QWidget *home = nullptr;

private:
    QSize m_windowSize;
};
