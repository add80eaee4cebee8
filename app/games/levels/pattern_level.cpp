/*
 * Turns one row of the level table into playable tries and into the texts that introduce the
 * level. roll() settles the twists once and then makes each question from a randomly drawn kind,
 * so a whole try shares its twists, time limit and answer mode. question() takes a finished
 * sequence from make(), blanks one or two terms and offers near misses beside the answer, while
 * oddOne() spoils a term instead. What is new, or may come as a surprise, is found by searching
 * the table for the first level that uses it, so the rows must stay in level order.
 */
#include "games/levels/pattern_level.h"

#include "games/levels/level_random.h"
#include "games/levels/surprise_rule.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Must agree with the table: of() reads up to index 99, and firstLevel() uses one more than this
// for "not found".
constexpr int levelCount = 100;

const QString termSeparator = u",  "_s; // comma and two spaces between shown terms

int vanishAfterMs(int level)
{
    if (level <= 50) {
        return 4000;
    }
    return level <= 80 ? 3500 : 3000;
}

QStringList shownTerms(const PatternRow &row, qsizetype count)
{
    QStringList terms;
    for (qsizetype i = 0; i < count; ++i) {
        terms.append(row.show(i));
    }
    return terms;
}

QString pair(const QString &first, const QString &second)
{
    return first + u", "_s + second;
}

} // namespace

PatternLevel::PatternLevel(const PatternLevelRow &row)
    : QuizLevel(row.level, row.questionCount, row.secondsPerQuestion, row.surpriseCount)
    , m_kinds(row.kinds)
    , m_twists(row.twists)
{ }

PatternLevel PatternLevel::of(int level)
{
    return PatternLevel(patternLevelTable().at(std::clamp(level, 1, levelCount) - 1));
}

int PatternLevel::firstLevel(const std::function<bool(const PatternLevelRow &)> &test)
{
    for (const PatternLevelRow &row : patternLevelTable()) {
        if (test(row)) {
            return row.level;
        }
    }
    // 101 lies above every playable level, so a twist that no row fixes fails the "introduced
    // earlier" test in randomPool().
    return levelCount + 1;
}

int PatternLevel::introducedAt(PatternTwist twist)
{
    return firstLevel([twist](const PatternLevelRow &row) { return row.twists.contains(twist); });
}

QString PatternLevel::topic() const
{
    QStringList labels;
    for (PatternKind kind : allPatternKinds()) {
        if (m_kinds.contains(kind)) {
            labels.append(info(kind).label);
        }
    }
    if (labels.size() <= 1) {
        // value(0) gives an empty string for an empty list, where at(0) would assert.
        return u"Patterns: "_s + labels.value(0);
    }
    return u"Patterns: "_s + labels.mid(0, labels.size() - 1).join(u", "_s) + u" and "_s + labels.last();
}

QStringList PatternLevel::newRules() const
{
    if (level() == 1) {
        return {};
    }
    QStringList rules;
    for (PatternKind kind : allPatternKinds()) {
        if (m_kinds.contains(kind)
            && firstLevel([kind](const PatternLevelRow &row) { return row.kinds.contains(kind); }) == level()) {
            rules.append(info(kind).rule);
        }
    }
    for (PatternTwist twist : m_twists) {
        if (introducedAt(twist) == level()) {
            rules.append(info(twist).rule);
        }
    }
    const auto &rows = patternLevelTable();
    // A surprise count is announced only when every earlier row has a smaller one. If the rows so
    // far held 0 and 1, a first 2 is announced, but the next level with 2 stays quiet.
    const bool firstWithThisMany = std::all_of(rows.begin(), rows.begin() + (level() - 1),
        [this](const PatternLevelRow &row) { return row.surpriseCount < surpriseCount(); });
    if (surpriseCount() > 0 && firstWithThisMany) {
        rules.append(trySurpriseRule(surpriseCount()));
    }
    return rules;
}

QStringList PatternLevel::tips() const
{
    QStringList tips;
    const QList<PatternKind> &kinds = allPatternKinds();
    // Walks the kinds backwards, so the tips come from the two latest declared kinds of this
    // level.
    for (auto it = kinds.rbegin(); it != kinds.rend() && tips.size() < 2; ++it) {
        if (m_kinds.contains(*it)) {
            tips.append(info(*it).tip);
        }
    }
    return tips;
}

int PatternLevel::secondsFor(const PatternTwists &twists) const
{
    int seconds = secondsPerQuestion();
    for (PatternTwist twist : twists) {
        seconds += info(twist).extraSeconds;
    }
    return seconds;
}

QList<PatternTwist> PatternLevel::randomPool() const
{
    QList<PatternTwist> pool;
    for (PatternTwist twist : allPatternTwists()) {
        // The strict comparison keeps out a twist first fixed at this very level, so a surprise is
        // one the campaign has already introduced.
        if (introducedAt(twist) < level() && suits(twist, m_kinds) && !m_twists.contains(twist)) {
            pool.append(twist);
        }
    }
    return pool;
}

PatternTwists PatternLevel::rollTwists(LevelRandom &random) const
{
    PatternTwists twists = m_twists;
    QList<PatternTwist> pool = randomPool();
    random.shuffle(pool);
    int added = 0;
    for (PatternTwist candidate : pool) {
        if (added >= surpriseCount()) {
            break;
        }
        // Checks against fixed twists and surprises already taken. A clashing candidate is passed
        // over without using up a surprise, so the try gets fewer than surpriseCount() only when
        // the pool runs out.
        const bool clashes = std::any_of(
            twists.begin(), twists.end(), [candidate](PatternTwist held) { return clashesWith(candidate, held); });
        if (!clashes) {
            twists.insert(candidate);
            ++added;
        }
    }
    return twists;
}

QuizAttempt PatternLevel::roll(LevelRandom &random) const
{
    const PatternTwists twists = rollTwists(random);
    QuizAttempt attempt;
    for (int i = 0; i < questionCount(); ++i) {
        // Drawn anew for each question, so a kind may repeat within a try or not turn up at all.
        // The row needs at least one kind.
        const PatternKind kind = m_kinds.at(random.below(static_cast<int>(m_kinds.size())));
        attempt.questions.append(question(random, kind, twists));
    }
    attempt.secondsPerQuestion = secondsFor(twists);
    attempt.typeIn = twists.contains(PatternTwist::typeIn);
    for (PatternTwist twist : twists) {
        attempt.twistLabels.append(info(twist).label);
    }
    if (twists.contains(PatternTwist::vanish)) {
        attempt.hideAfterMs = vanishAfterMs(level());
    }
    return attempt;
}

QuizQuestion PatternLevel::question(LevelRandom &random, PatternKind kind, const PatternTwists &twists) const
{
    // Odd-one-out questions have no blank and no rule check, so the twists do not reach them; a
    // try's time and typeIn still apply.
    if (kind == PatternKind::oddOne) {
        return oddOne(random);
    }
    // Counts the terms before the blank at the end. The sequence is made one or two terms longer,
    // so the answers come from the same generator as the visible terms.
    const int shown = std::max(info(kind).minTerms, level() <= 50 ? 5 : 4);
    const bool nextTwo = twists.contains(PatternTwist::nextTwo);
    const PatternRow sequence = make(random, kind, nextTwo ? shown + 2 : shown + 1);

    QuizQuestion q;
    q.explanation = sequence.ruleText + u' ' + shownTerms(sequence, sequence.values.size()).join(u", "_s) + u'.';
    // The rule check needs three choices, so it is left out when row() could not keep two decoys.
    if (twists.contains(PatternTwist::explain) && sequence.decoys.size() == 2) {
        RuleCheck check;
        check.choices = {sequence.ruleName(), sequence.decoys.at(0).rule, sequence.decoys.at(1).rule};
        random.shuffle(check.choices);
        check.rule = sequence.ruleName();
        q.ruleCheck = check;
    }
    if (nextTwo) {
        const QString first = sequence.show(shown);
        const QString second = sequence.show(shown + 1);
        q.answer = pair(first, second);
        // Near misses for each blank are paired up below. Their order matters, because options()
        // takes the first three usable candidates and the later pairs only fill in.
        const QStringList c = sequence.near(random, shown).keys();
        const QStringList d = sequence.near(random, shown + 1).keys();
        if (!c.isEmpty()) {
            q.whyWrong.insert(pair(c.at(0), second), u"The first one is off."_s);
        }
        if (!d.isEmpty()) {
            q.whyWrong.insert(pair(first, d.at(0)), u"The second one is off."_s);
        }
        if (c.size() >= 2 && d.size() >= 2) {
            q.whyWrong.insert(pair(c.at(1), d.at(1)), u"Both are off."_s);
        }
        q.whyWrong.insert(pair(second, first), u"Right numbers, wrong order."_s);
        if (c.size() >= 3) {
            q.whyWrong.insert(pair(c.at(2), second), u"The first one is off."_s);
        }
        // If both answers are equal, the swapped pair is the right answer itself and must not
        // carry "wrong order" feedback.
        q.whyWrong.remove(q.answer);
        q.prompt = shownTerms(sequence, shown).join(termSeparator) + termSeparator + u"?"_s + termSeparator + u"?"_s;
        q.instruction = u"Find the next two"_s;
    } else {
        // With shown = 5 the gap falls on index 2, 3 or 4 of six terms. The first two terms and
        // the last stay visible, and near() has two terms before the blank to work from.
        const int blank = twists.contains(PatternTwist::missingMiddle) ? n(random, 2, shown - 1) : shown;
        q.answer = sequence.show(blank);
        q.whyWrong = sequence.near(random, blank);
        QStringList terms = shownTerms(sequence, sequence.values.size());
        terms[blank] = u"?"_s;
        q.prompt = terms.join(termSeparator);
        q.instruction = blank == shown ? u"Find the next one"_s : u"Find the missing one"_s;
    }
    q.options = options(random, q.answer, q.whyWrong.keys());
    q.strategy = info(kind).strategy;
    return q;
}

QuizQuestion PatternLevel::oddOne(LevelRandom &random)
{
    static const QList<PatternKind> bases{PatternKind::add, PatternKind::sub, PatternKind::mul, PatternKind::squares};
    // Six terms from a kind whose values are all different, so exactly one shown number is wrong.
    const PatternRow sequence = make(random, bases.at(random.below(4)), 6);
    // Index 1 to 4: the first and last terms are never changed, so the broken one has a true
    // neighbour on both sides.
    const int broken = 1 + random.below(4);
    const qint64 truth = sequence.values.at(broken);
    QList<qint64> replacements{truth + 1, truth - 1, truth + 2, truth - 2, truth + 3, truth - 3};
    random.shuffle(replacements);
    // A row steps by at least 2 (or is a power or square row), so truth + 1 always qualifies.
    qint64 replacement = truth + 1;
    for (const qint64 candidate : replacements) {
        // A number already in the row would appear twice, and the answer would no longer point to
        // one place.
        if (candidate >= 1 && !sequence.values.contains(candidate)) {
            replacement = candidate;
            break;
        }
    }
    QStringList shownValues;
    QStringList others;
    for (qsizetype i = 0; i < sequence.values.size(); ++i) {
        const QString text = QString::number(sequence.values.at(i));
        shownValues.append(i == broken ? QString::number(replacement) : text);
        if (i != broken) {
            others.append(text);
        }
    }
    QuizQuestion q;
    q.prompt = shownValues.join(termSeparator);
    q.answer = QString::number(replacement);
    for (const QString &term : others) {
        q.whyWrong.insert(term, u"%1 fits the rule. Check each step, one at a time."_s.arg(term));
    }
    // options() keeps the first three candidates, so without this the wrong choices would always
    // be the earliest terms.
    random.shuffle(others);
    q.options = options(random, q.answer, others);
    q.explanation = sequence.ruleText + u' ' + shownTerms(sequence, sequence.values.size()).join(u", "_s)
        + u".\nSo %1 should be %2."_s.arg(QString::number(replacement), QString::number(truth));
    q.instruction = u"Which number breaks the pattern?"_s;
    q.strategy = u"Check every step"_s;
    return q;
}
