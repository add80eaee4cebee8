/*
 * Feeds fixed counts and reaction times to the scoring function and compares the whole outcome.
 * The score adds up to 600 points for accuracy, up to 300 for speed and 12 for each right answer,
 * and is kept between 60 and 1000. The XP follow from the score, and the insight text from how
 * well the answers went.
 */
#include "games/views/micro_challenge/micro_challenge_score.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One scoring input, from correct to reactionTimes, and the outcome expected of it. The name only
// labels a failure.
struct ScoreCase
{
    const char *name;
    int correct;
    int attempted;
    QList<int> reactionTimes;
    int score;
    int xp;
    double accuracy;
    int meanMs;
    QString insight;
};

TEST(MicroChallengeScore, ScoreXpAccuracyAndInsight)
{
    const QString rep = u"A rep is a rep. Next time, slow down for the first answer and let the rhythm build."_s;
    const QString good = u"Good interruption. Accuracy beats speed here, so take the extra half second."_s;
    // XP are the score divided by 50, rounded, plus 8: the lowest score of 60 gives 1 + 8 = 9. The
    // perfect case adds 600 + 300 + 9 × 12 = 1008, which is cut to 1000 and gives 20 + 8 = 28.
    // Without reaction times the mean is 0, and that must not be taken for a very fast answer:
    // both such cases stay at 60. A mean of 725 ms earns no more speed than 900 ms, as 300 is the
    // most.
    const QList<ScoreCase> cases{
        {"no answer", 0, 0, {}, 60, 9, 0.0, 0, rep},
        {"all wrong", 0, 4, {}, 60, 9, 0.0, 0, rep},
        {"perfect", 9, 9, QList<int>(9, 900), 1000, 28, 1.0, 900,
            u"Sharp. You turned a scroll reflex into 9 clean reps."_s},
        // 600 × 0.8 + 300 + 48 = 828.
        {"accuracy 0.8 is sharp", 4, 5, {700, 800, 900, 500}, 828, 25, 0.8, 725,
            u"Sharp. You turned a scroll reflex into 4 clean reps."_s},
        // Mean 2700 ms earns no speed: 300 + 0 + 36 = 336, XP round(6.72) + 8.
        {"slow half right", 3, 6, {2700, 2700, 2700}, 336, 15, 0.5, 2700, good},
        // Mean 903: speed 299.5 rounds half away from zero to 300; 200 + 300 + 24 = 524 → XP 10 + 8.
        {"speed rounds half up", 2, 6, {900, 906}, 524, 18, 2.0 / 6, 903, good},
        // Mean 900.5 rounds to 901: speed round(299.83) = 300; 600 + 300 + 24.
        {"mean rounds half up", 2, 2, {900, 901}, 924, 26, 1.0, 901,
            u"Sharp. You turned a scroll reflex into 2 clean reps."_s},
    };
    for (const ScoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        const CognitiveGameResult result = scoreMicroChallenge({.kind = MicroChallengeKind::quickMath,
            .correct = c.correct,
            .attempted = c.attempted,
            .reactionTimesMs = c.reactionTimes,
            .source = u"session_exit"_s});
        EXPECT_EQ(result.score, c.score);
        EXPECT_EQ(result.xpEarned, c.xp);
        EXPECT_DOUBLE_EQ(result.accuracy, c.accuracy);
        EXPECT_EQ(result.meanReactionTimeMs, c.meanMs);
        EXPECT_EQ(result.insight, c.insight);
    }
}

TEST(MicroChallengeScore, RecordsTheKindAndMetricsInOrder)
{
    const QList<std::tuple<MicroChallengeKind, CognitiveGameType, QString, QString>> kinds{
        {MicroChallengeKind::colorClash, CognitiveGameType::stroop, u"Micro: Color Clash"_s, u"MC1"_s},
        {MicroChallengeKind::quickMath, CognitiveGameType::mentalMath, u"Micro: Quick Math"_s, u"MC2"_s},
        {MicroChallengeKind::flashRecall, CognitiveGameType::memoryGrid, u"Micro: Flash Recall"_s, u"MC3"_s},
    };
    for (const auto &[kind, type, name, code] : kinds) {
        const CognitiveGameResult result = scoreMicroChallenge(
            {.kind = kind, .correct = 2, .attempted = 3, .reactionTimesMs = {1000, 1200}, .source = u"open_pause"_s});
        EXPECT_EQ(result.gameType, type);
        EXPECT_EQ(result.gameName, name);
        EXPECT_EQ(result.gameCode, code);
        // The difficulty is the same for the three kinds.
        EXPECT_EQ(result.difficultyLevel, 3);
        // Comparing the dumped text fixes the order of the keys as well as their values, which a
        // comparison by key would miss.
        EXPECT_EQ(result.metrics.dump(),
            R"({"kind":")" + info(kind).memberName.toStdString()
                + R"(","correct":2,"attempted":3,"durationSeconds":30,"source":"open_pause"})");
    }
}

} // namespace
