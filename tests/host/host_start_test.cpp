/*
 * Runs the built program as a real process on a private X server and judges it from outside, by
 * its windows, its process state and its exit code. Each test starts a server, gives the program a
 * temporary home, waits for a visible effect, acts on it and then ends the process. Waits poll,
 * because the program, the window manager and the tray all react in their own time.
 */
#include "await.h"
#include "x11_windows.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Points data, config and runtime folders into one temporary home, so runs do not share state. Two
// processes given the same display and home use the same socket and so count as first and second
// instance.
QProcessEnvironment hostEnvironment(const QString &display, const QTemporaryDir &home)
{
    // Starts from the inherited environment so that things such as PATH remain available to the
    // program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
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

    // An early exit also ends the wait, so a program that dies at once does not use up the whole
    // timeout. The check below therefore looks at the process state too.
    const bool shown = waitUntil([&] {
        return x11WindowTitles(server.display()).contains(QStringLiteral("Stellwick"))
            || host.state() == QProcess::NotRunning;
    });
    EXPECT_TRUE(shown && host.state() == QProcess::Running) << "no window titled Stellwick";

    // This sends SIGTERM. A program that did not handle it would be killed by the signal and
    // reported as CrashExit, so the two checks below show an orderly shutdown.
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
}

// Returns void because the ASSERT macros need it. A failed ASSERT here leaves only this helper,
// and the calling test carries on.
void stopHost(QProcess &host)
{
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitCode(), 0);
}

TEST(HostStartTest, SecondStartExitsAndBringsTheFirstForward)
{
    // The argument asks for a window manager as well, which the active-window check at the end
    // depends on.
    XvfbServer server(true);
    ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(hostEnvironment(server.display(), home));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started hidden: no window until the second start asks for it.
    first.start(QStringLiteral(APP_OUT_DIR "/stellwick_app"), {QStringLiteral("--minimized")});
    ASSERT_TRUE(first.waitForStarted());
    // The socket is the sign that the first process can take requests; starting the second one
    // sooner would be a race. Its name carries the display with the colon replaced: ":47" gives
    // "stellwick-_47.socket".
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(
                   home.path() + QStringLiteral("/stellwick-_") + server.display().mid(1) + QStringLiteral(".socket"))
            || first.state() == QProcess::NotRunning;
    }));
    // The window may exist unmapped; it must not be shown.
    EXPECT_NE(x11WindowState(server.display(), QStringLiteral("Stellwick")), u"normal");

    QProcess second;
    // It must be the same home and display as the first; with another home it would find no socket
    // and stay running as a first instance itself.
    second.setProcessEnvironment(hostEnvironment(server.display(), home));
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QStringLiteral(APP_OUT_DIR "/stellwick_app"), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(waitUntil([&] { return x11ActiveWindowTitle(server.display()) == QStringLiteral("Stellwick"); }))
        << "the first window is not active";
    // The second start must not replace the first process, only bring up its window.
    EXPECT_EQ(first.state(), QProcess::Running);
    stopHost(first);
}

// Closing hides the window to the tray when a tray host runs, and minimises it without one, so
// it can always come back; the process goes on either way.
TEST(HostStartTest, ClosingKeepsTheProgramRunning)
{
    // Each round has its own server and home, so the tray of the first round cannot influence the
    // second.
    for (const bool withTray : {true, false}) {
        XvfbServer server(true);
        ASSERT_TRUE(server.isRunning());
        QTemporaryDir home;
        // Declared outside the if so that the tray lives until the end of the round; a QProcess
        // kills its child when it is destroyed.
        QProcess tray;
        if (withTray) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), server.display());
            tray.setProcessEnvironment(env);
            tray.start(QStringLiteral("trayer"), {});
            ASSERT_TRUE(tray.waitForStarted());
        }
        QProcess host;
        host.setProcessEnvironment(hostEnvironment(server.display(), home));
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(QStringLiteral(APP_OUT_DIR "/stellwick_app"), {});
        ASSERT_TRUE(host.waitForStarted());
        const QString title = QStringLiteral("Stellwick");
        // The window must be shown before it is closed, otherwise "withdrawn" could simply mean
        // that it had not appeared yet.
        ASSERT_TRUE(waitUntil([&] { return x11WindowState(server.display(), title) == u"normal"; }));
        ASSERT_TRUE(x11CloseWindow(server.display(), title));
        // Withdrawn is a window taken off the screen altogether; iconic is one the window manager
        // holds minimised.
        const QString expected = withTray ? QStringLiteral("withdrawn") : QStringLiteral("iconic");
        EXPECT_TRUE(waitUntil([&] { return x11WindowState(server.display(), title) == expected; }))
            << "with tray " << withTray << ": " << x11WindowState(server.display(), title).toStdString();
        EXPECT_EQ(host.state(), QProcess::Running);
        stopHost(host);
        if (withTray) {
            // The tray is a client of this round's server, so it is ended and reaped before the
            // server goes away.
            tray.kill();
            tray.waitForFinished();
        }
    }
}

// Ctrl+Q, as a person types it, at the active Stellwick window.
void pressCtrlQ(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess tool;
    tool.setProcessEnvironment(env);
    // The commands are chained: the window found by the search is activated, --sync waits until it
    // really is active, and only then is the key sent. The anchored pattern keeps out windows
    // whose title merely contains the name.
    tool.start(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^Stellwick$"), QStringLiteral("windowactivate"), QStringLiteral("--sync"),
            QStringLiteral("key"), QStringLiteral("ctrl+q")});
    // The result is not checked; callers judge by what the host does.
    tool.waitForFinished(20000);
}

// Without a tray, closing only minimises the window: the window offers the quit item itself, and
// Ctrl+Q ends the program. With a tray the quit item stays in the tray's menu alone.
TEST(HostStartTest, CtrlQQuitsOnlyWhereNoTrayShowsTheMenu)
{
    for (const bool withTray : {true, false}) {
        SCOPED_TRACE(withTray ? "with a tray" : "without a tray");
        XvfbServer server(true);
        ASSERT_TRUE(server.isRunning());
        QTemporaryDir home;
        QProcess tray;
        if (withTray) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), server.display());
            tray.setProcessEnvironment(env);
            tray.start(QStringLiteral("trayer"), {});
            ASSERT_TRUE(tray.waitForStarted());
            // A started tray process may not have claimed the tray yet. Waiting here, before the
            // host starts, makes sure that the host meets a working tray.
            ASSERT_TRUE(waitUntil([&] { return x11TrayHostReady(server.display()); }));
        }
        QProcess host;
        host.setProcessEnvironment(hostEnvironment(server.display(), home));
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(QStringLiteral(APP_OUT_DIR "/stellwick_app"), {});
        ASSERT_TRUE(host.waitForStarted());
        const QString title = QStringLiteral("Stellwick");
        ASSERT_TRUE(waitUntil([&] { return x11WindowState(server.display(), title) == u"normal"; }));

        if (withTray) {
            pressCtrlQ(server.display());
            // The close comes after the key: once it has hidden the window, the key has been seen.
            ASSERT_TRUE(x11CloseWindow(server.display(), title));
            EXPECT_TRUE(waitUntil([&] { return x11WindowState(server.display(), title) == u"withdrawn"; }));
            EXPECT_EQ(host.state(), QProcess::Running);
            stopHost(host);
            tray.kill();
            tray.waitForFinished();
        } else {
            // The offer comes with the first frame, which may follow the window's mapping.
            EXPECT_TRUE(waitUntil([&] {
                // The key is sent again on each try, since an early press can come before the quit
                // item exists. The one-second wait for the exit also spaces out the tries.
                pressCtrlQ(server.display());
                return host.waitForFinished(1000);
            })) << "Ctrl+Q did not end the program";
            // An exit through Ctrl+Q must be as orderly as one through SIGTERM, not a crash that
            // happens to end the wait.
            EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(host.exitCode(), 0);
        }
    }
}

} // namespace
