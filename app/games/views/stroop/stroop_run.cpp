/*
 * Runs a Stroop test as a chain of trials driven by timers. restart() clears the counts and starts
 * trial 1; a trial ends in select() or timeOut(), both of which show feedback, and endFeedback()
 * starts the next trial or finishes the run. m_feedback is the gate between these steps: while it
 * is not none, presses, ticks and a late limit are ignored, so a trial is counted once. finish()
 * turns the counts into a score and a result.
 */
#include "games/views/stroop/stroop_run.h"

#include "clock.h"
#include "games/views/game_kit/mean_ms.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

StroopRun::StroopRun(std::function<int()> levelOf, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_levelOf(std::move(levelOf))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
{
    // The limit and the feedback pause fire once per start. The ticker repeats, but it only moves
    // the bar and cannot end a trial.
    m_limit.setSingleShot(true);
    m_feedbackTimer.setSingleShot(true);
    m_ticker.setInterval(tickMs);
    connect(&m_limit, &ClockTimer::timeout, this, &StroopRun::timeOut);
    connect(&m_ticker, &ClockTimer::timeout, this, &StroopRun::tick);
    connect(&m_feedbackTimer, &ClockTimer::timeout, this, &StroopRun::endFeedback);
}

StroopRun::~StroopRun() = default;

int StroopRun::stage() const
{
    return StroopDifficulty::stageFor(m_level, m_trialNumber, m_totalTrials);
}

void StroopRun::cancelTimers()
{
    m_limit.stop();
    m_ticker.stop();
    m_feedbackTimer.stop();
}

void StroopRun::restart()
{
    cancelTimers();
    // Read first, since the trial count, stages and limits below depend on it.
    m_level = m_levelOf();
    m_totalTrials = StroopDifficulty::trialsFor(m_level);
    m_trialNumber = 1;
    // Cleared so that the new run's first draw is not compared with the old run's last trial.
    m_trial.reset();
    m_feedback = Feedback::none;
    m_finished = false;
    m_correct = m_incorrect = m_timeouts = m_congruent = m_ruleSwitches = m_ruleSwitchesCorrect = 0;
    m_answerTimes.clear();
    m_stages.clear();
    startTrial();
}

void StroopRun::startTrial()
{
    cancelTimers();
    const int current = stage();
    // m_trial still holds the previous trial while next() runs, which lets it avoid the same word
    // and ink twice running.
    m_trial = StroopDifficulty::next(*m_random, m_trial, current);
    if (m_trial->wordIndex == m_trial->inkIndex)
        ++m_congruent;
    // Counts each trial with the word rule, even when the one before had that rule too.
    if (m_trial->rule == StroopRule::word)
        ++m_ruleSwitches;
    m_stages.append(current);
    // Jitter of 10% either way: a base of 3000 ms becomes 2700 to 3300.
    m_limitMs = int(
        std::lround(StroopDifficulty::timeLimitMs(m_level, m_trialNumber - 1) * (0.9 + 0.2 * m_random->nextDouble())));
    m_feedback = Feedback::none;
    m_remaining = 1.0;
    m_elapsedMs = 0;
    if (current == 3) {
        // Drawn in separate statements to fix the order of x and y, so a seeded source repeats the
        // same positions.
        const double x = -0.6 + 1.2 * m_random->nextDouble();
        const double y = -0.6 + 1.2 * m_random->nextDouble();
        m_position = {x, y};
    } else {
        m_position = {};
    }
    m_startedAt = Clock::monotonicMs();
    m_ticker.start();
    m_limit.start(m_limitMs);
    Q_EMIT changed();
}

void StroopRun::tick()
{
    if (m_feedback != Feedback::none || m_finished)
        return;
    // Counted in ticks for the bar alone: 50 ticks of a 2000 ms limit leave 0.5. Answer times come
    // from the clock in select().
    m_elapsedMs += tickMs;
    m_remaining = std::clamp(1.0 - double(m_elapsedMs) / m_limitMs, 0.0, 1.0);
    Q_EMIT ticked();
}

void StroopRun::timeOut()
{
    if (m_feedback != Feedback::none || m_finished || !m_trial)
        return;
    m_ticker.stop();
    // Adds no answer time, so the mean covers answered trials only.
    ++m_timeouts;
    showFeedback(false);
}

void StroopRun::select(int index, qint64 atMs)
{
    if (!m_trial || m_feedback != Feedback::none || m_finished)
        return;
    m_limit.stop();
    m_ticker.stop();
    // Wrong answers count towards the mean as well.
    m_answerTimes.append(int(atMs - m_startedAt));
    const bool right = index == m_trial->answer();
    if (right) {
        ++m_correct;
        if (m_trial->rule == StroopRule::word)
            ++m_ruleSwitchesCorrect;
    } else {
        ++m_incorrect;
    }
    showFeedback(right);
}

void StroopRun::showFeedback(bool correct)
{
    m_feedback = correct ? Feedback::correct : Feedback::wrong;
    m_feedbackTimer.start(feedbackMs);
    Q_EMIT changed();
}

void StroopRun::endFeedback()
{
    if (m_feedback == Feedback::none || m_finished)
        return;
    m_feedbackTimer.stop();
    if (m_trialNumber < m_totalTrials) {
        ++m_trialNumber;
        startTrial();
    } else {
        finish();
    }
}

void StroopRun::finish()
{
    cancelTimers();
    // The last feedback stays on the card and takes no more taps.
    m_finished = true;
    // Timeouts lower the accuracy: 6 right, 1 wrong and 1 timeout give 0.75.
    const int tries = m_correct + m_incorrect + m_timeouts;
    const double accuracy = tries == 0 ? 0.0 : double(m_correct) / tries;
    const int meanAnswerMs = meanMs(m_answerTimes, 1200);
    const double meanStage
        = m_stages.isEmpty() ? 0.0 : std::accumulate(m_stages.begin(), m_stages.end(), 0.0) / double(m_stages.size());
    // At level 8, a mean of 950 ms, accuracy 0.75 and mean stage 1.5 give 250 + 450 + 32 + 15 =
    // 747.
    const int score = std::clamp(StroopDifficulty::speedPoints(meanAnswerMs) + int(std::lround(600 * accuracy))
            + 4 * m_level + int(std::lround(10 * meanStage)),
        120, 1000);
    QString insight;
    // One missed word trial is enough for this hint, even at high accuracy.
    if (m_ruleSwitches > 0 && m_ruleSwitchesCorrect < m_ruleSwitches)
        insight = u"Watch the rule above the word: when it says WORD, tap what you read, not the color."_s;
    else if (accuracy >= 0.8)
        insight = u"Superb impulse inhibition! You held back the urge to read the word."_s;
    else
        insight = u"The word kept winning. Look at the color of the letters, not what they spell."_s;
    Json metrics = Json::object();
    metrics["correctTrials"] = m_correct;
    metrics["incorrectTrials"] = m_incorrect;
    metrics["timeouts"] = m_timeouts;
    metrics["meanRtMs"] = meanAnswerMs;
    metrics["level"] = m_level;
    metrics["congruentTrials"] = m_congruent;
    metrics["ruleSwitchTrials"] = m_ruleSwitches;
    metrics["ruleSwitchCorrect"] = m_ruleSwitchesCorrect;
    metrics["stages"] = Json(std::vector<int>(m_stages.begin(), m_stages.end()));
    const CognitiveGameResult result{.gameType = CognitiveGameType::stroop,
        .gameName = u"Stroop Interference"_s,
        .gameCode = u"F02"_s,
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = meanAnswerMs,
        .difficultyLevel = m_level,
        .xpEarned = int(std::lround(score / 20.0)) + 15,
        .insight = insight,
        .metrics = std::move(metrics)};
    Q_EMIT changed();
    // Sent last, as a listener may restart the run; the result is a local, so a restart cannot
    // clear it.
    Q_EMIT finished(result);
}
