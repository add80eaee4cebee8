/*
 * Checks the stored progress through the levels: which levels are open, how a new result is
 * merged, and how the data survives JSON. withResult() leaves its object unchanged and returns a
 * new progress, or nothing when the play improves neither stars nor time. Tests therefore check
 * the optional before using it. The reader filters and clamps what it is given, so writing the
 * progress again yields a tidied form.
 */
#include "models/level_progress.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

LevelProgress progressOf(const char *stored)
{
    return LevelProgress::fromJson(Json::parse(stored));
}

TEST(LevelProgress, ReachedLevelsFollowTheHighestCleared)
{
    const LevelProgress &empty = LevelProgress::empty();
    EXPECT_EQ(empty, LevelProgress());
    EXPECT_EQ(empty.highestCleared(), 0);
    EXPECT_EQ(empty.currentLevel(), 1);
    EXPECT_TRUE(empty.canPlay(1));
    EXPECT_FALSE(empty.isReached(0));
    EXPECT_FALSE(empty.isReached(2));

    const auto afterFirst = empty.withResult(1, 3);
    ASSERT_TRUE(afterFirst);
    EXPECT_TRUE(afterFirst->isReached(2));
    EXPECT_FALSE(afterFirst->isReached(3));

    // Only level 7 has stars, yet level 1 counts as reached and level 8 is open. The highest
    // cleared level decides, not an unbroken run.
    const LevelProgress seventh = progressOf(R"({"stars":{"7":2}})");
    EXPECT_TRUE(seventh.isReached(1));
    EXPECT_TRUE(seventh.canPlay(8));
    EXPECT_FALSE(seventh.canPlay(9));
    EXPECT_FALSE(seventh.allCleared());

    // The highest level is found whatever the key order. After level 100 the current level stays
    // at 100 instead of becoming 101, and the stars add up to 1 + 3 + 2 = 6.
    const LevelProgress last = progressOf(R"({"stars":{"100":1,"99":3,"3":2}})");
    EXPECT_EQ(last.currentLevel(), 100);
    EXPECT_TRUE(last.allCleared());
    EXPECT_TRUE(last.isReached(100));
    EXPECT_FALSE(last.isReached(101));
    EXPECT_EQ(last.totalStars(), 6);
    EXPECT_EQ(last.starsOn(99), 3);
    EXPECT_EQ(last.starsOn(50), 0);
}

TEST(LevelProgress, GroupsOfTen)
{
    // Groups count from 0 and start at levels ending in 1, so 10 is still in group 0 and 11 opens
    // group 1.
    for (auto [level, group] : {std::pair{1, 0}, {10, 0}, {11, 1}, {55, 5}, {100, 9}})
        EXPECT_EQ(LevelProgress::blockOf(level), group) << level;
    EXPECT_EQ(LevelProgress::firstOfBlock(2), 21);
    EXPECT_EQ(LevelProgress::lastOfBlock(2), 30);
}

TEST(LevelProgress, WithResultRefusesPlaysThatChangeNothing)
{
    const LevelProgress progress = progressOf(R"({"stars":{"5":3,"6":1},"best":{"5":45000}})");
    struct Case
    {
        const char *why;
        int level, stars;
        std::optional<qint64> timeMs;
    };
    // The first row has a faster time than the stored 45000 but is still refused, because a play
    // without stars does not count. Equal stars or an equal time are no improvement either.
    const std::vector<Case> refused{
        {"no stars", 5, 0, 30000},
        {"negative stars", 6, -1, {}},
        {"level 0", 0, 3, 100},
        {"level 101", 101, 3, 100},
        {"same stars", 6, 1, {}},
        {"fewer stars", 5, 2, {}},
        {"equal time", 5, 3, 45000},
        {"slower time", 5, 3, 46000},
        {"new level, no stars", 7, 0, 1000},
    };
    for (const Case &c : refused)
        EXPECT_EQ(progress.withResult(c.level, c.stars, c.timeMs), std::nullopt) << c.why;
}

TEST(LevelProgress, WithResultKeepsTheBetterOfEach)
{
    const LevelProgress progress = progressOf(R"({"stars":{"5":3,"6":1},"best":{"5":45000}})");

    // Two stars are fewer than the stored three, but 40000 beats 45000. The time is taken and the
    // three stars stay.
    const auto faster = progress.withResult(5, 2, 40000);
    ASSERT_TRUE(faster);
    EXPECT_EQ(faster->starsOn(5), 3);
    EXPECT_EQ(faster->bestMsOn(5), 40000);
    EXPECT_EQ(faster->stars(), progress.stars());

    // Without a time, the best times are left as they were.
    const auto more = progress.withResult(6, 2);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->starsOn(6), 2);
    EXPECT_EQ(more->bestMsOn(6), std::nullopt);
    EXPECT_EQ(more->best(), progress.best());

    // The stars are the same, but a first time on a level counts as an improvement.
    const auto firstTime = progress.withResult(6, 1, 9000);
    ASSERT_TRUE(firstTime);
    EXPECT_EQ(firstTime->bestMsOn(6), 9000);

    // Stars are compared as given and clamped when written.
    const auto overfull = progressOf(R"({"stars":{"2":2}})").withResult(2, 7);
    ASSERT_TRUE(overfull);
    EXPECT_EQ(overfull->starsOn(2), 3);
    // The given 7 is again more than the stored 3, so a value is returned although nothing differs
    // in it.
    const auto againOverfull = overfull->withResult(2, 7);
    ASSERT_TRUE(againOverfull);
    EXPECT_EQ(*againOverfull, *overfull);
}

TEST(LevelProgress, ReaderTakesOnlyValidLevels)
{
    // Levels outside 1 to 100, keys that are not numbers and negative stars are dropped, and 9
    // stars become 3. The time for level 6 goes too, because that level has no stars.
    const LevelProgress progress
        = progressOf(R"({"stars":{"0":2,"101":3,"4":9,"x":1,"5":-1},"best":{"4":1200,"6":900},"blocks":[1]})");
    EXPECT_EQ(json::dump(progress.toJson()), uR"({"stars":{"4":3},"best":{"4":1200}})"_s);

    // Fractions are cut off: 2.9 becomes 2, while 0.5 becomes 0 and so removes level 8 with its
    // time. Numbers written as strings are not accepted.
    const LevelProgress truncated
        = progressOf(R"({"stars":{"3":2.9,"8":0.5,"9":"2"},"best":{"3":1500.7,"8":10,"9":"5"}})");
    EXPECT_EQ(json::dump(truncated.toJson()), uR"({"stars":{"3":2},"best":{"3":1500}})"_s);

    // In the last input the stars are a list and so unusable, which leaves the best time without a
    // cleared level.
    for (const char *notProgress : {R"([])", R"("stars")", R"(null)", R"({"stars":[1,2],"best":{"1":5}})"})
        EXPECT_EQ(progressOf(notProgress), LevelProgress::empty()) << notProgress;
    // A stored time of 0 is read as no time.
    EXPECT_EQ(progressOf(R"({"stars":{"2":1},"best":{"2":0}})").bestMsOn(2), std::nullopt);
}

TEST(LevelProgress, RoundTripKeepsFirstValueOrder)
{
    LevelProgress progress;
    // value() throws if a play is refused, so each step here has to improve something. Replaying
    // levels 9 and 2 updates their entries in place, without moving them to the end.
    for (auto [level, stars, ms] : {std::tuple{9, 1, 7000}, {2, 2, 8000}, {9, 3, 6500}, {40, 1, 9000}, {2, 3, 7500}})
        progress = progress.withResult(level, stars, ms).value();
    const QString text = uR"({"stars":{"9":3,"2":3,"40":1},"best":{"9":6500,"2":7500,"40":9000}})"_s;
    EXPECT_EQ(json::dump(progress.toJson()), text);
    const LevelProgress read = LevelProgress::fromJson(progress.toJson());
    EXPECT_EQ(read, progress);
    EXPECT_EQ(json::dump(read.toJson()), text);

    // Stars are written before best times whatever the input order, while levels keep the order in
    // which they were read.
    const LevelProgress stored = progressOf(R"({"best":{"30":100},"stars":{"30":1,"12":2}})");
    EXPECT_EQ(json::dump(stored.toJson()), uR"({"stars":{"30":1,"12":2},"best":{"30":100}})"_s);
}

} // namespace
