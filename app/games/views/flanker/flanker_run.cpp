/*
 * Drives the trials of one arrow-flanker run and turns the tally into a score. Each trial goes
 * from startTrial() through showStimulus() to either answer() or timeOut(), and both of those hand
 * on to nextTrial(), which opens another trial or ends in finish(). A single-shot timer serves
 * both the fixation and the time limit, so m_waiting tells which phase is on and which calls
 * count. Views follow by signals: changed() at each new state, ticked() for the bar alone,
 * finished() with the result.
 */
#include "games/views/flanker/flanker_run.h"

#include "clock.h"
#include "games/views/game_kit/mean_ms.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// Adds up to 600 points for accuracy, 300 for speed and 100 for a small flanker effect. With 14 of
// 16 right, a mean of 620 ms and an effect of 60 ms, that is 525 + 260 + 90 = 875 points and 44 +
// 15 = 59 XP.
FlankerScore scoreFlanker(const FlankerTally &tally)
{
    FlankerScore s;
    // Timeouts lower the accuracy like wrong answers, though neither leaves a reaction time.
    const int answered = tally.correct + tally.incorrect + tally.timeouts;
    s.accuracy = answered == 0 ? 0.0 : double(tally.correct) / answered;
    // The overall mean comes first because both per-kind means below take it as their second
    // argument.
    s.meanRtMs = meanMs(tally.congruentMs + tally.incongruentMs, 900);
    s.congruentRtMs = meanMs(tally.congruentMs, s.meanRtMs);
    s.incongruentRtMs = meanMs(tally.incongruentMs, s.meanRtMs);
    s.effectMs = s.incongruentRtMs - s.congruentRtMs;
    const int accuracyPoints = int(std::lround(600 * s.accuracy));
    // One point goes per 3 ms above 500, at most 220, so 80 remain from 1160 ms on.
    const int speedPoints
        = s.meanRtMs < 500 ? 300 : int(std::lround(300 - std::clamp((s.meanRtMs - 500) / 3.0, 0.0, 220.0)));
    // One point goes per 2 ms above 40, down to none at 240 ms; a negative effect keeps all 100.
    const int effectPoints
        = s.effectMs <= 40 ? 100 : int(std::lround(100 - std::clamp((s.effectMs - 40) / 2.0, 0.0, 100.0)));
    s.score = std::clamp(accuracyPoints + speedPoints + effectPoints, 120, 1000);
    s.xp = int(std::lround(s.score / 20.0)) + 15;
    return s;
}

FlankerRun::FlankerRun(int level, int trials, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_level(level)
    , m_trials(trials)
    , m_timeLimitMs(timeLimitMsFor(level))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
{
    m_trialTimer.setSingleShot(true);
    m_ticker.setInterval(tickMs);
    connect(&m_trialTimer, &ClockTimer::timeout, this, [this] {
        if (m_waiting)
            showStimulus();
        else
            timeOut();
    });
    connect(&m_ticker, &ClockTimer::timeout, this, &FlankerRun::tick);
}

FlankerRun::~FlankerRun() = default;

int FlankerRun::timeLimitMsFor(int level)
{
    // Level 10 gives 1150 ms; from level 20 on the limit stays at 800 ms.
    return std::clamp(1500 - 35 * level, 800, 1500);
}

void FlankerRun::start()
{
    m_trial = 1;
    m_finished = false;
    m_tally = {};
    startTrial();
}

void FlankerRun::startTrial()
{
    // start() may come in the middle of a trial, so timers left from it must not fire into the new
    // one.
    m_trialTimer.stop();
    m_ticker.stop();
    m_remaining = 1.0;
    m_targetLeft = m_random->coin();
    m_congruent = m_random->coin();
    m_waiting = true;
    m_trialTimer.start(fixationMs);
    Q_EMIT changed();
}

void FlankerRun::showStimulus()
{
    if (m_finished || !m_waiting)
        return;
    // Reaction times are measured from here, so answer() needs an instant of this same clock.
    m_shownAt = Clock::monotonicMs();
    m_elapsedMs = 0;
    m_ticker.start();
    m_trialTimer.start(m_timeLimitMs);
    m_waiting = false;
    Q_EMIT changed();
}

void FlankerRun::tick()
{
    if (m_finished || m_waiting)
        return;
    // Counts ticks rather than reading the clock and feeds only the bar; m_trialTimer decides when
    // time is up. Ten ticks of a 1000 ms limit leave 0.8.
    m_elapsedMs += tickMs;
    m_remaining = std::clamp(1.0 - double(m_elapsedMs) / m_timeLimitMs, 0.0, 1.0);
    Q_EMIT ticked();
}

void FlankerRun::timeOut()
{
    if (m_finished || m_waiting)
        return;
    m_ticker.stop();
    ++m_tally.timeouts;
    nextTrial();
}

void FlankerRun::answer(bool left, qint64 atMs)
{
    if (m_finished || m_waiting)
        return;
    // Stopped before counting, so that the same trial cannot also time out.
    m_trialTimer.stop();
    m_ticker.stop();
    if (left == m_targetLeft) {
        ++m_tally.correct;
        (m_congruent ? m_tally.congruentMs : m_tally.incongruentMs).append(int(atMs - m_shownAt));
    } else {
        ++m_tally.incorrect;
    }
    nextTrial();
}

void FlankerRun::nextTrial()
{
    if (m_trial < m_trials) {
        ++m_trial;
        startTrial();
    } else {
        finish();
    }
}

QString FlankerRun::arrowRow() const
{
    const QString centre = m_targetLeft ? u"←"_s : u"→"_s;
    // An incongruent trial with a left target reads → → ← → →.
    const QString flanker = m_congruent ? centre : (m_targetLeft ? u"→"_s : u"←"_s);
    return QStringList{flanker, flanker, centre, flanker, flanker}.join(u' ');
}

void FlankerRun::finish()
{
    m_trialTimer.stop();
    m_ticker.stop();
    m_finished = true;
    const FlankerScore s = scoreFlanker(m_tally);
    Json metrics = Json::object();
    metrics["correctTrials"] = m_tally.correct;
    metrics["incorrectTrials"] = m_tally.incorrect;
    metrics["timeouts"] = m_tally.timeouts;
    metrics["meanRtMs"] = s.meanRtMs;
    metrics["congruentRtMs"] = s.congruentRtMs;
    metrics["incongruentRtMs"] = s.incongruentRtMs;
    metrics["flankerEffectMs"] = s.effectMs;
    metrics["level"] = m_level;
    const CognitiveGameResult result{.gameType = CognitiveGameType::flanker,
        .gameName = u"Arrow Vorez (Flanker)"_s,
        .gameCode = u"F10"_s,
        .score = s.score,
        .accuracy = s.accuracy,
        .meanReactionTimeMs = s.meanRtMs,
        .difficultyLevel = m_level,
        .xpEarned = s.xp,
        .insight = s.accuracy >= 0.85 && s.effectMs < 80
            ? u"Sharp vorez! The surrounding arrows barely slowed you down."_s
            : u"The side arrows are pulling your attention. Lock your eyes on the middle arrow only."_s,
        .metrics = std::move(metrics)};
    Q_EMIT changed();
    // Emitted last, with the result already built, so a handler that calls start() does not have
    // its new state overwritten here.
    Q_EMIT finished(result);
}
