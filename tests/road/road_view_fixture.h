#pragma once

#include "navigation/navigator.h"
#include "test_environment.h"
#include "ui/app_colors.h"

#include <memory>
#include <QCoreApplication>
#include <QWidget>

// A shown window holding a navigator with an empty home page, for the views of this area.
class RoadViewFixture : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(900, 760);
        navigator = new Navigator(window.get());
        navigator->resize(window->size());
        navigator->setHome(new QWidget);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppColors::setDark(true);
        TestEnvironment::TearDown();
    }

    // Lets deferred deletions of closed layers happen.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};
