/*
 * Runs a shuffled sequence of digits, each shown briefly and then masked, and scores the taps.
 * start() builds the sequence, and runTrial() arms two timers per trial: one masks the digit, the
 * other ends the trial. tap() judges the first tap of a trial; endTrial() judges a trial without
 * one, then moves on or calls finish(). A third timer clears the flash and runs apart from the
 * trials.
 */
#include "games/views/sart/sart_run.h"

#include "clock.h"
#include "games/views/game_kit/mean_ms.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<int, 8> sartGoDigits{1, 2, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 5> sartFontSizes{56, 72, 88, 104, 120};
constexpr QRgb sartGreen = 0xFF10B981;
constexpr QRgb sartRed = 0xFFEF4444;

} // namespace

// As an example, 36 of 40 go hits give 270, 4 of 5 withholds 400 and a spread of 100 ms 90; with
// the fixed 100 that makes 860, worth 63 XP.
SartScore scoreSart(const SartTally &tally)
{
    SartScore s;
    const QList<int> &times = tally.tapTimesMs;
    const int goHits = int(times.size());
    s.meanMs = meanMs(times, s.meanMs);
    if (goHits >= 2) {
        double squares = 0;
        for (int time : times)
            squares += double(time - s.meanMs) * (time - s.meanMs);
        s.spreadMs = int(std::lround(std::sqrt(squares / goHits)));
    }
    const double withholdRate = tally.noGoTrials == 0 ? 0.0 : double(tally.correctWithholds) / tally.noGoTrials;
    // A sequence without go trials gets the full 300, which also avoids a division by zero.
    const int goPoints = tally.goTrials == 0 ? 300 : int(std::lround(double(goHits) / tally.goTrials * 300));
    const int withholdPoints = int(std::lround(500 * withholdRate));
    // A spread up to 80 ms costs nothing, then each ms costs half a point: 180 gives 50, and 280
    // or more gives 0.
    const int steadiness
        = s.spreadMs < 80 ? 100 : int(std::lround(100 - std::clamp((s.spreadMs - 80) / 2.0, 0.0, 100.0)));
    s.score = std::clamp(goPoints + withholdPoints + steadiness + 100, 120, 1000);
    const int length = tally.noGoTrials + tally.goTrials;
    s.accuracy = length == 0 ? 0.0 : double(tally.correctWithholds + goHits) / length;
    s.xp = int(std::lround(s.score / 20.0)) + 20;
    return s;
}

SartRun::SartRun(int level, int trials, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_level(level)
    , m_trials(trials)
    , m_digitVisibleMs(digitVisibleMsFor(level))
    , m_maskMs(maskMsFor(level))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
{
    for (ClockTimer *timer : {&m_maskTimer, &m_trialTimer, &m_flashTimer})
        timer->setSingleShot(true);
    connect(&m_maskTimer, &ClockTimer::timeout, this, &SartRun::mask);
    connect(&m_trialTimer, &ClockTimer::timeout, this, &SartRun::endTrial);
    connect(&m_flashTimer, &ClockTimer::timeout, this, &SartRun::clearFlash);
}

SartRun::~SartRun() = default;

int SartRun::digitVisibleMsFor(int level)
{
    // Level 10 gives 250 ms; from level 20 on it stays at 200.
    return std::clamp(300 - 5 * level, 200, 300);
}

int SartRun::maskMsFor(int level)
{
    // Level 10 gives 650 ms; from level 20 on it stays at 400.
    return std::clamp(900 - 25 * level, 400, 900);
}

int SartRun::noGoCount(int trials, int level)
{
    // level / 4 is an integer division, so the divisor grows by one every four levels: 45 trials
    // give 5 no-go digits at level 1 and 4 at level 8.
    return std::max(2, int(std::lround(double(trials) / (level / 4 + 9))));
}

void SartRun::start()
{
    const int noGo = noGoCount(m_trials, m_level);
    m_sequence = QList<int>(noGo, noGoDigit);
    for (int i = noGo; i < m_trials; ++i)
        m_sequence.append(sartGoDigits.at(std::size_t(m_random->below(int(sartGoDigits.size())))));
    m_random->shuffle(m_sequence);
    m_index = 0;
    // Counted from the sequence itself, since noGoCount() gives at least 2 whatever the number of
    // trials.
    m_tally = {.noGoTrials = int(m_sequence.count(noGoDigit)),
        .goTrials = int(m_sequence.size() - m_sequence.count(noGoDigit))};
    m_underWay = true;
    m_finished = false;
    runTrial();
}

void SartRun::runTrial()
{
    m_fontSize = sartFontSizes.at(std::size_t(m_random->below(int(sartFontSizes.size()))));
    m_tapped = false;
    m_trialStart = Clock::monotonicMs();
    m_visible = true;
    m_maskTimer.start(m_digitVisibleMs);
    // Both timers start together, so the mask lasts for what is left after the digit's time. A tap
    // during the mask still belongs to this trial.
    m_trialTimer.start(m_digitVisibleMs + m_maskMs);
    Q_EMIT changed();
}

void SartRun::mask()
{
    m_maskTimer.stop();
    m_visible = false;
    Q_EMIT changed();
}

void SartRun::tap(qint64 atMs)
{
    if (!m_underWay || m_finished || m_tapped)
        return;
    // Further taps in the trial are dropped, so it is judged once, by its first tap.
    m_tapped = true;
    if (digit() == noGoDigit) {
        ++m_tally.commissionErrors;
        showFlash(sartRed);
    } else {
        m_tally.tapTimesMs.append(int(atMs - m_trialStart));
        showFlash(sartGreen);
    }
}

void SartRun::showFlash(QRgb color)
{
    m_flash = color;
    m_flashTimer.start(flashMs);
    Q_EMIT changed();
}

void SartRun::clearFlash()
{
    m_flashTimer.stop();
    m_flash.reset();
    Q_EMIT changed();
}

void SartRun::endTrial()
{
    if (!m_underWay || m_finished)
        return;
    m_trialTimer.stop();
    m_maskTimer.stop();
    // Judged before the index moves on, while digit() still gives this trial's digit.
    if (!m_tapped) {
        if (digit() == noGoDigit)
            ++m_tally.correctWithholds;
        else
            ++m_tally.omissionErrors;
    }
    if (m_index < m_sequence.size() - 1) {
        ++m_index;
        runTrial();
    } else {
        finish();
    }
}

void SartRun::finish()
{
    m_maskTimer.stop();
    m_trialTimer.stop();
    // Set before the signals go out, so that late taps and trial steps are dropped.
    m_finished = true;
    const SartScore s = scoreSart(m_tally);
    // 4 of 5 withholds is 0.8 and earns the praise below; 3 of 5 does not.
    const double withholdRate = m_tally.noGoTrials == 0 ? 0.0 : double(m_tally.correctWithholds) / m_tally.noGoTrials;
    Json metrics = Json::object();
    metrics["commissionErrors"] = m_tally.commissionErrors;
    metrics["omissionErrors"] = m_tally.omissionErrors;
    metrics["correctWithholds"] = m_tally.correctWithholds;
    metrics["noGoTrials"] = m_tally.noGoTrials;
    metrics["meanRtMs"] = s.meanMs;
    metrics["rtStdDevMs"] = s.spreadMs;
    metrics["level"] = m_level;
    const CognitiveGameResult result{.gameType = CognitiveGameType::sart,
        .gameName = u"Sustained Attention (SART)"_s,
        .gameCode = u"F12"_s,
        .score = s.score,
        .accuracy = s.accuracy,
        .meanReactionTimeMs = s.meanMs,
        .difficultyLevel = m_level,
        .xpEarned = s.xp,
        .insight = withholdRate >= 0.8
            ? u"Great vigilance! You stayed present instead of tapping on autopilot."_s
            : u"Your taps went on autopilot. Slow your rhythm slightly so you can catch the 3."_s,
        .metrics = std::move(metrics)};
    Q_EMIT changed();
    Q_EMIT finished(result);
}
