#pragma once

#include "games/levels/pattern_level_row.h"
#include "games/levels/pattern_row.h"
#include "games/levels/quiz_level.h"

#include <functional>

// A level of the logic-pattern campaign: one row of its table; every try rolls twists and builds
// sequence questions with a blank, two blanks at the end or one wrong number.
class PatternLevel final : public QuizLevel
{
public:
    // Clamps the number to 1..100.
    static PatternLevel of(int level);

    const QList<PatternKind> &kinds() const { return m_kinds; }
    const PatternTwists &twists() const { return m_twists; }

    QuizAttempt roll(LevelRandom &random) const override;
    QString topic() const override;
    QStringList tips() const override;
    QStringList newRules() const override;

    int secondsFor(const PatternTwists &twists) const;
    PatternTwists rollTwists(LevelRandom &random) const;
    // Earlier twists that suit this level's kinds and are not fixed here, in declaration order.
    QList<PatternTwist> randomPool() const;
    // The first level whose fixed twists hold the twist, 101 if none.
    static int introducedAt(PatternTwist twist);

    QuizQuestion question(LevelRandom &random, PatternKind kind, const PatternTwists &twists) const;

private:
    using Next = std::function<qint64(const QList<qint64> &terms, qsizetype position)>;

    explicit PatternLevel(const PatternLevelRow &row);
    static int firstLevel(const std::function<bool(const PatternLevelRow &)> &test);

    static PatternRow make(LevelRandom &random, PatternKind kind, int n);
    static int n(LevelRandom &random, int lo, int hi);
    static QList<qint64> build(const QList<qint64> &seed, int n, const Next &next);
    static PatternRow row(
        const QList<qint64> &values, const QString &rule, const QList<PatternDecoy> &decoys, bool letters = false);
    static QuizQuestion oddOne(LevelRandom &random);
    static bool same(const QList<qint64> &a, const QList<qint64> &b);

    QList<PatternKind> m_kinds;
    PatternTwists m_twists;
};
