/*
 * Checks how a number of misses becomes a star rating, and the texts that tell a player the
 * limits.
 */
#include "models/miss_stars.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(MissStars, StarsByMisses)
{
    // The arguments act as percentages of the items, rounded to whole misses. For 24 items, 2.4
    // and 6 give limits of 2 and 6; for 6 items, 0.6 and 1.5 give 1 and 2. With no items the
    // limits are still 1 and 2. Misses are not rounded, so 2.5 is over a limit of 2.
    const MissStars grid(10, 25);
    for (auto [items, misses, stars] :
        {std::tuple{24, 0.0, 3}, {24, -1.0, 3}, {24, 0.5, 2}, {24, 1.0, 2}, {24, 2.0, 2}, {24, 2.5, 1}, {24, 3.0, 1},
            {24, 6.0, 1}, {24, 7.0, 0}, {6, 1.0, 2}, {6, 2.0, 1}, {6, 3.0, 0}, {0, 1.0, 2}, {0, 2.0, 1}})
        EXPECT_EQ(grid.starsFor(items, misses), stars) << items << " items, " << misses << " misses";
    const MissStars words(15, 30);
    EXPECT_EQ(words.starsFor(20, 3), 2);
    EXPECT_EQ(words.starsFor(20, 6), 1);
    EXPECT_EQ(words.starsFor(20, 7), 0);
}

TEST(MissStars, Texts)
{
    const MissStars grid(10, 25);
    EXPECT_EQ(grid.goals(24), u"Clear: up to 6 misses · 2 stars: up to 2 misses · 3 stars: no misses"_s);
    EXPECT_EQ(grid.goals(6), u"Clear: up to 2 misses · 2 stars: up to 1 miss · 3 stars: no misses"_s);
    EXPECT_EQ(grid.requirement(24), u"At most 6 misses"_s);
    EXPECT_EQ(grid.nextStarHint(1, 24), u"2 stars: up to 2 misses"_s);
    EXPECT_EQ(grid.nextStarHint(1, 6), u"2 stars: up to 1 miss"_s);
    EXPECT_EQ(grid.nextStarHint(2, 6), u"3 stars: no misses"_s);
    // There is no hint before the first star or after the third.
    EXPECT_EQ(grid.nextStarHint(0, 6), std::nullopt);
    EXPECT_EQ(grid.nextStarHint(3, 6), std::nullopt);

    // Negative counts read as none, and whole numbers are shown without decimals.
    for (auto [misses, text] : {std::pair{0.0, u"No misses"_s}, {-2.0, u"No misses"_s}, {1.0, u"1 miss"_s},
             {2.0, u"2 misses"_s}, {2.5, u"2.5 misses"_s}, {0.25, u"0.25 misses"_s}, {12.0, u"12 misses"_s}})
        EXPECT_EQ(MissStars::describe(misses), text) << misses;
}

} // namespace
