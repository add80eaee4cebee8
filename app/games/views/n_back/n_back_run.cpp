/*
 * Plays a sequence step by step and counts each answer as a hit, miss, false alarm or correct
 * rejection. runStep() lights a position and starts the light and step timers; match() may judge
 * the step early, and endStep() judges it if nobody tapped, then moves on or finishes. Each step
 * from index n on is therefore counted exactly once. State changes are announced through
 * `changed`, and the result follows in `finished`.
 */
#include "games/views/n_back/n_back_run.h"

#include "clock.h"
#include "games/views/game_kit/mean_ms.h"
#include "games/views/n_back/n_back_rules.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb nBackGreen = 0xFF10B981;
constexpr QRgb nBackRed = 0xFFEF4444;
constexpr QRgb nBackAmber = 0xFFF59E0B;

} // namespace

NBackRun::NBackRun(int level, int trials, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_level(level)
    , m_n(nBackDistance(level))
    , m_stepMs(nBackStepMs(level))
    , m_trials(trials)
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
{
    // The timers fire once and are started again for each step or flash, so a step cannot end
    // twice by itself.
    for (ClockTimer *timer : {&m_lightTimer, &m_stepTimer, &m_flashTimer})
        timer->setSingleShot(true);
    connect(&m_lightTimer, &ClockTimer::timeout, this, &NBackRun::lightOff);
    connect(&m_stepTimer, &ClockTimer::timeout, this, &NBackRun::endStep);
    connect(&m_flashTimer, &ClockTimer::timeout, this, &NBackRun::clearFlash);
}

NBackRun::~NBackRun() = default;

void NBackRun::start()
{
    // The n extra steps are the lead-in, so the number of judged steps is still m_trials.
    m_sequence = generateNBackSequence(m_trials + m_n, m_n, *m_random);
    m_step = 0;
    m_hits = m_misses = m_falseAlarms = m_correctRejections = 0;
    m_hitTimes.clear();
    m_underWay = true;
    m_finished = false;
    runStep();
}

void NBackRun::runStep()
{
    m_responded = false;
    // The step's start is the zero point for hit times, so match() needs its instant from the same
    // monotonic clock.
    m_stepStart = Clock::monotonicMs();
    m_lit = true;
    m_lightTimer.start(lightMs);
    m_stepTimer.start(m_stepMs);
    Q_EMIT changed();
}

void NBackRun::lightOff()
{
    m_lightTimer.stop();
    m_lit = false;
    Q_EMIT changed();
}

bool NBackRun::isTarget() const
{
    return m_step >= m_n && m_step < m_sequence.size() && m_sequence.at(m_step) == m_sequence.at(m_step - m_n);
}

void NBackRun::match(qint64 atMs)
{
    // One tap per step counts, and a tap in the lead-in is ignored instead of becoming a false
    // alarm.
    if (!m_underWay || m_finished || m_responded || m_step < m_n)
        return;
    m_responded = true;
    if (isTarget()) {
        ++m_hits;
        m_hitTimes.append(int(atMs - m_stepStart));
        showFlash(nBackGreen);
    } else {
        ++m_falseAlarms;
        showFlash(nBackRed);
    }
}

void NBackRun::endStep()
{
    if (!m_underWay || m_finished)
        return;
    m_stepTimer.stop();
    // The step is judged before m_step moves on, because isTarget() reads it, and before runStep()
    // clears m_responded.
    if (m_step >= m_n && !m_responded) {
        if (isTarget()) {
            ++m_misses;
            showFlash(nBackAmber);
        } else {
            ++m_correctRejections;
        }
    }
    if (m_step < m_sequence.size() - 1) {
        ++m_step;
        runStep();
    } else {
        finish();
    }
}

void NBackRun::showFlash(QRgb color)
{
    // A new flash replaces the current one, so an amber miss can give way to the answer of the
    // next step.
    m_flash = color;
    m_flashTimer.start(flashMs);
    Q_EMIT changed();
}

void NBackRun::clearFlash()
{
    m_flashTimer.stop();
    m_flash.reset();
    Q_EMIT changed();
}

void NBackRun::finish()
{
    // The flash timer is left running, so a flash from the last step still clears after the end.
    m_lightTimer.stop();
    m_stepTimer.stop();
    m_finished = true;
    const int noise = m_falseAlarms + m_correctRejections;
    const int signal = m_hits + m_misses;
    const int score = nBackScore(m_falseAlarms, m_hits, noise, signal);
    // Correct rejections count as right answers here: 5 hits and 13 rejections in 20 judged steps
    // give 0.9. The score weighs hit and false alarm rates instead, so the two can differ.
    const double accuracy = signal + noise == 0 ? 0.0 : double(m_hits + m_correctRejections) / (signal + noise);
    const int meanHitMs = meanMs(m_hitTimes, 0);
    QString insight;
    // Below 700 the advice follows the more frequent mistake, and a tie goes to the missed
    // matches.
    if (score < 700 && m_misses < m_falseAlarms)
        insight = u"Some taps came too early. Wait until you are sure it matches %1 back."_s.arg(m_n);
    else if (score < 700)
        insight = u"You missed a few matches. Say the positions quietly to yourself to keep them in mind."_s;
    else
        insight = u"Sharp! You held %1 step%2 in mind without slipping. The next level goes faster."_s.arg(
            QString::number(m_n), m_n == 1 ? QString() : u"s"_s);
    Json metrics = Json::object();
    metrics["n"] = m_n;
    metrics["hits"] = m_hits;
    metrics["misses"] = m_misses;
    metrics["falseAlarms"] = m_falseAlarms;
    metrics["correctRejections"] = m_correctRejections;
    metrics["stepMs"] = m_stepMs;
    metrics["level"] = m_level;
    const CognitiveGameResult result{.gameType = CognitiveGameType::nBack,
        .gameName = u"N-Back"_s,
        .gameCode = u"F13"_s,
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = meanHitMs,
        .difficultyLevel = m_level,
        .xpEarned = int(std::lround(score / 20.0)) + 20,
        .insight = insight,
        .metrics = std::move(metrics)};
    // Views are refreshed with m_finished already set before listeners receive the result, since a
    // listener may start the next run.
    Q_EMIT changed();
    Q_EMIT finished(result);
}
