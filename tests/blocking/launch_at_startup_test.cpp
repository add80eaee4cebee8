/*
 * Checks the launch-at-startup setting of the desktop channel against a fake host: what reads and
 * writes answer, what the host is sent, and what is left when the host fails or answers late. Each
 * channel call gives a task that awaitOrFail brings to its result, while the tests steer the host
 * through its flags and its fail, hold and release calls.
 */
#include "engine_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class LaunchAtStartupTest : public EngineFixture
{
protected:
    LaunchAtStartupTest()
        : EngineFixture(DesktopOs::windows)
    { }
};

TEST_F(LaunchAtStartupTest, SettingIsReadAndWrittenAtTheHost)
{
    EXPECT_FALSE(awaitOrFail(DesktopBlockingChannel::getLaunchAtStartup()));
    EXPECT_TRUE(awaitOrFail(DesktopBlockingChannel::setLaunchAtStartup(true)));
    ASSERT_EQ(host->callsOf(u"setLaunchAtStartup"_s).size(), 1);
    EXPECT_EQ(
        host->callsOf(u"setLaunchAtStartup"_s).first().arguments, EncodableValue(EncodableMap{{u"enabled"_s, true}}));
    EXPECT_TRUE(awaitOrFail(DesktopBlockingChannel::getLaunchAtStartup()));
    EXPECT_FALSE(awaitOrFail(DesktopBlockingChannel::isStoreInstall()));

    // A packaged install starts through its package: the entry reads as off and cannot be written.
    host->packaged = true;
    EXPECT_TRUE(awaitOrFail(DesktopBlockingChannel::isStoreInstall()));
    EXPECT_FALSE(awaitOrFail(DesktopBlockingChannel::getLaunchAtStartup()));
    EXPECT_FALSE(awaitOrFail(DesktopBlockingChannel::setLaunchAtStartup(false)));
    // Still true from the first write, so the refused write of false did not change the entry.
    EXPECT_TRUE(host->launchAtStartup);
}

TEST_F(LaunchAtStartupTest, HostFailuresReadAsOff)
{
    host->launchAtStartup = true;
    host->packaged = true;
    for (const QString &method : {u"getLaunchAtStartup"_s, u"setLaunchAtStartup"_s, u"isPackaged"_s})
        host->fail(method, u"denied"_s);
    // Asking over the bare channel shows that the host's error does arrive, so the false for
    // isStoreInstall below stands for a failure and not for an unpackaged host.
    const MethodResult raw = awaitOrFail(
        MethodChannel(DesktopBlockingChannel::hostChannelName, BinaryMessenger::app()).invokeMethod(u"isPackaged"_s));
    EXPECT_EQ(raw.errorCode(), u"denied"_s);

    EXPECT_FALSE(awaitOrFail(DesktopBlockingChannel::getLaunchAtStartup()));
    EXPECT_FALSE(awaitOrFail(DesktopBlockingChannel::setLaunchAtStartup(true)));
    EXPECT_FALSE(awaitOrFail(DesktopBlockingChannel::isStoreInstall()));
}

TEST_F(LaunchAtStartupTest, ReadOvertakenByAWriteAnswersWhatItRead)
{
    QStringList answered;
    // The parameters are taken by value because a coroutine keeps them in its own frame across
    // co_await. The captured reference is reached through the closure, so the closure must stay
    // alive until both tasks have finished.
    const auto noting = [&answered](QString name, QCoro::Task<bool> task) -> QCoro::Task<bool> {
        const bool value = co_await task;
        answered.append(name);
        co_return value;
    };
    // The held read stays open until release, so the write sent after it can finish first.
    host->hold(u"getLaunchAtStartup"_s);
    QCoro::Task<bool> read = noting(u"read"_s, DesktopBlockingChannel::getLaunchAtStartup());
    QCoro::Task<bool> write = noting(u"write"_s, DesktopBlockingChannel::setLaunchAtStartup(true));

    EXPECT_TRUE(awaitOrFail(std::move(write)));
    EXPECT_EQ(answered, QStringList{u"write"_s});
    ASSERT_TRUE(host->release(u"getLaunchAtStartup"_s));
    EXPECT_FALSE(host->release(u"getLaunchAtStartup"_s));
    // The read still answers false although the write has already set the entry to true.
    EXPECT_FALSE(awaitOrFail(std::move(read)));
    EXPECT_EQ(answered, (QStringList{u"write"_s, u"read"_s}));
    EXPECT_TRUE(host->launchAtStartup);
}

} // namespace
