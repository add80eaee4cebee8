/*
 * Checks how a loosely typed answer naming phone, camera and payment apps becomes a typed record,
 * and how two such records, or two sets of reel counts, are compared. Reading drops malformed
 * parts instead of failing, and gathers the packages of the named apps into one set. Comparison
 * looks at the individual fields as well as that set.
 */
#include "models/essential_apps.h"
#include "models/reel_stats.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The set has no order, so cases using this helper say nothing about the sequence of payment apps.
QSet<QString> packagesOf(const char *text)
{
    return EssentialApps::fromMap(Json::parse(text)).packages;
}

TEST(EssentialApps, PackagesGatherEveryNamedApp)
{
    // The named apps join the listed packages, so com.dial appears although the list is empty.
    // Entries with an empty, missing or non-text package name are dropped, and so is a bare string
    // among the payments. A part of the wrong shape counts as absent: text for the list, or a
    // single object where payments should be an array.
    const struct
    {
        const char *answer;
        QSet<QString> packages;
    } cases[] = {
        {R"({"packages":[],"phone":{"packageName":"com.dial"}})", {u"com.dial"_s}},
        {R"({"packages":["com.bank","",7],"camera":{"packageName":"com.cam","name":"Camera"},
             "payments":[{"packageName":"com.pay"},{"packageName":""},"com.text",{"name":"No id"}]})",
            {u"com.bank"_s, u"com.cam"_s, u"com.pay"_s}},
        {R"({"packages":"com.a","phone":{"packageName":7},"payments":{"packageName":"com.b"}})", {}},
        {R"({})", {}},
        {R"([{"packageName":"com.a"}])", {}},
        {R"(null)", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(packagesOf(c.answer), c.packages);
    }
}

TEST(EssentialApps, NamesAndOrder)
{
    // An app without a usable name, whether empty, a number or missing, shows its package name
    // instead. Payments keep the order of the answer, with com.z ahead of com.a.
    const EssentialApps apps = EssentialApps::fromMap(Json::parse(R"({
        "phone":{"packageName":"com.dial","name":""},
        "camera":{"packageName":"com.cam","name":5},
        "payments":[{"packageName":"com.z","name":"Zed Pay"},{"packageName":"com.a"}]})"));
    // Both optionals are dereferenced next, so the test has to stop here if either is empty.
    ASSERT_TRUE(apps.phone && apps.camera);
    EXPECT_EQ(apps.phone->name, u"com.dial"_s);
    EXPECT_EQ(apps.camera->name, u"com.cam"_s);
    ASSERT_EQ(apps.payments.size(), 2);
    EXPECT_EQ(apps.payments.at(0).name, u"Zed Pay"_s);
    EXPECT_EQ(apps.payments.at(1).packageName, u"com.a"_s);
    EXPECT_EQ(apps.payments.at(1).name, u"com.a"_s);
}

TEST(EssentialApps, SameAs)
{
    const char *base = R"({"packages":["com.x"],"phone":{"packageName":"com.dial","name":"Phone"},
        "payments":[{"packageName":"com.a"},{"packageName":"com.b"}]})";
    const EssentialApps reference = EssentialApps::fromMap(Json::parse(base));
    EXPECT_TRUE(reference.sameAs(EssentialApps::fromMap(Json::parse(base))));
    EXPECT_TRUE(EssentialApps().sameAs(EssentialApps()));

    // Each variant differs from the base in one respect. Moving com.dial to the payments, or
    // adding com.x as camera, leaves the gathered set unchanged, so these two fail to match only
    // if phone, camera and payments are compared themselves. Swapping the two payments also counts
    // as a difference.
    const char *others[] = {
        R"({"packages":["com.x"],"phone":{"packageName":"com.dial","name":"Dialler"},
            "payments":[{"packageName":"com.a"},{"packageName":"com.b"}]})",
        R"({"packages":["com.x"],"payments":[{"packageName":"com.a"},{"packageName":"com.b"},{"packageName":"com.dial"}]})",
        R"({"packages":["com.x"],"phone":{"packageName":"com.dial","name":"Phone"},
            "payments":[{"packageName":"com.b"},{"packageName":"com.a"}]})",
        R"({"packages":["com.x","com.y"],"phone":{"packageName":"com.dial","name":"Phone"},
            "payments":[{"packageName":"com.a"},{"packageName":"com.b"}]})",
        R"({"packages":["com.x"],"phone":{"packageName":"com.dial","name":"Phone"},
            "camera":{"packageName":"com.x"},"payments":[{"packageName":"com.a"},{"packageName":"com.b"}]})",
    };
    for (const char *other : others) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(reference.sameAs(EssentialApps::fromMap(Json::parse(other))));
    }
}

TEST(ReelStats, SameAsComparesEveryInnerCount)
{
    // The second day has no apps, which makes the presence of a day matter: replacing it with
    // another empty day must not compare equal. An app with a count of zero likewise differs from
    // an app that is absent.
    const ReelStats base{{{u"2025-03-01"_s, {{u"com.v"_s, 3}}}, {u"2025-03-02"_s, {}}}};
    EXPECT_TRUE(base.sameAs(ReelStats{base.counts}));
    EXPECT_TRUE(ReelStats().sameAs(ReelStats()));
    EXPECT_FALSE(base.sameAs(ReelStats()));
    EXPECT_FALSE(base.sameAs(ReelStats{{{u"2025-03-01"_s, {{u"com.v"_s, 4}}}, {u"2025-03-02"_s, {}}}}));
    EXPECT_FALSE(base.sameAs(ReelStats{{{u"2025-03-01"_s, {{u"com.v"_s, 3}}}, {u"2025-03-03"_s, {}}}}));
    EXPECT_FALSE(
        base.sameAs(ReelStats{{{u"2025-03-01"_s, {{u"com.v"_s, 3}, {u"com.w"_s, 0}}}, {u"2025-03-02"_s, {}}}}));
}

} // namespace
