/*
 * Runs one try of a quiz level as a state machine that reports each step through changed() and the
 * end through finished(). prepare() rolls the questions and begin() shows the first; an answer, a
 * rule pick or a time-out then ends in settle(), and next() moves on or finishes. Calls that don't
 * fit the current state return without effect. The totals that settle() gathers feed the stars,
 * the result and the outcome.
 */
#include "games/views/quiz_level/quiz_level_run.h"

#include "clock_timer.h"
#include "games/levels/level_random.h"
#include "games/levels/schulte_level.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

QuizLevelRun::QuizLevelRun(std::unique_ptr<QuizLevel> level, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_level(std::move(level))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
    , m_ticker(new ClockTimer(this))
    , m_hideTimer(new ClockTimer(this))
{
    m_ticker->setInterval(tickMs);
    m_hideTimer->setSingleShot(true);
    connect(m_ticker, &ClockTimer::timeout, this, &QuizLevelRun::tick);
    connect(m_hideTimer, &ClockTimer::timeout, this, &QuizLevelRun::hide);
    // Rolling here gives question() and limitMs() an attempt to read as soon as the run exists.
    prepare();
}

QuizLevelRun::~QuizLevelRun() = default;

void QuizLevelRun::prepare()
{
    stopTimers();
    m_attempt = m_level->roll(*m_random);
    // Clearing this makes tick(), hide() and answer() do nothing until begin(); the state of a
    // single question is reset in showQuestion() instead.
    m_playing = false;
    m_finished = false;
    m_index = 0;
    m_correct = 0;
    m_answerMs = 0;
    Q_EMIT changed();
}

void QuizLevelRun::begin()
{
    // An empty attempt never starts, so play can't index an empty list. The flag stays set after
    // the last question, so another try needs prepare() first.
    if (m_playing || m_attempt.questions.isEmpty())
        return;
    m_playing = true;
    showQuestion();
}

void QuizLevelRun::showQuestion()
{
    stopTimers();
    m_settled = false;
    m_chosen.reset();
    m_awaitingRule = false;
    m_pickedRule.reset();
    m_hidden = false;
    m_elapsedMs = 0;
    m_ticker->start();
    if (m_attempt.hideAfterMs)
        m_hideTimer->start(*m_attempt.hideAfterMs);
    Q_EMIT changed();
}

void QuizLevelRun::tick()
{
    if (!m_playing || m_settled)
        return;
    // Time is counted in fixed steps, not measured: a 10-second limit runs out on the 100th tick.
    m_elapsedMs += tickMs;
    if (m_elapsedMs >= limitMs()) {
        // A time-out in the rule stage keeps the right answer but stores no rule, so the question
        // counts as wrong.
        if (m_awaitingRule)
            pickRule(std::nullopt);
        else
            answer(std::nullopt);
        return;
    }
    Q_EMIT changed();
}

void QuizLevelRun::hide()
{
    if (!m_playing || m_settled)
        return;
    m_hidden = true;
    Q_EMIT changed();
}

void QuizLevelRun::answer(const std::optional<QString> &text)
{
    if (!m_playing || m_settled || m_awaitingRule)
        return;
    const QuizQuestion &current = question();
    // Only a right answer opens the rule stage; a wrong one or a time-out settles at once. The
    // ticker keeps running, so answer and rule share one time limit.
    if (current.ruleCheck && text == current.answer) {
        m_chosen = text;
        m_awaitingRule = true;
        Q_EMIT changed();
        return;
    }
    settle(text, std::nullopt);
}

void QuizLevelRun::pickRule(const std::optional<QString> &name)
{
    if (!m_awaitingRule || m_settled)
        return;
    settle(m_chosen, name);
}

void QuizLevelRun::settle(const std::optional<QString> &text, const std::optional<QString> &rule)
{
    stopTimers();
    m_answerMs += std::min(m_elapsedMs, limitMs());
    m_settled = true;
    m_awaitingRule = false;
    m_chosen = text;
    m_pickedRule = rule;
    // isRight() reads the stored answer and rule, so both must be set before this check.
    if (isRight())
        ++m_correct;
    Q_EMIT changed();
}

void QuizLevelRun::next()
{
    // The last question stays settled after the end, so the second test keeps finished() from
    // firing twice.
    if (!m_settled || m_finished)
        return;
    if (m_index + 1 < questionCount()) {
        ++m_index;
        showQuestion();
        return;
    }
    m_finished = true;
    Q_EMIT changed();
    Q_EMIT finished();
}

void QuizLevelRun::stop()
{
    stopTimers();
}

void QuizLevelRun::stopTimers()
{
    m_ticker->stop();
    m_hideTimer->stop();
}

bool QuizLevelRun::isRight() const
{
    const QuizQuestion &current = question();
    if (m_chosen != current.answer)
        return false;
    return !current.ruleCheck || m_pickedRule == current.ruleCheck->rule;
}

QString QuizLevelRun::shownPrompt() const
{
    return m_hidden && !m_settled ? mask : question().prompt;
}

int QuizLevelRun::stars() const
{
    return QuizLevel::starsFor(m_correct, questionCount());
}

CognitiveGameResult QuizLevelRun::result(CognitiveGameType game, int difficultyLevel) const
{
    const int n = questionCount();
    // Needs at least one question, as both averages divide by the count.
    const double accuracy = double(m_correct) / n;
    const int mean = int(std::lround(double(m_answerMs) / n));
    const int score = scoreOf(accuracy, mean, limitMs());
    Json twistList = Json::array();
    for (const QString &label : m_attempt.twistLabels)
        twistList.push_back(label.toStdString());
    return CognitiveGameResult{.gameType = game,
        .gameName = displayName(game),
        .gameCode = code(game),
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = mean,
        .difficultyLevel = difficultyLevel,
        .xpEarned = xpOf(score),
        .insight = accuracy >= 0.85 ? u"Sharp and steady! You kept your reasoning clear against the clock."_s
                                    : u"Read each question once, slowly, then trust your first careful answer."_s,
        .metrics = Json{{"campaignLevel", m_level->level()}, {"stars", stars()}, {"correct", m_correct},
            {"questions", n}, {"answerMs", m_answerMs}, {"twists", twistList}}};
}

int QuizLevelRun::scoreOf(double accuracy, int meanMs, int limitMs)
{
    // Accuracy 0.8 with a mean of 4000 ms under a 10000 ms limit gives speed 0.6, so 560 + 180 =
    // 740.
    const double speed = std::clamp(1.0 - double(meanMs) / limitMs, 0.0, 1.0);
    return std::clamp(int(std::lround(700 * accuracy + 300 * speed)), 100, 1000);
}

LevelOutcome QuizLevelRun::outcome(std::optional<qint64> previousBest) const
{
    const int n = questionCount();
    const int earned = stars();
    QString detail = u"%1 of %2 right · %3"_s.arg(m_correct).arg(n).arg(SchulteLevel::formatTime(m_answerMs));
    // A try without a star never claims a best time, however fast it was. An equal time falls
    // through to the plain "Best" text.
    if (earned >= 1 && !previousBest)
        detail += u" · New best!"_s;
    else if (earned >= 1 && m_answerMs < *previousBest)
        detail += u" · New best! %1 faster"_s.arg(SchulteLevel::formatTime(*previousBest - m_answerMs));
    else if (previousBest)
        detail += u" · Best %1"_s.arg(SchulteLevel::formatTime(*previousBest));
    std::optional<QString> hint;
    if (earned == 1)
        hint = u"2 stars: %1 right"_s.arg(twoStarMark(n));
    else if (earned == 2)
        hint = u"3 stars: all %1 right"_s.arg(n);
    // Both marks round up: of 10 questions, 7 clear the level and 8 earn the two-star hint's mark.
    return LevelOutcome{.level = m_level->level(),
        .stars = earned,
        .requirement = u"Get %1 of %2 right"_s.arg(clearMark(n)).arg(n),
        .detail = detail,
        .nextStarHint = hint};
}
