#pragma once

#include "games/levels/math_level_row.h"
#include "games/levels/ordered_text_map.h"
#include "games/levels/quiz_level.h"

#include <functional>

// A level of the mental-maths campaign: one row of its table, and every try rolls twists and
// generates arithmetic questions with near-miss wrong answers and a worked explanation.
class MathLevel final : public QuizLevel
{
public:
    // Clamps the number to 1..100.
    static MathLevel of(int level);

    const QList<MathKind> &kinds() const { return m_kinds; }
    const MathTwists &twists() const { return m_twists; }

    QuizAttempt roll(LevelRandom &random) const override;
    QString topic() const override;
    QStringList tips() const override;
    QStringList newRules() const override;

    int secondsFor(const MathTwists &twists) const;
    MathTwists rollTwists(LevelRandom &random) const;
    // Earlier twists that suit this level and are not fixed here, in twist order.
    QList<MathTwist> randomPool() const;
    // The first level whose fixed twists hold the twist, 101 if none.
    static int introducedAt(MathTwist twist);

private:
    struct Steps
    {
        QString strategy;
        QString explanation;
    };

    explicit MathLevel(const MathLevelRow &row);
    static int firstLevel(const std::function<bool(const MathLevelRow &)> &test);

    // Question generators; each takes the try's random source.
    static QuizQuestion question(LevelRandom &random, MathKind kind, bool missing);
    static QuizQuestion square(LevelRandom &random, bool missing);
    static QuizQuestion percent(LevelRandom &random, bool missing);
    static QuizQuestion order(LevelRandom &random, bool missing);
    static QList<QuizQuestion> chain(LevelRandom &random, const QList<MathKind> &kinds, int count);
    static OrderedTextMap near(LevelRandom &random, int value, int step = 0);
    static int n(LevelRandom &random, int lo, int hi);

    // Strategy and worked explanation on the question's own numbers.
    static Steps steps(MathKind kind, int left, const QString &op, int right, int result);
    static Steps tableSteps(int left, int right, int result);

    QList<MathKind> m_kinds;
    MathTwists m_twists;
};
