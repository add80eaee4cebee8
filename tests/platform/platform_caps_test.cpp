/*
 * Checks the wording and abilities reported for the phone form and the three desktop forms, then
 * how the form is chosen from the environment. The first test forces each form inside this process
 * and compares the answers with one table row. The second cannot do that, because the choice is
 * fixed at first use, so it starts a probe program afresh for each environment and compares what
 * it prints.
 */
#include "platform/platform_caps.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace {

TEST(PlatformCaps, WordingByForm)
{
    const struct
    {
        // No desktop system means the phone form, which is also the one that has Firebase and ads.
        std::optional<DesktopOs> os;
        const char *serverPlatform;
        const char *osName;
        const char *startAtLogin;
        const char *device;
        const char *programs;
    } cases[] = {
        {std::nullopt, "android", "Android", "Start automatically", "phone", "apps"},
        {DesktopOs::windows, "windows", "Windows", "Start with Windows", "computer", "programs"},
        {DesktopOs::macos, "macos", "macOS", "Open at login", "computer", "apps"},
        {DesktopOs::linux, "linux", "Linux", "Start when I log in", "computer", "programs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serverPlatform);
        // The forced form is shared by the whole process and is not put back here: the last row
        // leaves Linux in force.
        PlatformCaps::forceFormForTests(c.os);
        EXPECT_EQ(PlatformCaps::desktopOs(), c.os);
        EXPECT_EQ(PlatformCaps::underTest(), !c.os);
        EXPECT_EQ(PlatformCaps::isDesktop(), c.os.has_value());
        EXPECT_EQ(PlatformCaps::isWindowsDesktop(), c.os == DesktopOs::windows);
        EXPECT_EQ(PlatformCaps::isMacDesktop(), c.os == DesktopOs::macos);
        EXPECT_EQ(PlatformCaps::isLinuxDesktop(), c.os == DesktopOs::linux);
        EXPECT_EQ(PlatformCaps::hasFirebase(), !c.os);
        EXPECT_EQ(PlatformCaps::hasAds(), !c.os);
        EXPECT_EQ(PlatformCaps::serverPlatform(), QString::fromUtf8(c.serverPlatform));
        EXPECT_EQ(PlatformCaps::osName(), QString::fromUtf8(c.osName));
        EXPECT_EQ(PlatformCaps::startAtLoginLabel(), QString::fromUtf8(c.startAtLogin));
        EXPECT_EQ(PlatformCaps::deviceNoun(), QString::fromUtf8(c.device));
        EXPECT_EQ(PlatformCaps::programNoun(), QString::fromUtf8(c.programs));
        EXPECT_EQ(PlatformCaps::trayName(), QStringLiteral("tray"));
    }
}

// The environment is read once, at the first use, whatever happens to it later.
TEST(PlatformCaps, EnvironmentIsReadOncePerProcess)
{
    const struct
    {
        // No value leaves UI_TEST unset. Being set is what counts: "0" still gives the phone form.
        std::optional<QString> uiTest;
        const char *output;
    } cases[] = {
        {QString(), "android phone phone\nandroid phone phone\n"},
        {QStringLiteral("0"), "android phone phone\nandroid phone phone\n"},
        {std::nullopt, "linux computer desktop\nlinux computer desktop\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uiTest.value_or(QStringLiteral("<absent>")).toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A UI_TEST inherited from the test run would otherwise reach the case that needs it
        // absent.
        environment.remove(QStringLiteral("UI_TEST"));
        if (c.uiTest)
            environment.insert(QStringLiteral("UI_TEST"), *c.uiTest);
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(TEST_TOOLS_DIR "/platform_caps_probe"), {});
        // False on a timeout or a failed start, so the exit code and output below belong to a
        // finished run.
        ASSERT_TRUE(probe.waitForFinished(30'000));
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_EQ(probe.readAllStandardOutput().toStdString(), c.output);
    }
}

} // namespace
