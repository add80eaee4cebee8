/*
 * Runs the timed trials as a state machine: a tap or the single timer moves m_phase on, and
 * m_pending says what the timer's next firing means. The first tap starts a wait, which ends in a
 * decoy or the green signal. A hit stores its time and leads to the next trial, while a false
 * start or a miss repeats the same one. Hits, stages and errors gather in m_tally, which finish()
 * turns into a score and a result. Views follow through changed() and read the state back.
 */
#include "games/views/reaction_test/reaction_run.h"

#include "clock.h"
#include "games/views/game_kit/mean_ms.h"
#include "games/views/reaction_test/reaction_difficulty.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

// Relies on timesMs and stages matching entry for entry, as tapDown() appends to both. A mean
// adjusted time of 280 ms costs 260 points and gives 740; one false start lowers that to 700, and
// a mean stage of 2 adds 50.
int scoreReaction(const ReactionTally &tally)
{
    double adjusted = 0;
    // Each time is reduced by the bonus of the stage it was made in, with a floor of 150 ms so
    // that no single time counts as faster than that.
    for (qsizetype i = 0; i < tally.timesMs.size(); ++i)
        adjusted += std::max(150, tally.timesMs.at(i) - ReactionDifficulty::stage(tally.stages.at(i)).timeBonusMs);
    const double hits = std::max<double>(1, tally.timesMs.size());
    const double meanAdjusted = adjusted / hits;
    const double meanStage = std::accumulate(tally.stages.begin(), tally.stages.end(), 0.0) / hits;
    const long score = 1000 - std::lround((meanAdjusted - 180) * 2.6) - 40 * tally.falseStarts - 60 * tally.misses
        - 15 * tally.offTargetTaps + std::lround(meanStage * 25);
    return int(std::clamp(score, 120L, 1000L));
}

QString reactionInsight(int meanMs, int decoyTaps)
{
    if (decoyTaps > 0)
        return u"You tapped %1 red decoy%2. Wait for green: holding back is half the skill."_s.arg(
            QString::number(decoyTaps), decoyTaps == 1 ? QString() : u"s"_s);
    if (meanMs >= 260)
        return u"Solid response time! Relaxed, steady attention cuts 30-50ms off reaction time."_s;
    return u"Lightning reflexes! Your average reaction time of %1ms is faster than 90% of players."_s.arg(meanMs);
}

ReactionRun::ReactionRun(std::function<int()> levelOf, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_levelOf(std::move(levelOf))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &ClockTimer::timeout, this, &ReactionRun::fire);
    setUp();
}

ReactionRun::~ReactionRun() = default;

void ReactionRun::setUp()
{
    m_level = m_levelOf();
    m_totalTrials = ReactionDifficulty::trialsFor(m_level);
}

void ReactionRun::restart()
{
    // Stopped first, so a step left from the old run cannot fire into the new one.
    m_timer.stop();
    setUp();
    m_trial = 1;
    m_tally = {};
    m_lastDelay.reset();
    m_phase = Phase::ready;
    Q_EMIT changed();
}

int ReactionRun::stage() const
{
    return ReactionDifficulty::stageFor(m_level, m_trial, m_totalTrials);
}

QPointF ReactionRun::spotCentre() const
{
    // In an area too low for the spot's range the circle is moved inward until it is whole: the
    // part cut off would take no taps.
    const double radius = ReactionDifficulty::stage(stage()).radius;
    // The short case is handled apart because std::clamp needs its low bound not above its high
    // one. With radius 60, a length of 300 turns 54 into 60, while a length of 100 gives 50.
    const auto inside = [radius](double at, double length) {
        return length < 2 * radius ? length / 2 : std::clamp(at, radius, length - radius);
    };
    return {inside(m_spot.x() * m_area.width(), m_area.width()), inside(m_spot.y() * m_area.height(), m_area.height())};
}

void ReactionRun::schedule(Pending pending, int ms)
{
    m_pending = pending;
    m_timer.start(ms);
}

void ReactionRun::startWaiting()
{
    m_decoyShown = false;
    m_phase = Phase::waiting;
    scheduleNext(ReactionDifficulty::nextDelayMs(*m_random, m_lastDelay));
    Q_EMIT changed();
}

void ReactionRun::scheduleNext(int delayMs)
{
    m_lastDelay = delayMs;
    schedule(Pending::signal, delayMs);
}

void ReactionRun::fire()
{
    m_timer.stop();
    switch (m_pending) {
    case Pending::signal:
        if (m_phase != Phase::waiting)
            return;
        // At most one decoy per wait: after one, the next signal is green without a draw for the
        // decoy chance.
        if (!m_decoyShown && m_random->nextDouble() < ReactionDifficulty::stage(stage()).decoyChance)
            showDecoy();
        else
            showTarget();
        break;
    case Pending::decoyEnd:
        if (m_phase != Phase::decoy)
            return;
        m_phase = Phase::waiting;
        // This wait is not drawn by nextDelayMs(), yet scheduleNext() records it, so it is the
        // last delay the next trial's draw is given.
        scheduleNext(600 + m_random->below(1000));
        break;
    case Pending::window:
        if (m_phase != Phase::trigger)
            return;
        ++m_tally.misses;
        m_phase = Phase::missed;
        advanceAfter(pauseMs, false);
        break;
    case Pending::advance:
    case Pending::advanceNext:
        if (m_phase != Phase::tooEarly && m_phase != Phase::missed && m_phase != Phase::trialDone)
            return;
        // The trial number rises only here, after the pause, so stage() still describes the
        // finished trial while its result is on show.
        if (m_pending == Pending::advanceNext)
            ++m_trial;
        startWaiting();
        return;
    }
    Q_EMIT changed();
}

void ReactionRun::showDecoy()
{
    m_decoyShown = true;
    drawSpot();
    m_phase = Phase::decoy;
    schedule(Pending::decoyEnd, decoyMs);
}

void ReactionRun::showTarget()
{
    m_shownAt = Clock::monotonicMs();
    drawSpot();
    m_phase = Phase::trigger;
    // Without a window no timer runs, and the signal stays until it is hit.
    if (const std::optional<int> window = ReactionDifficulty::targetWindowMs(stage(), m_level))
        schedule(Pending::window, *window);
}

void ReactionRun::drawSpot()
{
    // Fractions of the play area, not pixels, so a resize moves the spot with it. A draw of 0.25
    // gives an x of 0.34.
    const double x = 0.18 + 0.64 * m_random->nextDouble();
    const double y = 0.2 + 0.6 * m_random->nextDouble();
    m_spot = {x, y};
}

bool ReactionRun::hitsTarget(QPointF pos) const
{
    const int radius = ReactionDifficulty::stage(stage()).radius;
    if (radius == 0 || m_area.isEmpty())
        return true;
    const QPointF offset = pos - spotCentre();
    // A radius of 50 accepts taps up to 64 from the centre.
    return std::hypot(offset.x(), offset.y()) <= radius + hitSlack;
}

void ReactionRun::tapDown(QPointF pos, qint64 atMs)
{
    switch (m_phase) {
    case Phase::ready:
        startWaiting();
        return;
    case Phase::waiting:
        falseStart(false);
        return;
    case Phase::decoy:
        ++m_tally.decoyTaps;
        falseStart(true);
        return;
    case Phase::trigger:
        if (!hitsTarget(pos)) {
            // The phase and the window timer are left alone, so the player can try again until the
            // window closes.
            ++m_tally.offTargetTaps;
            return;
        }
        m_timer.stop();
        m_lastTimeMs = int(atMs - m_shownAt);
        m_tally.timesMs.append(m_lastTimeMs);
        m_tally.stages.append(stage());
        if (m_trial < m_totalTrials) {
            m_phase = Phase::trialDone;
            advanceAfter(nextTrialMs, true);
        } else {
            finish();
        }
        return;
    case Phase::tooEarly:
    case Phase::missed:
    case Phase::trialDone:
    case Phase::finished:
        return;
    }
}

void ReactionRun::falseStart(bool onDecoy)
{
    m_timer.stop();
    // A decoy tap is counted in decoyTaps as well, but only this count costs points.
    ++m_tally.falseStarts;
    m_lastOnDecoy = onDecoy;
    m_phase = Phase::tooEarly;
    advanceAfter(pauseMs, false);
}

void ReactionRun::advanceAfter(int ms, bool nextTrial)
{
    schedule(nextTrial ? Pending::advanceNext : Pending::advance, ms);
    Q_EMIT changed();
}

void ReactionRun::finish()
{
    m_timer.stop();
    // The last hit leaves the signal up; the run takes no more taps from here.
    m_phase = Phase::finished;
    const QList<int> &times = m_tally.timesMs;
    const int hits = int(times.size());
    const int mean = meanMs(times, 0);
    const int best = hits == 0 ? 0 : *std::min_element(times.begin(), times.end());
    const int score = scoreReaction(m_tally);
    const int tries = hits + m_tally.falseStarts + m_tally.misses + m_tally.offTargetTaps;
    // 6 hits with one false start and one miss make 6 of 8 tries, or 0.75.
    const double accuracy = tries == 0 ? 0.0 : std::clamp(double(hits) / tries, 0.0, 1.0);
    Json metrics = Json::object();
    metrics["bestTimeMs"] = best;
    metrics["meanTimeMs"] = mean;
    metrics["falseStarts"] = m_tally.falseStarts;
    metrics["decoyTaps"] = m_tally.decoyTaps;
    metrics["misses"] = m_tally.misses;
    metrics["offTargetTaps"] = m_tally.offTargetTaps;
    metrics["allTimesMs"] = Json(std::vector<int>(times.begin(), times.end()));
    metrics["stages"] = Json(std::vector<int>(m_tally.stages.begin(), m_tally.stages.end()));
    metrics["level"] = m_level;
    const CognitiveGameResult result{.gameType = CognitiveGameType::reactionTest,
        .gameName = u"Reaction Test"_s,
        .gameCode = u"S01"_s,
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = mean,
        .difficultyLevel = m_level,
        .xpEarned = int(std::lround(score / 20.0)) + 15,
        .insight = reactionInsight(mean, m_tally.decoyTaps),
        .metrics = std::move(metrics)};
    // changed() goes first, so views show the finished phase before a receiver of the result acts
    // on it, perhaps by restarting the run.
    Q_EMIT changed();
    Q_EMIT finished(result);
}
