/*
 * Turns the tally of one finished run into the result that is shown and recorded. Accuracy gives
 * up to 600 points, speed up to 300 and the count of correct answers up to 100, and the XP then
 * follows from the clamped score. It keeps no state, so the same tally gives the same result.
 */
#include "games/views/micro_challenge/micro_challenge_score.h"

#include "games/views/game_kit/mean_ms.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int durationSeconds = 30;

QString insightFor(int correct, double accuracy)
{
    if (correct == 0)
        return u"A rep is a rep. Next time, slow down for the first answer and let the rhythm build."_s;
    if (accuracy >= 0.8)
        return u"Sharp. You turned a scroll reflex into %1 clean reps."_s.arg(correct);
    return u"Good interruption. Accuracy beats speed here, so take the extra half second."_s;
}

} // namespace

CognitiveGameResult scoreMicroChallenge(const MicroChallengeTally &tally)
{
    // A run without attempts has accuracy 0 instead of a division by zero.
    const double accuracy = tally.attempted > 0 ? std::clamp(double(tally.correct) / tally.attempted, 0.0, 1.0) : 0.0;
    const int meanReactionMs = meanMs(tally.reactionTimesMs, 0);
    // A mean of 900 ms or less earns the full 300, 1500 ms earns 200, and 2700 ms or more earns 0.
    // A mean of 0 stands for no recorded times and must not count as the fastest answer.
    const int speed
        = meanReactionMs == 0 ? 0 : int(std::round(300.0 - std::clamp((meanReactionMs - 900) / 6.0, 0.0, 300.0)));
    // With 4 of 5 correct at a mean of 1500 ms this is 480 + 200 + 48 = 728, which gives 15 + 8 =
    // 23 XP below.
    const int score
        = std::clamp(int(std::round(600.0 * accuracy + speed + std::min(12 * tally.correct, 100))), 60, 1000);
    const MicroChallengeKindInfo kind = info(tally.kind);

    Json metrics = Json::object();
    metrics["kind"] = kind.memberName.toStdString();
    metrics["correct"] = tally.correct;
    metrics["attempted"] = tally.attempted;
    metrics["durationSeconds"] = durationSeconds;
    metrics["source"] = tally.source.toStdString();

    return CognitiveGameResult{
        .gameType = kind.recordedAs,
        .gameName = u"Micro: "_s + kind.name,
        .gameCode = kind.code,
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = meanReactionMs,
        .difficultyLevel = 3,
        .xpEarned = int(std::round(score / 50.0)) + 8,
        .insight = insightFor(tally.correct, accuracy),
        .metrics = std::move(metrics),
    };
}
