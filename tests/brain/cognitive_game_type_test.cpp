/*
 * Pins the fixed facts of each game type and domain: order, names, codes, domains and labels. One
 * table drives the first test, which walks it in step with allCognitiveGameTypes() and checks the
 * name lookup in both directions. The other tests cover names the lookup must reject and the order
 * of the domain labels.
 */
#include "models/cognitive_game_type.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Row
{
    CognitiveGameType type;
    QString name, displayName, code;
    CognitiveDomain domain;
};

TEST(CognitiveGameType, TableInEnumerationOrder)
{
    using G = CognitiveGameType;
    using D = CognitiveDomain;
    // Row order is part of the expectation, because row i is compared with element i of the
    // enumeration list. Display names cannot be derived from member names: flanker shows as "Arrow
    // Vorez" and wordRecall as "Memory Test".
    const std::vector<Row> rows{
        {G::memoryGrid, u"memoryGrid"_s, u"Memory Grid"_s, u"M01"_s, D::memory},
        {G::reactionTest, u"reactionTest"_s, u"Reaction Test"_s, u"S01"_s, D::speed},
        {G::stroop, u"stroop"_s, u"Stroop Test"_s, u"F02"_s, D::vorez},
        {G::digitSpan, u"digitSpan"_s, u"Digit Span"_s, u"M02"_s, D::memory},
        {G::mentalMath, u"mentalMath"_s, u"Mental Math"_s, u"MAT01"_s, D::logic},
        {G::logicPatterns, u"logicPatterns"_s, u"Logic Patterns"_s, u"L01"_s, D::logic},
        {G::schulteTable, u"schulteTable"_s, u"Schulte Table"_s, u"F09"_s, D::speed},
        {G::flanker, u"flanker"_s, u"Arrow Vorez"_s, u"F10"_s, D::vorez},
        {G::objectTracking, u"objectTracking"_s, u"Object Tracking"_s, u"F11"_s, D::vorez},
        {G::sart, u"sart"_s, u"Sustained Attention"_s, u"F12"_s, D::vorez},
        {G::stellwickConnections, u"stellwickConnections"_s, u"Stellwick Connections"_s, u"L10"_s, D::logic},
        {G::wordRecall, u"wordRecall"_s, u"Memory Test"_s, u"M03"_s, D::memory},
        {G::nBack, u"nBack"_s, u"N-Back"_s, u"F13"_s, D::vorez},
    };
    // Fatal on mismatch, since the loop uses the row number to index the other list.
    ASSERT_EQ(allCognitiveGameTypes().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(allCognitiveGameTypes()[i], row.type);
        EXPECT_EQ(memberName(row.type), row.name);
        EXPECT_EQ(cognitiveGameTypeFromName(row.name), row.type);
        EXPECT_EQ(displayName(row.type), row.displayName);
        EXPECT_EQ(code(row.type), row.code);
        EXPECT_EQ(domainOf(row.type), row.domain);
    }
}

TEST(CognitiveGameType, NamesMatchExactly)
{
    // The lookup respects case, separators and leading spaces, and it does not accept display
    // names.
    for (const QString &name : {u"MemoryGrid"_s, u"memory_grid"_s, u"Memory Grid"_s, QString(), u" stroop"_s})
        EXPECT_EQ(cognitiveGameTypeFromName(name), std::nullopt) << name.toStdString();
}

TEST(CognitiveDomain, OrderAndLabels)
{
    const auto &domains = allCognitiveDomains();
    // Stops here on a mismatch, because the loop indexes the four labels by domain position.
    ASSERT_EQ(domains.size(), 4u);
    const QStringList labels{u"Vorez"_s, u"Memory"_s, u"Speed"_s, u"Logic"_s};
    for (std::size_t i = 0; i < domains.size(); ++i)
        EXPECT_EQ(label(domains[i]), labels[qsizetype(i)]);
}

} // namespace
