/*
 * Checks the texts shown on the phone when an app is blocked: the status line, the badge and the
 * quote that changes with the minute. The fixture builds a session and a rule's block status, and
 * the first test passes both through BlockSituation::of to see which case wins. The quote tests
 * compare the index for a given millisecond with worked numbers, then walk the whole table for
 * repeats, length and out-of-range indexes.
 */
#include "data/block_quotes.h"
#include "screens/block/block_situation.h"
#include "test_environment.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

class PhoneBlockTextsTest : public TestEnvironment
{
protected:
    VorezSession session(int minutes) const
    {
        VorezSession session;
        session.id = u"s1"_s;
        session.startedAt = Clock::nowMs();
        session.expiresAt = session.startedAt + minutes * 60'000;
        session.durationMinutes = minutes;
        session.blockedPackageNames = {u"a.app"_s};
        return session;
    }
    static RuleBlockStatus rule(RuleBlockReason reason)
    {
        BlockingRule rule;
        rule.id = u"r1"_s;
        rule.appPackageName = u"a.app"_s;
        rule.type = RuleType::both;
        rule.startTime = QTime(9, 0);
        rule.endTime = QTime(17, 0);
        rule.dailyLimitMinutes = 60;
        // The reason is set by hand, not worked out from the rule; 70 minutes used against a limit
        // of 60 fits the usage cases.
        return {.isBlocked = true, .reason = reason, .rule = rule, .usedMinutes = 70};
    }
};

TEST_F(PhoneBlockTextsTest, StatusLineAndBadgeByTheFirstMatchingCase)
{
    VorezSession lapsed = session(10);
    // One millisecond on, the end set below falls exactly on the start, so the session is over
    // without ending before it began.
    clock->advance(1);
    lapsed.expiresAt = Clock::nowMs() - 1; // ended, not completed yet
    const std::optional<VorezSession> none;
    struct Case
    {
        std::optional<VorezSession> session;
        RuleBlockStatus status;
        QString line;
        QString badge; // empty: a rule card instead
    };
    // A running session outranks a rule that also blocks, while a lapsed one counts as no session
    // and gives the same texts as no session and no rule.
    const QList<Case> cases{
        {none, rule(RuleBlockReason::scheduleActive), u"is blocked by schedule"_s, {}},
        {none, rule(RuleBlockReason::usageLimitReached), u"Daily limit reached"_s, {}},
        {none, rule(RuleBlockReason::both), u"is blocked by Stellwick"_s, {}},
        {none, {}, u"is blocked by Stellwick"_s, u"Stellwick Protection Active"_s},
        {session(25), rule(RuleBlockReason::usageLimitReached), u"You're in Vorez Mode"_s, u"25:00 remaining"_s},
        {lapsed, {}, u"is blocked by Stellwick"_s, u"Stellwick Protection Active"_s},
    };
    for (const Case &c : cases) {
        const BlockSituation situation = BlockSituation::of(c.session, 0, c.status, u"a.app"_s);
        EXPECT_EQ(situation.phoneStatusLine(), c.line);
        EXPECT_EQ(situation.ruleOnly, c.badge.isEmpty()) << c.line.toStdString();
        if (!c.badge.isEmpty()) {
            EXPECT_EQ(situation.phoneBadge(), c.badge);
        }
    }
}

TEST_F(PhoneBlockTextsTest, QuoteOfTheMinute)
{
    // Minute m gives m * 7919 % 1025: minute 1 gives 744, and minute 2 gives 1488 - 1025 = 463.
    // The largest qint64 falls on minute 562 of the run, which gives 953.
    const QList<std::pair<qint64, int>> cases{
        {0, 0},
        {59'999, 0},
        {60'000, 744},
        {120'000, 463},
        {-1, 0}, // rounded towards zero: still minute 0
        {-60'000, 1025 - 744}, // before the epoch the remainder stays in the table
        {1025LL * 60'000, 0}, // the run of 1,025 minutes starts again
        {std::numeric_limits<qint64>::max(),
            int((((std::numeric_limits<qint64>::max() / 60'000) % 1025) * 7919) % 1025)},
    };
    for (const auto &[ms, index] : cases)
        EXPECT_EQ(BlockQuotes::indexAt(ms), index) << ms;
    // One full run must reach each index once; a multiplier sharing a factor with the count would
    // skip some.
    QSet<int> seen;
    for (qint64 minute = 0; minute < BlockQuotes::count; ++minute)
        seen.insert(BlockQuotes::indexAt(minute * 60'000));
    EXPECT_EQ(seen.size(), BlockQuotes::count);
}

TEST_F(PhoneBlockTextsTest, QuotesAreDistinctShortLines)
{
    QSet<QString> quotes;
    // Punctuation counts only before a space or the end, so "Wait... go." has two sentences, not
    // four.
    const QRegularExpression sentenceEnd(u"[.!?](\\s|$)"_s);
    for (int index = 0; index < BlockQuotes::count; ++index) {
        const QString quote = BlockQuotes::at(index);
        quotes.insert(quote);
        const qsizetype sentences = quote.count(sentenceEnd);
        EXPECT_TRUE(sentences >= 1 && sentences <= 3) << index << ": " << quote.toStdString();
        EXPECT_LE(quote.size(), 160) << index;
    }
    EXPECT_EQ(quotes.size(), BlockQuotes::count);
    EXPECT_TRUE(BlockQuotes::at(BlockQuotes::count).isEmpty());
    EXPECT_TRUE(BlockQuotes::at(-1).isEmpty());
}

} // namespace
