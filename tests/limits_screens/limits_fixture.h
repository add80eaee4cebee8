#pragma once

#include "await.h"
#include "controller_fixture.h"
#include "navigation/navigator.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QLocale>
#include <QWidget>

inline AppInfo limitsProgram(const QString &name, const QString &package, const QString &category = QString())
{
    return {.id = package, .name = name, .packageName = package, .category = category};
}

// The state object over the given programs, and a shown window with a navigator whose first page
// is empty, for the limit and session views.
class LimitsFixture : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ExtensionBridge::resetForTests();
        WebsiteBlocker::resetForTests(nullptr);
        makeUnreachable();
    }
    void TearDown() override
    {
        window.reset();
        settle();
        ControllerFixture::TearDown();
        WebsiteBlocker::resetForTests(nullptr);
        ExtensionBridge::resetForTests();
        AppColors::setDark(true);
    }

    // beforeInit stores what the state object reads at its start.
    void open(const QList<AppInfo> &apps, const std::function<void(StorageService &)> &beforeInit = {})
    {
        StorageService &storage = StorageService::instance();
        awaitOrFail(storage.init());
        awaitOrFail(storage.saveApps(apps));
        if (beforeInit)
            beforeInit(storage);
        awaitOrFail(controller().init());
        drain();
        window = std::make_unique<QWidget>();
        window->resize(1000, 900);
        navigator = new Navigator(window.get());
        navigator->resize(window->size());
        navigator->setHome(new QWidget);
        window->show();
        settle();
    }

    template <typename T> T *find(const QString &key) const { return window->findChild<T *>(key); }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs until the state object has taken the change a click started.
    void waitForChange()
    {
        drain();
        settle();
    }

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};
