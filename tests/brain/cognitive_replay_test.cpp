/*
 * Checks how game logs sent by the server become engine records, and how those records rebuild
 * levels. JSON text goes through logs() into replayFromServerLogs(), which drops unusable entries,
 * cleans the values and returns the rest oldest first. CognitiveEngine::rebuild() then turns these
 * records into history and levels. An entry with an unknown game or a bad date is skipped on its
 * own, while a field of the wrong JSON type makes the whole replay throw.
 */
#include "services/cognitive_engine.h"

#include "test_environment.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;
using G = CognitiveGameType;

namespace {

class CognitiveReplayTest : public TestEnvironment
{
protected:
    PreciseDateTime before() const { return PreciseDateTime::fromDateTime(defaultStart()); }
    // Array order is kept and elements need not be objects, so tests can pass unsorted logs and
    // stray values.
    QList<Json> logs(const char *text) const
    {
        QList<Json> out;
        for (const Json &log : Json::parse(text))
            out.append(log);
        return out;
    }
};

TEST_F(CognitiveReplayTest, KeepsCalibratedLogsBeforeTheInstantOldestFirst)
{
    // Four of these eleven entries survive. Dropped are the unknown game, the unreadable date, the
    // missing date, the "none" calibration, the two from 09:00 on 3 March onwards, and the plain
    // string.
    const QList<Json> input = logs(R"([
        {"gameType":"flanker","score":1500,"accuracy":1.7,"reactionTimeMs":420.9,"difficulty":33,"xpEarned":25.5,
         "insight":"Steady.","metrics":{"trials":40},"calibration":"full","createdAt":"2025-03-02T10:00:00"},
        {"gameType":"stroop","score":-20,"accuracy":-0.2,"difficulty":0,"calibration":"profile",
         "createdAt":"2025-03-01T10:00:00.000250"},
        {"gameType":"nBack","createdAt":"2025-03-01T12:00:00"},
        {"gameType":"chess","score":900,"createdAt":"2025-03-01T10:00:00"},
        {"gameType":"sart","score":900,"createdAt":"last tuesday"},
        {"gameType":"sart","score":900},
        {"gameType":"sart","score":900,"calibration":"none","createdAt":"2025-03-01T10:00:00"},
        {"gameType":"sart","score":900,"createdAt":"2025-03-03T09:00:00"},
        {"gameType":"sart","score":900,"createdAt":"2025-03-03T09:00:01"},
        {"gameType":"digitSpan","score":700,"createdAt":20250302},
        "not a log"
    ])");
    const QList<CognitiveEngine::Record> records = CognitiveEngine::replayFromServerLogs(input, before());
    ASSERT_EQ(records.size(), 4);

    // Listed second but earliest in time, so it comes first. Values below the range are raised to
    // its lower end: score -20 to 0, accuracy -0.2 to 0.0, difficulty 0 to 1. A "profile"
    // calibration keeps the record but clears adjustLevel.
    const auto &stroop = records[0];
    EXPECT_FALSE(stroop.adjustLevel);
    EXPECT_EQ(stroop.result.gameType, G::stroop);
    EXPECT_EQ(stroop.result.score, 0);
    EXPECT_EQ(stroop.result.accuracy, 0.0);
    EXPECT_EQ(stroop.result.difficultyLevel, 1);
    EXPECT_EQ(stroop.result.completedAt.toIsoString(), u"2025-03-01T10:00:00.000250"_s);

    // Only the game and the time were given. The name and code come from the game type, the other
    // fields take defaults, and a missing calibration counts as full.
    const auto &nBack = records[1];
    EXPECT_TRUE(nBack.adjustLevel);
    EXPECT_EQ(nBack.result.gameName, u"N-Back"_s);
    EXPECT_EQ(nBack.result.gameCode, u"F13"_s);
    EXPECT_EQ(nBack.result.score, 0);
    EXPECT_EQ(nBack.result.meanReactionTimeMs, 0);
    EXPECT_EQ(nBack.result.difficultyLevel, 1);
    EXPECT_EQ(nBack.result.xpEarned, 0);
    EXPECT_EQ(nBack.result.insight, QString());
    EXPECT_EQ(nBack.result.metrics, Json::object());

    EXPECT_EQ(records[2].result.gameType, G::digitSpan); // a number's text form is a basic ISO date
    // Midnight on 2 March sorts this record after nBack at noon on 1 March and before flanker at
    // 10:00 on 2 March.
    EXPECT_EQ(records[2].result.completedAt.toDateTime(), QDateTime(QDate(2025, 3, 2), QTime(0, 0)));

    // Values above the range are lowered to its upper end: score 1500 to 1000, accuracy 1.7 to
    // 1.0, difficulty 33 to 20. Fractions are cut off rather than rounded, so 420.9 ms becomes 420
    // and 25.5 XP becomes 25.
    const CognitiveGameResult &flanker = records[3].result;
    EXPECT_TRUE(records[3].adjustLevel);
    EXPECT_EQ(flanker.gameName, u"Arrow Vorez"_s);
    EXPECT_EQ(flanker.score, 1000);
    EXPECT_EQ(flanker.accuracy, 1.0);
    EXPECT_EQ(flanker.meanReactionTimeMs, 420);
    EXPECT_EQ(flanker.difficultyLevel, 20);
    EXPECT_EQ(flanker.xpEarned, 25);
    EXPECT_EQ(flanker.insight, u"Steady."_s);
    EXPECT_EQ(flanker.metrics, Json::parse(R"({"trials":40})"));
}

TEST_F(CognitiveReplayTest, ZonedTimesCompareAsInstants)
{
    const QDateTime instant(QDate(2025, 3, 3), QTime(8, 0), QTimeZone::utc());
    // 09:00+01:00 and 10:00+02:00 both equal the 08:00 UTC limit and are left out, so the limit
    // itself is exclusive. Only the log one millisecond earlier remains.
    const QList<Json> input = logs(R"([
        {"gameType":"stroop","createdAt":"2025-03-03T07:59:59.999Z"},
        {"gameType":"flanker","createdAt":"2025-03-03T09:00:00+01:00"},
        {"gameType":"sart","createdAt":"2025-03-03T10:00:00+02:00"}
    ])");
    const auto records = CognitiveEngine::replayFromServerLogs(input, PreciseDateTime::fromDateTime(instant));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].result.gameType, G::stroop);
    EXPECT_EQ(records[0].result.completedAt.toDateTime(), instant.addMSecs(-1));
}

TEST_F(CognitiveReplayTest, WronglyTypedFieldFailsTheWholeReplay)
{
    const Json good = Json::parse(R"({"gameType":"stroop","score":800,"createdAt":"2025-03-01T10:00:00"})");
    for (const char *bad : {R"({"score":"800"})", R"({"accuracy":"0.9"})", R"({"reactionTimeMs":[1]})",
             R"({"difficulty":true})", R"({"xpEarned":{}})", R"({"calibration":1})", R"({"insight":false})",
             R"({"metrics":[]})", R"({"metrics":"x"})"}) {
        SCOPED_TRACE(bad);
        Json log = good;
        // Overwrites or adds a single field, so the wrong type is the only difference from the
        // good log.
        log.update(Json::parse(bad));
        // The valid log placed first does not lead to a partial result.
        EXPECT_THROW(CognitiveEngine::replayFromServerLogs({good, log}, before()), std::runtime_error);
    }
    // Null counts as an absent field, not as a wrong type, so the log is kept.
    Json nulls = good;
    nulls.update(Json::parse(R"({"accuracy":null,"calibration":null,"insight":null,"metrics":null})"));
    EXPECT_EQ(CognitiveEngine::replayFromServerLogs({nulls}, before()).size(), 1);
}

TEST_F(CognitiveReplayTest, RebuildMovesLevelsOnlyForFullCalibration)
{
    CognitiveEngine engine;
    const QList<Json> input = logs(R"([
        {"gameType":"stroop","score":1000,"calibration":"profile","createdAt":"2025-03-01T10:00:00"},
        {"gameType":"stroop","score":1000,"calibration":"none","createdAt":"2025-03-01T11:00:00"},
        {"gameType":"flanker","score":1000,"accuracy":1,"createdAt":"2025-03-01T12:00:00"}
    ])");
    engine.rebuild(CognitiveEngine::replayFromServerLogs(input, before()));
    // The "none" log is dropped before it reaches the engine, while the "profile" log enters the
    // history without moving a level. That leaves two entries, and only flanker gets a stored
    // level. Stroop has none and reads as the starting level 4.
    EXPECT_EQ(engine.history().size(), 2);
    EXPECT_EQ(json::dump(engine.levelsToJson()), uR"({"flanker":5.0})"_s);
    EXPECT_EQ(engine.levelFor(G::stroop), 4);
}

} // namespace
