#include "models/cognitive_game_result.h"

#include "models/cognitive_json.h"
#include "models/saturating.h"

#include <cmath>

using cognitive_json::truncatedInt;

namespace {

int readTruncated(const Json &object, std::string_view key, int fallback)
{
    const Json *value = json::member(object, key);
    return value ? truncatedInt(*value).value_or(fallback) : fallback;
}

} // namespace

CognitiveGameResult CognitiveGameResult::fromJson(const Json &value)
{
    CognitiveGameResult result;
    result.gameType
        = cognitiveGameTypeFromName(json::readString(value, "gameType")).value_or(CognitiveGameType::memoryGrid);
    result.gameName = json::readOptString(value, "gameName").value_or(displayName(result.gameType));
    result.gameCode = json::readOptString(value, "gameCode").value_or(code(result.gameType));
    result.score = readTruncated(value, "score", 0);
    result.accuracy = json::readDouble(value, "accuracy", 0.0);
    result.meanReactionTimeMs = readTruncated(value, "meanReactionTimeMs", 0);
    result.difficultyLevel = readTruncated(value, "difficultyLevel", 1);
    result.xpEarned = readTruncated(value, "xpEarned", 0);
    result.insight = json::readString(value, "insight");
    if (const Json *metrics = json::member(value, "metrics"); metrics && metrics->is_object())
        result.metrics = *metrics;
    if (const auto completedAt = json::readOptString(value, "completedAt"))
        result.completedAt = PreciseDateTime::parseIso(*completedAt).value_or(PreciseDateTime::now());
    return result;
}

Json CognitiveGameResult::toJson() const
{
    Json out = Json::object();
    out["gameType"] = json::str(memberName(gameType));
    out["gameName"] = json::str(gameName);
    out["gameCode"] = json::str(gameCode);
    out["score"] = score;
    out["accuracy"] = accuracy;
    out["meanReactionTimeMs"] = meanReactionTimeMs;
    out["difficultyLevel"] = difficultyLevel;
    out["xpEarned"] = xpEarned;
    out["insight"] = json::str(insight);
    out["metrics"] = metrics;
    out["completedAt"] = json::str(completedAt.toIsoString());
    return out;
}

int CognitiveGameResult::accuracyPercent() const
{
    // The accuracy is a share of trials, so a product a hair under a whole number is the error of
    // the floating-point product, not a fraction to drop: 29 of 50 gives 57.99999999999999.
    // No share of fewer than a million trials lies that close to a whole percent without being one.
    const double percent = accuracy * 100;
    const double whole = std::round(percent);
    return saturating::truncated<int>(std::abs(percent - whole) < 1e-6 ? whole : percent);
}
