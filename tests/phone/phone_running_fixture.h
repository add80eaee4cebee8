#pragma once

#include "await.h"
#include "navigation/navigator.h"
#include "scripted_blocking_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"

#include <memory>
#include <QCoreApplication>
#include <QDateTime>
#include <QTest>

// The real shell in the phone form at phone size, with the platform's blocking service scripted
// (both permissions on unless a test says otherwise) and the clock at 16:00 on a Monday.
class PhoneRunningFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        usePhoneForm();
        controller(); // builds the client and its stand-in, whose answerer the script replaces
        phone = std::make_unique<ScriptedBlockingService>();
        phone->answer(QStringLiteral("isUsageAccessEnabled"), true);
        phone->answer(QStringLiteral("isOverlayEnabled"), true);
        clock->set(QDateTime(QDate(2025, 3, 3), QTime(16, 0)));
    }
    void TearDown() override
    {
        settle();
        ShellFixture::TearDown();
        phone.reset();
    }

    MainShell *showPhoneShell()
    {
        startSignedIn();
        MainShell *shell = showShell();
        navigator->resize(400, 860);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
        settle();
        return shell;
    }
    static void startSession(const QStringList &packages, int minutes, VorezMode mode = VorezMode::normal)
    {
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, packages, minutes, mode));
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Runs until the state object and the shell have taken what a tap or an event started.
    void waitForChange()
    {
        drain();
        settle();
    }
    template <typename T = QWidget> T *find(const QString &key = {}) const { return navigator->findChild<T *>(key); }
    QWidget *topContent() const { return navigator->topRoute()->content(); }

    std::unique_ptr<ScriptedBlockingService> phone;
};

// Two of the phone form's default apps.
inline const QString phoneInstagram = QStringLiteral("com.instagram.android");
inline const QString phoneYouTube = QStringLiteral("com.google.android.youtube");
inline const QString phoneTikTok = QStringLiteral("com.zhiliaoapp.musically");
