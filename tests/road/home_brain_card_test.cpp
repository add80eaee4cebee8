/*
 * Checks when the brain card shows an index and which game it suggests next, using engines loaded
 * with a made-up score history.
 */
#include "desktop/home/home_brain_card.h"
#include "services/cognitive_engine.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<CognitiveEngine> engineWith(const QList<std::pair<CognitiveGameType, int>> &scores)
{
    QList<CognitiveGameResult> history;
    for (const auto &[game, score] : scores) {
        CognitiveGameResult result;
        result.gameType = game;
        result.score = score;
        history.append(result);
    }
    auto engine = std::make_unique<CognitiveEngine>();
    engine->load(history, Json::object());
    return engine;
}

TEST(HomeBrainCard, IndexWaitsForThreeScoredGames)
{
    using G = CognitiveGameType;
    // Memory 650 and speed 450.5: two games.
    const QList<std::pair<G, int>> two{
        {G::memoryGrid, 600}, {G::memoryGrid, 700}, {G::reactionTest, 400}, {G::reactionTest, 501}};
    const auto notYet = engineWith(two);
    ASSERT_TRUE(notYet->trainingIndexAt().has_value());
    EXPECT_EQ(HomeBrainCard::shownIndex(*notYet), std::nullopt);

    // Speed averages (400 + 501) / 2 = 450.5 and is shown as 451. The mean of the three areas is
    // (650 + 450.5 + 800) / 3 = 633.5, shown as 634. Speed is the lowest of the three, so it is
    // the one to train next; with no history there is no suggestion.
    QList<std::pair<G, int>> three = two;
    three.append({{G::mentalMath, 800}, {G::mentalMath, 800}}); // logic 800
    const auto scored = engineWith(three);
    EXPECT_EQ(HomeBrainCard::shownIndex(*scored), 634);
    EXPECT_EQ(HomeBrainCard::trainNextLine(*scored), u"Train next: Speed 451"_s);

    EXPECT_EQ(HomeBrainCard::trainNextLine(*engineWith({})), std::nullopt);
}

} // namespace
