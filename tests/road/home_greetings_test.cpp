/*
 * Checks how a pick number and a name become a greeting with a tagline, how the first name is cut
 * out, and that one run keeps its pair.
 */
#include "widgets/home_greetings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HomeGreetings, PicksSplitIntoGreetingAndTagline)
{
    // The pick divided by 40 chooses the greeting and the remainder the tagline. So 39 is greeting
    // 0 with tagline 39, 40 is greeting 1 with tagline 0, and 2999 is greeting 74 with tagline 39.
    const QList<std::tuple<int, QString, HomeGreeting>> cases{
        {0, QString(), {u"Hey."_s, u"Let's make today count."_s}},
        {0, u"Ana"_s, {u"Hey, Ana."_s, u"Let's make today count."_s}},
        {2999, QString(), {u"Big things today."_s, u"Momentum starts here."_s}},
        {40, QString(), {u"Hi."_s, u"Let's make today count."_s}},
        {39, QString(), {u"Hey."_s, u"Momentum starts here."_s}},
        // "Ready to vorez?" is greeting 29: the question mark moves behind the name.
        {29 * 40 + 3, QString(), {u"Ready to vorez?"_s, u"Your vorez is a superpower."_s}},
        {29 * 40 + 3, u"Sam"_s, {u"Ready to vorez, Sam?"_s, u"Your vorez is a superpower."_s}},
    };
    for (const auto &[pick, name, expected] : cases) {
        SCOPED_TRACE(pick);
        EXPECT_EQ(HomeGreetings::at(pick, name), expected);
    }
}

TEST(HomeGreetings, FirstNameIsTheFirstWord)
{
    const QList<std::pair<QString, QString>> cases{
        {QString(), QString()},
        {u"   "_s, QString()},
        {u"Ana"_s, u"Ana"_s},
        {u"  Ana Maria\tLopez "_s, u"Ana"_s},
    };
    for (const auto &[full, first] : cases)
        EXPECT_EQ(HomeGreetings::firstName(full), first) << full.toStdString();
    // A name of blanks must give the greeting without a comma.
    EXPECT_EQ(HomeGreetings::at(0, HomeGreetings::firstName(u"   "_s)).greeting, u"Hey."_s);
}

TEST(HomeGreetings, OnePairPerRun)
{
    const HomeGreeting first = HomeGreetings::forLaunch(u"Ana"_s);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(HomeGreetings::forLaunch(u"Ana"_s), first);
    // The greeting text contains the name, so just the taglines can be compared across different
    // names.
    EXPECT_EQ(HomeGreetings::forLaunch(QString()).tagline, first.tagline);
}

} // namespace
