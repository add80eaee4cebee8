/*
 * Turns one row of the maths table into a playable level: its topic line, tips and newly
 * introduced rules, and the tries rolled from it. A try first settles its twists, the fixed ones
 * plus a random draw from those introduced earlier, and these then decide how questions are
 * generated, how long each lasts and whether it is hidden. What counts as new or earlier is found
 * by scanning the table for the first row that matches.
 */
#include "games/levels/math_level.h"

#include "games/levels/level_random.h"
#include "games/levels/surprise_rule.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int mathLevelCount = 100;

// An empty list gives an empty string, since value(0) falls back to one; three labels become "a, b
// and c".
QString joinLabels(const QStringList &labels)
{
    if (labels.size() <= 1) {
        return labels.value(0);
    }
    return labels.mid(0, labels.size() - 1).join(u", "_s) + u" and "_s + labels.last();
}

int hideAfterMsFor(int level)
{
    if (level <= 50) {
        return 2500;
    }
    return level <= 80 ? 2000 : 1500;
}

} // namespace

MathLevel::MathLevel(const MathLevelRow &row)
    : QuizLevel(row.level, row.questionCount, row.secondsPerQuestion, row.surpriseCount)
    , m_kinds(row.kinds)
    , m_twists(row.twists)
{ }

MathLevel MathLevel::of(int level)
{
    // Levels start at 1 and rows at 0, hence the − 1 after clamping: 0 reads the first row and 250
    // the last.
    return MathLevel(mathLevelTable().at(std::clamp(level, 1, mathLevelCount) - 1));
}

int MathLevel::firstLevel(const std::function<bool(const MathLevelRow &)> &test)
{
    for (const MathLevelRow &row : mathLevelTable()) {
        if (test(row)) {
            return row.level;
        }
    }
    // One past the last level, so something that no row holds never counts as introduced before a
    // level.
    return mathLevelCount + 1;
}

int MathLevel::introducedAt(MathTwist twist)
{
    return firstLevel([twist](const MathLevelRow &row) { return row.twists.contains(twist); });
}

QString MathLevel::topic() const
{
    QStringList labels;
    for (MathKind kind : allMathKinds()) {
        if (m_kinds.contains(kind)) {
            labels.append(info(kind).label);
        }
    }
    QString text = joinLabels(labels);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

QStringList MathLevel::tips() const
{
    QStringList tips;
    const QList<MathKind> &kinds = allMathKinds();
    // Walks backwards to favour the kinds latest in the enum: with add1, sub1 and table, the tips
    // are those of table and then sub1.
    for (auto it = kinds.rbegin(); it != kinds.rend() && tips.size() < 2; ++it) {
        if (m_kinds.contains(*it)) {
            tips.append(info(*it).tip);
        }
    }
    return tips;
}

QStringList MathLevel::newRules() const
{
    // Everything would be new on the first level, so it announces nothing.
    if (level() == 1) {
        return {};
    }
    QStringList rules;
    for (MathKind kind : allMathKinds()) {
        if (m_kinds.contains(kind)
            && firstLevel([kind](const MathLevelRow &row) { return row.kinds.contains(kind); }) == level()) {
            rules.append(info(kind).rule);
        }
    }
    for (MathTwist twist : m_twists) {
        if (introducedAt(twist) == level()) {
            rules.append(info(twist).rule);
        }
    }
    const auto &table = mathLevelTable();
    // The comparison is strict: after rows with at most 1 surprise, the first row with 2 gets the
    // rule, and a later row with 2 doesn't.
    const bool firstWithThisMany = std::all_of(table.begin(), table.begin() + (level() - 1),
        [this](const MathLevelRow &row) { return row.surpriseCount < surpriseCount(); });
    if (surpriseCount() > 0 && firstWithThisMany) {
        rules.append(trySurpriseRule(surpriseCount()));
    }
    return rules;
}

int MathLevel::secondsFor(const MathTwists &twists) const
{
    int seconds = secondsPerQuestion();
    for (MathTwist twist : twists) {
        seconds += info(twist).extraSeconds;
    }
    return seconds;
}

QList<MathTwist> MathLevel::randomPool() const
{
    QList<MathTwist> pool;
    for (MathTwist twist : allMathTwists()) {
        // Being strictly earlier matters: a surprise twist has always had its rule shown on a
        // previous level.
        if (introducedAt(twist) < level() && suits(twist, m_kinds) && !m_twists.contains(twist)) {
            pool.append(twist);
        }
    }
    return pool;
}

MathTwists MathLevel::rollTwists(LevelRandom &random) const
{
    MathTwists twists = m_twists;
    QList<MathTwist> pool = randomPool();
    // The whole pool is shuffled even if no surprise is taken, so the number of draws depends on
    // the pool and not on the surprise count.
    random.shuffle(pool);
    for (qsizetype i = 0; i < pool.size() && i < surpriseCount(); ++i) {
        twists.insert(pool.at(i));
    }
    return twists;
}

QuizAttempt MathLevel::roll(LevelRandom &random) const
{
    // Twists are drawn before any question, so a scripted random source has to supply their draws
    // first.
    const MathTwists twists = rollTwists(random);
    QuizAttempt attempt;
    // Questions in a chain build on each other's answers and so are made as one list; otherwise
    // each question draws its kind and then its own numbers.
    if (twists.contains(MathTwist::chain)) {
        attempt.questions = chain(random, m_kinds, questionCount());
    } else {
        const bool missing = twists.contains(MathTwist::missing);
        for (int i = 0; i < questionCount(); ++i) {
            const MathKind kind = m_kinds.at(random.below(static_cast<int>(m_kinds.size())));
            attempt.questions.append(question(random, kind, missing));
        }
    }
    attempt.secondsPerQuestion = secondsFor(twists);
    attempt.typeIn = twists.contains(MathTwist::typeIn);
    for (MathTwist twist : twists) {
        attempt.twistLabels.append(info(twist).label);
    }
    if (twists.contains(MathTwist::flash)) {
        attempt.hideAfterMs = hideAfterMsFor(level());
    }
    return attempt;
}
