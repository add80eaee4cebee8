/*
 * Checks how SessionApp::of turns a session's blocked packages into app entries with their own
 * lock spans, names and order, and how those spans behave at the ends of the qint64 range. The
 * fixture's two helpers build the session and the app list entries. Expected times are relative to
 * the fixture clock, so moving it changes which apps count as locked.
 */
#include "models/session_app.h"
#include "test_environment.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {
class SessionAppTest : public TestEnvironment
{
protected:
    VorezSession session(qint64 startedAt, qint64 expiresAt, QStringList packages) const
    {
        VorezSession s;
        s.startedAt = startedAt;
        s.expiresAt = expiresAt;
        s.blockedPackageNames = std::move(packages);
        return s;
    }
    static AppInfo app(const QString &package, const QString &name)
    {
        AppInfo info;
        info.packageName = package;
        info.name = name;
        return info;
    }
};

TEST_F(SessionAppTest, OffsetsOrderAndNames)
{
    const qint64 now = clock->nowMs();
    VorezSession s = session(now - 60'000, now + 600'000, {u"a"_s, u"b"_s, u"c"_s});
    s.appEarlyEndMs.insert(u"a"_s, 700'000); // already unlocked
    s.appEarlyEndMs.insert(u"b"_s, 300'000);
    s.appLateStartMs.insert(u"c"_s, 30'000);
    // With now as zero, a ends at 600'000 - 700'000 = -100'000, before the session start at
    // -60'000. b ends at 300'000, and c runs from -30'000 to 600'000. The list names b twice and
    // the others not at all.
    const QList<SessionApp> apps = SessionApp::of(s, {app(u"b"_s, u"Old"_s), app(u"b"_s, u"Browser"_s)});
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps.at(0).packageName, u"b"_s) << "the next app to unlock comes first";
    EXPECT_EQ(apps.at(0).displayName(), u"Browser"_s) << "a later entry of the list wins";
    EXPECT_EQ(apps.at(1).packageName, u"c"_s);
    EXPECT_EQ(apps.at(1).startsAt, now - 30'000);
    EXPECT_EQ(apps.at(1).displayName(), u"c"_s);
    EXPECT_EQ(apps.at(2).packageName, u"a"_s) << "unlocked apps sink to the end";
    EXPECT_FALSE(apps.at(2).isLocked());
    EXPECT_EQ(apps.at(2).remainingFraction(), 0) << "an early end before the start leaves no span";
    EXPECT_DOUBLE_EQ(apps.at(1).remainingFraction(), 600'000.0 / 630'000.0);

    // One millisecond past the end of b, while c stays locked until 600'000.
    clock->advance(300'001);
    const QList<SessionApp> later = SessionApp::of(s, {});
    EXPECT_EQ(later.at(0).packageName, u"c"_s) << "b unlocked and moved behind every locked app";
}

TEST_F(SessionAppTest, TimesAtTheLimitsSaturate)
{
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    VorezSession s = session(lowest, highest, {u"a"_s, u"b"_s});
    // A negative offset pushes each time outward: lowest - 1 and highest + 1 both leave the qint64
    // range, so each sum has to clamp.
    s.appLateStartMs.insert(u"a"_s, -1);
    s.appEarlyEndMs.insert(u"b"_s, -1);
    // With the time below zero, highest - (-1'000) overflows too, so the remaining time needs its
    // own clamp.
    clock->set(QDateTime::fromMSecsSinceEpoch(-1'000));
    for (const SessionApp &app : SessionApp::of(s, {})) {
        SCOPED_TRACE(app.packageName.toStdString());
        EXPECT_EQ(app.startsAt, lowest);
        EXPECT_EQ(app.unlocksAt, highest);
        EXPECT_EQ(app.remainingMs(), highest);
        EXPECT_DOUBLE_EQ(app.remainingFraction(), 1.0);
    }
}
} // namespace
