/*
 * Checks how sessions reported by the server are merged into the device's own history. Small
 * builders make a local record and a server session from a start time and a length, and each test
 * merges them and looks at the resulting list. The cases cover which pairs count as the same
 * session, what an added record takes over, which sessions are skipped and where the list is cut
 * off.
 */
#include "state/session_history_merge.h"

#include "test_environment.h"

using namespace Qt::StringLiterals;

namespace {

using AccountHistoryMergeTest = TestEnvironment;

constexpr qint64 base = 1'750'000'000'000; // 2025-06-15 15:06:40 UTC

SessionRecord local(qint64 start, int minutes, bool completed = true, std::optional<QString> platform = {})
{
    return SessionRecord{.id = QStringLiteral("sess_%1").arg(start),
        .timestamp = start,
        .durationMinutes = minutes,
        .completed = completed,
        .platform = platform};
}

// The id and the length are passed as JSON so a test can give a number, a fraction or text. The
// completion time is fixed and does not follow from start and length.
Json server(const Json &id, qint64 start, const Json &minutes)
{
    return Json{{"id", id},
        {"startedAt", json::str(QDateTime::fromMSecsSinceEpoch(start, Qt::UTC).toString(Qt::ISODateWithMs))},
        {"completedAt", "2025-06-15T16:00:00Z"}, {"durationMinutes", minutes}, {"targetGoal", "Deep Vorez"},
        {"blockedAttempts", 2.7}, {"isCompleted", true}, {"platform", "windows"}};
}

QStringList ids(const QList<SessionRecord> &history)
{
    QStringList out;
    for (const SessionRecord &record : history)
        out.append(record.id);
    return out;
}

TEST_F(AccountHistoryMergeTest, MatchesWithinTwoMinutesOfTheSameLengthAnEarlyEndOrAMovedEnd)
{
    struct Case
    {
        const char *name;
        SessionRecord local;
        qint64 serverStart;
        int serverMinutes;
        bool added;
    };
    // Starts must be less than 2 minutes apart: 90,000 ms matches, 120,000 ms does not. The
    // lengths must agree too, except that a local record may be longer (26 against 25) unless it
    // names another platform, and one that ended early matches a different length.
    const QList<Case> cases = {
        {"90 s later, same length", local(base, 25), base + 90'000, 25, false},
        {"90 s earlier, same length", local(base, 25), base - 90'000, 25, false},
        {"3 min away", local(base, 25), base + 180'000, 25, true},
        {"exactly 2 min away", local(base, 25), base + 120'000, 25, true},
        {"longer there", local(base, 25), base + 30'000, 30, true},
        {"longer here: its end moved out", local(base, 26), base + 30'000, 25, false},
        {"longer here, same platform", local(base, 26, true, u"windows"_s), base + 30'000, 25, false},
        {"longer here, from another platform", local(base, 26, true, u"android"_s), base + 30'000, 25, true},
        {"ended early, other length", local(base, 25, false), base + 60'000, 5, false},
    };
    for (const Case &c : cases) {
        QList<SessionRecord> history = {c.local};
        mergeServerSessionsInto(history, {server("s9", c.serverStart, c.serverMinutes)});
        // A match leaves the single local record; otherwise the server session is added beside it.
        EXPECT_EQ(history.size(), c.added ? 2 : 1) << c.name;
    }
}

TEST_F(AccountHistoryMergeTest, AddedRecordsAndPlatformsLent)
{
    QList<SessionRecord> history = {local(base, 25), local(base - 3'600'000, 50, true, QStringLiteral("android"))};
    // The first session lies two hours back and matches nothing, so it is added. The second starts
    // 30 s after the first local record and the third at the same time as the second one, so both
    // are matches.
    const QList<Json> sessions
        = {server(42, base - 7'200'000, 15.9), server("s2", base + 30'000, 25), server("s3", base - 3'600'000, 50)};

    EXPECT_TRUE(mergeServerSessionsInto(history, sessions));
    EXPECT_EQ(ids(history),
        (QStringList{QStringLiteral("sess_%1").arg(base), QStringLiteral("sess_%1").arg(base - 3'600'000),
            QStringLiteral("srv_42")}));
    // The match fills in a platform the local record lacked, but the next record keeps its own
    // "android" although the server says "windows".
    EXPECT_EQ(history[0].platform, QStringLiteral("windows"));
    EXPECT_EQ(history[1].platform, QStringLiteral("android"));
    const SessionRecord &added = history[2];
    EXPECT_EQ(added.timestamp, base - 7'200'000);
    // Fractions are cut off, not rounded: 15.9 minutes become 15 and 2.7 blocked attempts become
    // 2.
    EXPECT_EQ(added.durationMinutes, 15);
    EXPECT_EQ(added.topic, QStringLiteral("Deep Vorez"));
    EXPECT_EQ(added.blockedAttempts, 2);
    EXPECT_EQ(added.challengesSolved, 0);
    EXPECT_TRUE(added.completed);

    EXPECT_FALSE(mergeServerSessionsInto(history, sessions)) << "a repeated merge adds nothing";
}

TEST_F(AccountHistoryMergeTest, SkipsUnfinishedAndUnreadableSessions)
{
    // The first five sessions each break one requirement: a completion time that is neither null
    // nor absent, a readable start, and a length that is present and numeric. "25" as text is not
    // accepted.
    Json unfinished = server("a", base, 25);
    unfinished["completedAt"] = nullptr;
    Json noCompletion = server("b", base, 25);
    noCompletion.erase("completedAt");
    Json badStart = server("c", base, 25);
    badStart["startedAt"] = "yesterday";
    Json noLength = server("d", base, 25);
    noLength.erase("durationMinutes");
    Json textLength = server("e", base, "25");
    Json notCompleted = server("f", base, 25);
    notCompleted.erase("isCompleted");
    notCompleted.erase("targetGoal");
    notCompleted.erase("platform");

    QList<SessionRecord> history;
    EXPECT_TRUE(
        mergeServerSessionsInto(history, {unfinished, noCompletion, badStart, noLength, textLength, notCompleted}));
    ASSERT_EQ(ids(history), QStringList{QStringLiteral("srv_f")});
    // The last session has a completion time and is therefore kept, but without its flag it counts
    // as not completed. Its absent goal and platform stay unset.
    EXPECT_FALSE(history[0].completed);
    EXPECT_EQ(history[0].topic, std::nullopt);
    EXPECT_EQ(history[0].platform, std::nullopt);
}

TEST_F(AccountHistoryMergeTest, KeepsTheNewestHundred)
{
    QList<SessionRecord> history;
    // One record an hour, newest first, so index i starts i hours before the base.
    for (int i = 0; i < 100; ++i)
        history.append(local(base - qint64(i) * 3'600'000, 10));
    // This start is 49.5 hours before the base, between indexes 49 and 50, so the session lands at
    // 50. That makes 101 records; the oldest, at 99 hours, drops out and the one at 98 hours
    // becomes the last.
    mergeServerSessionsInto(history, {server("mid", base - 50 * 3'600'000 + 1'800'000, 10)});
    ASSERT_EQ(history.size(), 100);
    EXPECT_EQ(history[50].id, QStringLiteral("srv_mid"));
    EXPECT_EQ(history.last().timestamp, base - 98 * 3'600'000);
}

} // namespace
