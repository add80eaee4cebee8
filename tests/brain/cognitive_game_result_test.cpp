/*
 * Checks the JSON form of CognitiveGameResult: the exact text that toJson writes, and what
 * fromJson makes of missing, mistyped or extreme values. Whole results are compared after a round
 * trip, so a field lost on either side shows up. The test clock stands still unless a test moves
 * it, which makes the default completion time predictable.
 */
#include "models/cognitive_game_result.h"

#include "brain_fixtures.h"
#include "test_environment.h"

using namespace Qt::StringLiterals;

namespace {

class CognitiveGameResultTest : public TestEnvironment
{
};

TEST_F(CognitiveGameResultTest, WritesKeysInOrderWithMicroseconds)
{
    CognitiveGameResult result{
        .gameType = CognitiveGameType::digitSpan,
        .gameName = u"Digit Span Recall"_s,
        .gameCode = u"M02"_s,
        .score = 910,
        .accuracy = 0.75,
        .meanReactionTimeMs = 812,
        .difficultyLevel = 6,
        .xpEarned = 40,
        .insight = u"Longest span: 7."_s,
        .metrics = Json::parse(R"({"span":7,"errors":[1,2]})"),
        .completedAt = PreciseDateTime::fromMicrosecondsSinceEpoch(defaultStart().toMSecsSinceEpoch() * 1000 + 12'345),
    };
    // Comparing text also fixes the order of the keys. The 12,345 microseconds past nine o'clock
    // appear as .012345, finer than the milliseconds a QDateTime can hold.
    EXPECT_EQ(json::dump(result.toJson()),
        uR"({"gameType":"digitSpan","gameName":"Digit Span Recall","gameCode":"M02","score":910,)"
        uR"("accuracy":0.75,"meanReactionTimeMs":812,"difficultyLevel":6,"xpEarned":40,)"
        uR"("insight":"Longest span: 7.","metrics":{"span":7,"errors":[1,2]},)"
        uR"("completedAt":"2025-03-03T09:00:00.012345"})"_s);
    EXPECT_EQ(CognitiveGameResult::fromJson(result.toJson()), result);

    result.completedAt = PreciseDateTime::fromDateTime(defaultStart().addMSecs(7));
    // A time of whole milliseconds is written with three digits instead of six: 7 ms gives .007.
    EXPECT_EQ(result.toJson()["completedAt"], "2025-03-03T09:00:00.007");
    EXPECT_EQ(CognitiveGameResult::fromJson(result.toJson()), result);
}

TEST_F(CognitiveGameResultTest, ConstructionDefaultsToNow)
{
    // Moving the clock first shows that the default is taken when the result is built, and not
    // from the start time.
    clock->advance(60'000);
    const CognitiveGameResult result{.gameType = CognitiveGameType::flanker, .score = 500};
    EXPECT_EQ(result.completedAt.toDateTime(), defaultStart().addSecs(60));
}

TEST_F(CognitiveGameResultTest, ReaderFallsBackOnMissingOrWrongKinds)
{
    clock->advance(5000);
    const PreciseDateTime now = PreciseDateTime::now();
    // The four texts are an empty object, something that is not an object, wrong kinds for known
    // fields, and numbers in place of names. One set of expectations fits them all, because a
    // wrong kind is treated like a missing field.
    for (const char *text : {
             R"({})",
             R"([1,2])",
             R"({"gameType":"chess","gameName":null,"score":"12","accuracy":"high","meanReactionTimeMs":true,
                 "difficultyLevel":null,"xpEarned":[],"insight":3,"metrics":[1],"completedAt":"soon"})",
             R"({"gameType":7,"gameName":1,"gameCode":2,"completedAt":20250303})",
         }) {
        SCOPED_TRACE(text);
        const CognitiveGameResult result = CognitiveGameResult::fromJson(Json::parse(text));
        EXPECT_EQ(result.gameType, CognitiveGameType::memoryGrid);
        // Name and code fall back to those of the game that was settled on, so the three fields
        // agree with each other.
        EXPECT_EQ(result.gameName, u"Memory Grid"_s);
        EXPECT_EQ(result.gameCode, u"M01"_s);
        EXPECT_EQ(result.score, 0);
        EXPECT_EQ(result.accuracy, 0.0);
        EXPECT_EQ(result.meanReactionTimeMs, 0);
        // Difficulty is the one number here that falls back to 1 and not to 0.
        EXPECT_EQ(result.difficultyLevel, 1);
        EXPECT_EQ(result.xpEarned, 0);
        EXPECT_EQ(result.insight, QString());
        EXPECT_EQ(result.metrics, Json::object());
        // An unreadable time becomes the current one; exact equality works because the clock does
        // not move during the loop.
        EXPECT_EQ(result.completedAt, now);
    }
}

TEST_F(CognitiveGameResultTest, ReaderTakesNamesAndTruncatesWithoutClamping)
{
    const CognitiveGameResult result = CognitiveGameResult::fromJson(Json::parse(
        R"({"gameType":"stellwickConnections","score":1234.9,"accuracy":1.5,"meanReactionTimeMs":-3.7,
            "difficultyLevel":40.2,"xpEarned":1e30,"completedAt":"2025-03-01T08:00:00Z"})"));
    EXPECT_EQ(result.gameType, CognitiveGameType::stellwickConnections);
    // The text gives neither name nor code, so both are derived from the game.
    EXPECT_EQ(result.gameName, u"Stellwick Connections"_s);
    EXPECT_EQ(result.gameCode, u"L10"_s);
    // Fractions are cut toward zero, so 1234.9 gives 1234 and -3.7 below gives -3, not -4.
    EXPECT_EQ(result.score, 1234);
    // Values outside the usual range are kept as read, here as well as for the negative time and
    // the difficulty of 40.
    EXPECT_EQ(result.accuracy, 1.5);
    EXPECT_EQ(result.meanReactionTimeMs, -3);
    EXPECT_EQ(result.difficultyLevel, 40);
    // The range of int is the one limit that applies: 1e30 cannot be held and stops at the largest
    // value.
    EXPECT_EQ(result.xpEarned, std::numeric_limits<int>::max());
    EXPECT_EQ(result.completedAt, PreciseDateTime::parseIso(u"2025-03-01T08:00:00Z"_s));
}

} // namespace
