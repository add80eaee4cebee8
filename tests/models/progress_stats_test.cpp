/*
 * Checks the stored progress record: how strictly it is read, its exact written text, and the
 * daily counters it keeps. Reading refuses some faults outright and quietly skips others, so the
 * two kinds have separate tests. The recording methods take the current day from the clock that
 * the fixture controls, and drop old days as new ones are added.
 */
#include "models/progress_stats.h"
#include "models/record_format_error.h"

#include "test_environment.h"

namespace {

using ProgressStatsTest = TestEnvironment;

TEST_F(ProgressStatsTest, MissingKeysReadAsStoredDefaults)
{
    // An empty stored record does not equal a default-constructed one: missing keys give a streak
    // of 1 and 100 points, where the constructor gives 0 for both.
    const ProgressStats read = ProgressStats::fromJson(Json::object());
    EXPECT_EQ(read.streakDays, 1);
    EXPECT_EQ(read.totalXp, 100);
    EXPECT_EQ(read.totalSessions, 0);
    EXPECT_EQ(ProgressStats().streakDays, 0);
    EXPECT_EQ(ProgressStats().totalXp, 0);
    // A null streak does not make the read fail, and 7.0 passes as a whole number, whereas the 1.5
    // in the next test is refused.
    EXPECT_EQ(ProgressStats::fromJson(Json::parse(R"({"streakDays":null,"totalXp":7.0})")).totalXp, 7);
}

TEST_F(ProgressStatsTest, UnreadableWholes)
{
    // A total must be a whole number, a session needs an id and a boolean completed flag, the
    // history must be a list, and a topic needs its name. One such fault fails the whole record.
    for (const char *stored :
        {R"({"totalXp":"100"})", R"({"streakDays":1.5})", R"({"sessionHistory":[{"timestamp":1,"durationMinutes":2}]})",
            R"({"sessionHistory":[{"id":"a","timestamp":1,"durationMinutes":2,"completed":"yes"}]})",
            R"({"sessionHistory":{"id":"a"}})", R"({"topicProgress":{"t":{"topicId":"t"}}})", "[]"}) {
        SCOPED_TRACE(stored);
        EXPECT_THROW(ProgressStats::fromJson(Json::parse(stored)), RecordFormatError);
    }
}

TEST_F(ProgressStatsTest, ReaderSkipsWhatItCannotCount)
{
    // Day counts are handled more gently than totals: 2.9 is cut to 2, and a value that is not a
    // number drops just that day or app. The active day 5 is kept as the text "5". A session
    // without a completed flag counts as completed.
    const ProgressStats read = ProgressStats::fromJson(Json::parse(R"({
        "sessionHistory": [
            {"id":"sess_1","timestamp":1,"durationMinutes":5},
            {"id":"sess_9","timestamp":9,"durationMinutes":25,"topic":null},
            {"id":"sess_2","timestamp":2,"durationMinutes":5}
        ],
        "blockedByDay": {"2025-03-01": 2.9, "2025-03-02": "x"},
        "blockedAppsByDay": {"2025-03-01": {"Steam": 2, "VLC": "y"}, "2025-03-02": 4},
        "activeDays": ["2025-03-01", 5],
        "topicProgress": {"t": {"topicId":"t","topicName":"T"}}
    })"));
    // The size has to be asserted before first(), which must not be called on an empty list.
    ASSERT_EQ(read.sessionHistory.size(), 1);
    EXPECT_EQ(read.sessionHistory.first().id, QStringLiteral("sess_9"));
    EXPECT_TRUE(read.sessionHistory.first().completed);
    EXPECT_EQ(read.sessionHistory.first().topic, std::nullopt);
    EXPECT_EQ(read.blockedByDay, (QMap<QString, int>{{QStringLiteral("2025-03-01"), 2}}));
    ASSERT_EQ(read.blockedAppsByDay.size(), 1);
    EXPECT_EQ(read.blockedAppsByDay.first().entries(), (QList<OrderedCounts::Entry>{{QStringLiteral("Steam"), 2}}));
    EXPECT_EQ(read.activeDayKeys, (QSet<QString>{QStringLiteral("2025-03-01"), QStringLiteral("5")}));
    // A topic without a study time takes the current time, so this holds as long as the clock
    // stands still between the read and the check.
    EXPECT_EQ(read.topicProgress.value(QStringLiteral("t")).lastStudiedAt, clock->nowMs());
}

TEST_F(ProgressStatsTest, JsonTextInKeyOrder)
{
    ProgressStats stats;
    stats.streakDays = 3;
    stats.totalXp = 420;
    stats.topicProgress.insert(QStringLiteral("t"),
        LearningProgress{
            .topicId = QStringLiteral("t"), .topicName = QStringLiteral("T"), .mastery = 2, .lastStudiedAt = 5});
    // The two sessions are opposites: the first has a platform and no topic, the second a topic
    // and no platform. A missing topic is written as null, while a missing platform leaves its key
    // out.
    stats.sessionHistory = {SessionRecord{.id = QStringLiteral("srv_7"),
                                .timestamp = 20,
                                .durationMinutes = 30,
                                .completed = false,
                                .platform = QStringLiteral("linux")},
        SessionRecord{.id = QStringLiteral("sess_10"),
            .timestamp = 10,
            .durationMinutes = 25,
            .topic = QStringLiteral("Go"),
            .blockedAttempts = 2}};
    stats.blockedByDay.insert(QStringLiteral("2025-03-03"), 2);
    // Steam is added before Discord and must be written first, so app counts keep insertion order
    // instead of sorting by name.
    stats.blockedAppsByDay[QStringLiteral("2025-03-03")].add(QStringLiteral("Steam"), 1);
    stats.blockedAppsByDay[QStringLiteral("2025-03-03")].add(QStringLiteral("Discord"), 1);
    // The days are a set without order; the writer has to sort them, or the text would vary
    // between runs.
    stats.activeDayKeys = {QStringLiteral("2025-03-03"), QStringLiteral("2025-02-28"), QStringLiteral("2025-03-01")};
    const Json written = stats.toJson();
    EXPECT_EQ(written.dump(),
        R"({"streakDays":3,"totalXp":420,"totalVorezMinutes":0,"totalSessions":0,"distractionsBlocked":0,)"
        R"("totalLearningMinutes":0,"totalChallengesSolved":0,"memorySessions":0,"mathSessions":0,)"
        R"("logicSessions":0,"attentionSessions":0,)"
        R"("topicProgress":{"t":{"topicId":"t","topicName":"T","mastery":2,"lessonsCompleted":0,)"
        R"("questionsAnswered":0,"correctAnswers":0,"lastStudiedAt":5}},)"
        R"("sessionHistory":[{"id":"srv_7","timestamp":20,"durationMinutes":30,"topic":null,"blockedAttempts":0,)"
        R"("challengesSolved":0,"completed":false,"platform":"linux"},)"
        R"({"id":"sess_10","timestamp":10,"durationMinutes":25,"topic":"Go","blockedAttempts":2,)"
        R"("challengesSolved":0,"completed":true}],)"
        R"("blockedByDay":{"2025-03-03":2},"blockedAppsByDay":{"2025-03-03":{"Steam":1,"Discord":1}},)"
        R"("activeDays":["2025-02-28","2025-03-01","2025-03-03"]})");
    EXPECT_EQ(ProgressStats::fromJson(written).toJson(), written);
}

TEST_F(ProgressStatsTest, BlockedAttemptsKeepFifteenDays)
{
    ProgressStats stats;
    // Sixteen attempts fall on 3 to 18 March, and the sixteenth pushes out the first. The clock
    // does not move after the last attempt, so the checks on the current day still see it. Spaces
    // around the name are trimmed, which is why " Steam " is found as "Steam".
    for (int day = 0; day < 16; ++day) {
        stats.recordBlockedAttempt(day == 0 ? QStringLiteral("  ") : QStringLiteral(" Steam "));
        if (day < 15)
            clock->advance(86'400'000);
    }
    EXPECT_EQ(stats.blockedByDay.size(), 15);
    EXPECT_EQ(stats.blockedAppsByDay.size(), 15);
    EXPECT_FALSE(stats.blockedByDay.contains(QStringLiteral("2025-03-03")));
    EXPECT_EQ(stats.blockedByDay.firstKey(), QStringLiteral("2025-03-04"));
    EXPECT_EQ(stats.blockedOn(Clock::now()), 1);
    EXPECT_EQ(stats.topDistractionOn(Clock::now()), std::make_pair(QStringLiteral("Steam"), 1));

    ProgressStats blank;
    // A null name is counted under a placeholder instead of being lost. The blank attempt in the
    // loop cannot show this, because its day has been dropped by the end.
    blank.recordBlockedAttempt(QString());
    EXPECT_EQ(blank.topDistractionOn(Clock::now()), std::make_pair(QStringLiteral("Unknown app"), 1));
}

TEST_F(ProgressStatsTest, TopDistractionKeepsTheFirstOfEqualCounts)
{
    ProgressStats stats;
    // Discord and Steam both end at 3. Steam gets there first but Discord was recorded first, so
    // the tie must not go to whichever app reached the top count earliest.
    for (const char *name : {"Discord", "Steam", "Steam", "Discord", "VLC", "Steam", "Discord"})
        stats.recordBlockedAttempt(QString::fromUtf8(name));
    EXPECT_EQ(stats.topDistractionOn(Clock::now()), std::make_pair(QStringLiteral("Discord"), 3));
    EXPECT_EQ(stats.blockedOn(Clock::now()), 7);
    EXPECT_EQ(stats.topDistractionOn(Clock::now().addDays(1)), std::nullopt);
    EXPECT_EQ(stats.blockedOn(Clock::now().addDays(1)), 0);
}

TEST_F(ProgressStatsTest, ActiveDaysKeepAboutFourHundredDays)
{
    ProgressStats stats;
    // Counted back from 3 March 2025, 29 January 2024 is 399 days away and stays, while 1 January
    // is 427 days away and goes. Old days are removed while recording the new one.
    stats.activeDayKeys = {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-30"), QStringLiteral("2024-01-29")};
    stats.recordActiveDay(QDateTime(QDate(2025, 3, 3), QTime(12, 0)));
    EXPECT_EQ(stats.activeDayKeys,
        (QSet<QString>{QStringLiteral("2024-01-29"), QStringLiteral("2024-01-30"), QStringLiteral("2025-03-03")}));
}

} // namespace
