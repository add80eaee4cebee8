#include "await.h"
#include "x11_windows.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QProcessEnvironment hostEnvironment(const QString &display, const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    return env;
}

TEST(HostStartTest, OpensWindowTitledStellwickAndQuitsOnTerm)
{
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
    QTemporaryDir home;
    QProcess host;
    host.setProcessEnvironment(hostEnvironment(server.display(), home));
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(APP_OUT_DIR "/stellwick_app"), {});
    ASSERT_TRUE(host.waitForStarted());

    const bool shown = waitUntil([&] {
        return x11WindowTitles(server.display()).contains(QStringLiteral("Stellwick"))
            || host.state() == QProcess::NotRunning;
    });
    EXPECT_TRUE(shown && host.state() == QProcess::Running) << "no window titled Stellwick";

    host.terminate();
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
}

} // namespace
