/*
 * Tests what the controller keeps beside the game history: stars and times for the levels of a
 * game, and the marks for the daily and bonus challenge. Progress is changed in memory and
 * announced first and saved afterwards, so tests look at the controller, the notification count
 * and the storage separately. The day marks depend on the clock, which the test moves.
 */
#include "await.h"
#include "brain_fixture.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

using Game = CognitiveGameType;

class BrainLevelsTest : public BrainFixture
{
};

TEST_F(BrainLevelsTest, CampaignProgressChangesBeforeTheFirstWait)
{
    start();
    EXPECT_TRUE(controller().canPlayLevel(Game::mentalMath, 1));
    EXPECT_FALSE(controller().canPlayLevel(Game::mentalMath, 2));
    EXPECT_EQ(controller().levelProgress(Game::mentalMath), LevelProgress::empty());

    // A QCoro task runs at once up to its first wait. The checks before awaitOrFail() therefore
    // prove that the stars, the opened level 2 and the one notification do not wait for the save.
    QCoro::Task<void> saving = controller().saveLevelResult(Game::mentalMath, 1, 2, 5000);
    EXPECT_EQ(controller().levelProgress(Game::mentalMath).starsOn(1), 2);
    EXPECT_TRUE(controller().canPlayLevel(Game::mentalMath, 2));
    EXPECT_EQ(notifications, 1);
    awaitOrFail(std::move(saving));
    awaitOrFail(controller().saveLevelResult(Game::schulteTable, 1, 3));

    const Json stored = StorageService::instance().getLevelProgress();
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at("mentalMath"), controller().levelProgress(Game::mentalMath).toJson());
    EXPECT_EQ(stored.at("schulteTable"), controller().levelProgress(Game::schulteTable).toJson());
}

TEST_F(BrainLevelsTest, APlayThatChangesNothingIsNotStored)
{
    start();
    awaitOrFail(controller().saveLevelResult(Game::wordRecall, 1, 2, 5000));
    const Json stored = StorageService::instance().getLevelProgress();
    const int seen = notifications;
    // None of these improves on 2 stars in 5000 ms: fewer stars with a slower time, the same stars
    // without a time, and a faster run with 0 stars. Levels 0 and 101 are refused whatever the
    // result.
    const struct
    {
        int level;
        int stars;
        std::optional<qint64> timeMs;
    } plays[] = {{1, 1, 6000}, {1, 2, std::nullopt}, {1, 0, 1000}, {0, 3, 1000}, {101, 3, 1000}};
    for (const auto &play : plays)
        awaitOrFail(controller().saveLevelResult(Game::wordRecall, play.level, play.stars, play.timeMs));
    EXPECT_EQ(notifications, seen);
    EXPECT_EQ(StorageService::instance().getLevelProgress(), stored);
}

TEST_F(BrainLevelsTest, DayMarksLapseAtMidnight)
{
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(23, 50)));
    start();
    EXPECT_FALSE(controller().isDailyChallengeDone());
    awaitOrFail(controller().markDailyChallengeDone());
    awaitOrFail(controller().setBonusChallengeUnlocked(true));
    EXPECT_EQ(notifications, 2);
    EXPECT_TRUE(controller().isDailyChallengeDone());
    EXPECT_TRUE(controller().isBonusChallengeUnlocked());

    // Only 20 minutes have passed, so the marks go by the calendar date and not by their age.
    clock->set(QDateTime(QDate(2025, 3, 4), QTime(0, 10)));
    EXPECT_FALSE(controller().isDailyChallengeDone());
    EXPECT_FALSE(controller().isBonusChallengeUnlocked());

    awaitOrFail(controller().setBonusChallengeUnlocked(true));
    awaitOrFail(controller().setBonusChallengeUnlocked(false));
    EXPECT_FALSE(controller().isBonusChallengeUnlocked());
}

} // namespace
