#pragma once

#include "games/levels/quiz_attempt.h"

#include <QString>
#include <QStringList>

class LevelRandom;

// What the quiz level game asks of a level of either quiz campaign. The kinds and twists are the
// campaign's own enumerations and live in the implementations.
class QuizLevel
{
public:
    virtual ~QuizLevel() = default;

    int level() const { return m_level; }
    int questionCount() const { return m_questionCount; }
    int secondsPerQuestion() const { return m_secondsPerQuestion; }
    int surpriseCount() const { return m_surpriseCount; }
    bool isBoss() const { return m_level % 10 == 0; }

    // A fresh try on every call: twists chosen, questions generated.
    virtual QuizAttempt roll(LevelRandom &random) const = 0;
    virtual QString topic() const = 0;
    virtual QStringList tips() const = 0; // at most two
    virtual QStringList newRules() const = 0; // empty at level 1

    // 3 for all right, then the marks at the ceilings of 80 % and 65 % of the total.
    static int starsFor(int correct, int total);
    // The answer plus up to three candidates (or, for a whole-number answer, fillers next to it),
    // shuffled with the given source.
    static QStringList options(LevelRandom &random, const QString &answer, const QStringList &candidates);

protected:
    QuizLevel(int level, int questionCount, int secondsPerQuestion, int surpriseCount)
        : m_level(level)
        , m_questionCount(questionCount)
        , m_secondsPerQuestion(secondsPerQuestion)
        , m_surpriseCount(surpriseCount)
    { }
    QuizLevel(const QuizLevel &) = default;
    QuizLevel &operator=(const QuizLevel &) = default;

private:
    int m_level;
    int m_questionCount;
    int m_secondsPerQuestion;
    int m_surpriseCount;
};
