#pragma once

#include "navigation/navigator.h"
#include "scripted_blocking_service.h"
#include "shell_fixture.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QString>

class MainShell;
class StorageService;
struct AppInfo;

// The real shell in the phone form over the real state object, at a phone's size, with the
// platform's blocking service scripted (both permissions on) and the manual clock.
class PhoneSetupFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in (after the optional steps on the store) and shows the shell at 400 × 860.
    MainShell *showPhoneShell(const std::function<void(StorageService &)> &beforeInit = {});
    // Runs queued work, the back end's answers and deferred deletions.
    void settle();

    template <typename T = QWidget> T *find(const QString &key) const { return navigator->findChild<T *>(key); }
    // The widget with the key on the top route.
    template <typename T = QWidget> T *onTop(const QString &key) const;
    void press(const QString &key);
    QWidget *topContent() const;
    static void block(const QStringList &packages);

    std::unique_ptr<ScriptedBlockingService> phone;
};
