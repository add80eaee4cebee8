#include "await.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QProcess>

namespace {

class QuitSignalsTest : public ::testing::TestWithParam<int>
{
};

TEST_P(QuitSignalsTest, SignalEndsTheLoopInOrder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(TEST_TOOLS_DIR "/quit_signal_child"),
        {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return child.canReadLine() || child.state() != QProcess::Running; }));
    ASSERT_EQ(child.readLine(), "ready\n");

    ::kill(pid_t(child.processId()), GetParam());
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAllStandardOutput(), "about to quit\nloop ended\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

} // namespace
