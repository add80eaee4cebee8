/*
 * Runs the ball-tracking game as a chain of timed phases: memorize, tracking, selecting and
 * feedback, then the next round or the end. One single-shot timer carries the pending phase step,
 * while a repeating ticker moves the balls during tracking. Selecting has no timer; it ends when
 * tap has collected as many balls as there are targets. Each evaluated round adds to running
 * totals, from which stars, score and outcome are worked out. Views listen to changed for phase
 * and selection updates, to moved for motion and to finished for the end.
 */
#include "games/views/object_tracking/tracking_run.h"

#include "clock.h"
#include "clock_timer.h"
#include "games/views/game_kit/mean_ms.h"
#include "models/miss_stars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// The intro card builds its goals from the same two numbers, so both places must change together
// or the card promises other stars than the run gives.
constexpr MissStars trackingMissStars(10, 25);

} // namespace

// Campaign levels map to a difficulty in steps of five: levels 1 to 5 give 1, level 6 gives 2 and
// level 12 gives 3. At least one adaptive round is enforced, which also keeps the division in
// scoreOf away from zero.
TrackingRun::TrackingRun(std::optional<int> campaignLevel, int adaptiveLevel, int adaptiveRounds,
    std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_campaign(campaignLevel.has_value())
    , m_cfg(campaignLevel ? TrackingLevel::of(*campaignLevel) : TrackingLevel::adaptive(adaptiveLevel))
    , m_level(campaignLevel ? (*campaignLevel - 1) / 5 + 1 : adaptiveLevel)
    , m_adaptiveRounds(std::max(1, adaptiveRounds))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
    , m_timer(new ClockTimer(this))
    , m_ticker(new ClockTimer(this))
{
    m_timer->setSingleShot(true);
    m_ticker->setInterval(tickMs);
    connect(m_timer, &ClockTimer::timeout, this, [this] {
        if (m_stopped || !m_timerStep)
            return;
        // The step is moved out before it runs because it may call startTimer, which assigns
        // m_timerStep; run in place, the function would be replaced while still executing.
        const std::function<void()> step = std::exchange(m_timerStep, {});
        step();
    });
    connect(m_ticker, &ClockTimer::timeout, this, &TrackingRun::motionStep);
}

TrackingRun::~TrackingRun()
{
    stop();
}

// Accuracy is worth up to 750, perfect rounds up to 150, and 100 is given to everyone. Accuracy
// 0.5 with 1 perfect round of 3 gives 375 + 50 + 100 = 525. The rounds argument must not be zero.
int TrackingRun::scoreOf(double accuracy, int perfectRounds, int rounds)
{
    return std::clamp(
        int(std::lround(750 * accuracy)) + int(std::lround(double(perfectRounds) / rounds * 150)) + 100, 120, 1000);
}

// A count of 3 gives "1, 2 and 3"; a count of 1 or less gives just "1".
QString TrackingRun::numberList(int count)
{
    if (count <= 1)
        return u"1"_s;
    QStringList first;
    for (int i = 1; i < count; ++i)
        first.append(QString::number(i));
    return first.join(u", "_s) + u" and "_s + QString::number(count);
}

void TrackingRun::startTimer(int ms, std::function<void()> step)
{
    m_timerStep = std::move(step);
    m_timer->start(ms);
}

// Starts the first round once. A second call is ignored until restart clears m_started, and a
// stopped run never begins again.
void TrackingRun::begin()
{
    if (m_started || m_stopped)
        return;
    m_started = true;
    startRound();
}

// Sets the velocity from a heading in radians, with the level's speed scaled by the ball's own
// factor. Passing the present heading changes only the pace.
void TrackingRun::setSpeed(TrackingBall &ball, double angle) const
{
    const double speed = m_cfg.speed * ball.speedFactor;
    ball.vx = std::cos(angle) * speed;
    ball.vy = std::sin(angle) * speed;
}

// Walls, places, headings, ball order and twist are drawn from one random source in this sequence,
// so reordering the draws changes the rounds a given seed produces.
void TrackingRun::startRound()
{
    m_timer->stop();
    m_ticker->stop();
    m_walls = m_cfg.rollWalls(*m_random);
    const std::vector<QPointF> positions = m_cfg.placeBalls(*m_random, m_walls);
    m_balls.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        TrackingBall ball{.x = positions[i].x(), .y = positions[i].y()};
        const double angle = m_random->nextDouble() * 2 * std::numbers::pi;
        ball.isTarget = int(i) < m_cfg.maxTargets;
        setSpeed(ball, angle);
        if (ball.isTarget && m_cfg.numbered)
            ball.number = int(i) + 1;
        m_balls.append(ball);
    }
    // Targets were the first balls in the list, so the shuffle keeps list position from giving
    // them away. It must come before any pick, since m_selected stores indexes into this list.
    m_random->shuffle(m_balls);
    m_selected.clear();
    m_twist = m_cfg.rollTwist(*m_random);
    if (m_twist)
        m_twistsSeen.append(memberName(*m_twist));
    // The twist starts between 30% and 70% of the way through tracking; a draw of 0.5 puts it at
    // the halfway point.
    m_twistAtMs = int(std::lround(m_cfg.trackMs * (0.3 + 0.4 * m_random->nextDouble())));
    m_elapsedMs = 0;
    m_decoyDone = false;
    m_phase = TrackingPhase::memorize;
    startTimer(m_cfg.previewMs, [this] { startTracking(); });
    Q_EMIT changed();
}

void TrackingRun::startTracking()
{
    if (m_stopped || m_phase != TrackingPhase::memorize)
        return;
    m_phase = TrackingPhase::tracking;
    m_ticker->start();
    startTimer(m_cfg.trackMs, [this] { endTracking(); });
    Q_EMIT changed();
}

// Also callable directly, so it cancels the pending step that would otherwise fire later. Flashes
// are cleared here because the ticks that would end them have stopped.
void TrackingRun::endTracking()
{
    if (m_stopped || m_phase != TrackingPhase::tracking)
        return;
    m_ticker->stop();
    m_timer->stop();
    m_timerStep = {};
    for (TrackingBall &ball : m_balls)
        ball.flashing = false;
    m_selectStart = Clock::monotonicMs();
    m_phase = TrackingPhase::selecting;
    Q_EMIT changed();
}

// Called on each tick, and does nothing before the twist's moment. Blink needs no work here, as
// isBlinking derives it from the elapsed time.
void TrackingRun::applyTwist()
{
    if (!m_twist || m_elapsedMs < m_twistAtMs)
        return;
    if (*m_twist == TrackingTwist::speedSurge) {
        for (TrackingBall &ball : m_balls) {
            // From the twist's moment until tracking ends, each ball has a 1.5% chance per tick of
            // a new pace, from 0.55 up to about 1.9 times the level's speed. It keeps its heading.
            if (m_random->nextDouble() < 0.015) {
                ball.speedFactor = 0.55 + 1.35 * m_random->nextDouble();
                setSpeed(ball, std::atan2(ball.vy, ball.vx));
            }
        }
    } else if (*m_twist == TrackingTwist::decoyFlash) {
        // Lights non-target balls once, then clears them after decoyMs. With the twist at 3000 ms,
        // the flash starts on the tick at 3008 and ends on the one at 3312. The min covers levels
        // with fewer decoys than drawn.
        if (!m_decoyDone) {
            m_decoyDone = true;
            QList<int> others;
            for (int i = 0; i < m_balls.size(); ++i) {
                if (!m_balls.at(i).isTarget)
                    others.append(i);
            }
            m_random->shuffle(others);
            const int count = 1 + m_random->below(2);
            for (int i = 0; i < std::min(count, int(others.size())); ++i)
                m_balls[others.at(i)].flashing = true;
        } else if (m_elapsedMs >= m_twistAtMs + decoyMs) {
            for (TrackingBall &ball : m_balls)
                ball.flashing = false;
        }
    }
}

void TrackingRun::motionStep()
{
    if (m_stopped || m_phase != TrackingPhase::tracking)
        return;
    // Counts game time in ticks rather than reading the clock, so late ticks also delay the twist.
    m_elapsedMs += tickMs;
    applyTwist();
    const double r = m_cfg.ballRadius;
    for (TrackingBall &ball : m_balls) {
        ball.x += ball.vx * stepSeconds;
        ball.y += ball.vy * stepSeconds;
        // The edge test allows for the radius. Clamping puts the ball back inside the limit, so
        // one crossing does not reverse it again on the next tick.
        if (ball.x < r || ball.x > 1 - r) {
            ball.vx = -ball.vx;
            ball.x = std::clamp(ball.x, r, 1 - r);
        }
        if (ball.y < r || ball.y > 1 - r) {
            ball.vy = -ball.vy;
            ball.y = std::clamp(ball.y, r, 1 - r);
        }
        if (m_random->nextDouble() < m_cfg.turnChance) {
            // A random turn bends the heading by at most 0.6 radians either way and leaves the
            // speed unchanged.
            const double angle = std::atan2(ball.vy, ball.vx) + (m_random->nextDouble() - 0.5) * 1.2;
            setSpeed(ball, angle);
        }
    }
    Q_EMIT moved();
}

// The window includes its start but not its end: with the twist at 3000 ms, the ticks from 3008 to
// 3488 hide the balls and 3504 shows them.
bool TrackingRun::isBlinking() const
{
    return m_twist == TrackingTwist::blink && m_phase == TrackingPhase::tracking && m_elapsedMs >= m_twistAtMs
        && m_elapsedMs < m_twistAtMs + blinkMs;
}

// A second tap on a ball takes the pick back, and later picks then move up one place, which
// matters in numbered levels. The pick that completes the set is scored at once, so it cannot be
// undone.
void TrackingRun::tap(int ball)
{
    if (m_phase != TrackingPhase::selecting || ball < 0 || ball >= m_balls.size())
        return;
    if (!m_selected.removeOne(ball))
        m_selected.append(ball);
    Q_EMIT changed();
    if (m_selected.size() == m_cfg.maxTargets)
        evaluateRound();
}

// The place counts from 0 and ball numbers from 1, so the pick at place 0 must be ball 1 for full
// worth. It must be a valid index into m_selected.
double TrackingRun::valueOf(int place) const
{
    const TrackingBall &ball = m_balls.at(m_selected.at(place));
    if (!ball.isTarget)
        return 0;
    if (m_cfg.numbered && ball.number != place + 1)
        return 0.5;
    return 1;
}

// Three numbered targets picked with two of them swapped earn 1 + 0.5 + 0.5 = 2 credit. That
// counts as 3 found, 1 in order and 1 miss, and the round is not perfect.
void TrackingRun::evaluateRound()
{
    m_selectionTimes.append(int(Clock::monotonicMs() - m_selectStart));
    m_foundThisRound = 0;
    m_inOrderThisRound = 0;
    for (int place = 0; place < m_selected.size(); ++place) {
        const double value = valueOf(place);
        m_credit += value;
        m_foundThisRound += m_balls.at(m_selected.at(place)).isTarget ? 1 : 0;
        m_inOrderThisRound += value == 1 ? 1 : 0;
    }
    m_correctPicks += m_foundThisRound;
    m_totalTargets += m_cfg.maxTargets;
    if (m_inOrderThisRound == m_cfg.maxTargets)
        ++m_perfectRounds;
    m_phase = TrackingPhase::feedback;
    // Feedback stays up for a fixed time, then the next round starts. After the last one, changed
    // goes out before finished, with m_finished already set for both.
    startTimer(m_cfg.numbered ? 1400 : 900, [this] {
        if (m_round < rounds()) {
            ++m_round;
            startRound();
            return;
        }
        m_timer->stop();
        m_ticker->stop();
        m_finished = true;
        Q_EMIT changed();
        Q_EMIT finished();
    });
    Q_EMIT changed();
}

// Clears the totals of the last try. A campaign run then waits for begin, while adaptive play
// starts again at once. It does not lift an earlier stop.
void TrackingRun::restart()
{
    m_timer->stop();
    m_ticker->stop();
    m_timerStep = {};
    m_round = 1;
    m_correctPicks = 0;
    m_credit = 0;
    m_totalTargets = 0;
    m_perfectRounds = 0;
    m_selectionTimes.clear();
    m_twistsSeen.clear();
    m_selected.clear();
    m_balls.clear();
    m_walls.clear();
    m_finished = false;
    m_started = false;
    if (m_campaign)
        Q_EMIT changed();
    else
        begin();
}

// Ends the run for good, as nothing resets m_stopped. Calling it again does no harm, and the page
// and the destructor both do so.
void TrackingRun::stop()
{
    m_stopped = true;
    m_timer->stop();
    m_ticker->stop();
    m_timerStep = {};
}

QString TrackingRun::promptTitle() const
{
    const int targets = m_cfg.maxTargets;
    switch (m_phase) {
    case TrackingPhase::memorize:
        return m_cfg.numbered ? u"Remember which ball is "_s + numberList(targets)
                              : u"Remember the %1 glowing balls"_s.arg(targets);
    case TrackingPhase::tracking:
        return u"Follow them with your eyes…"_s;
    case TrackingPhase::selecting: {
        const int picked = int(m_selected.size());
        // The last pick emits changed before the round is scored, so without the min a set of 3
        // would briefly ask for ball 4.
        if (m_cfg.numbered)
            return u"Tap ball %1 (%2/%3)"_s.arg(std::min(picked + 1, targets)).arg(picked).arg(targets);
        return u"Tap the %1 you tracked (%2/%1)"_s.arg(targets).arg(picked);
    }
    case TrackingPhase::feedback:
        if (m_inOrderThisRound == targets)
            return u"Perfect tracking!"_s;
        if (m_cfg.numbered)
            return u"%1 of %2 found, %3 in the right order"_s.arg(m_foundThisRound)
                .arg(targets)
                .arg(m_inOrderThisRound);
        return u"%1 of %2 correct"_s.arg(m_foundThisRound).arg(targets);
    }
    return QString();
}

std::optional<QString> TrackingRun::twistHint() const
{
    if (m_phase != TrackingPhase::memorize || !m_twist)
        return std::nullopt;
    switch (*m_twist) {
    case TrackingTwist::speedSurge:
        return u"Twist: some balls will suddenly speed up."_s;
    case TrackingTwist::blink:
        return u"Twist: the balls vanish for a moment. Keep tracking!"_s;
    case TrackingTwist::decoyFlash:
        return u"Twist: decoys will flash yellow. Ignore them."_s;
    }
    return std::nullopt;
}

int TrackingRun::stars() const
{
    return trackingMissStars.starsFor(m_totalTargets, misses());
}

CognitiveGameResult TrackingRun::result() const
{
    // Accuracy uses credit, so a target with the wrong number counts half here but as a full
    // correctPicks entry. With no round evaluated it is 0 rather than a division by zero.
    const double accuracy = m_totalTargets == 0 ? 0.0 : m_credit / m_totalTargets;
    const int mean = meanMs(m_selectionTimes, 3000);
    const int score = scoreOf(accuracy, m_perfectRounds, rounds());
    Json metrics{{"correctPicks", m_correctPicks}, {"totalTargets", m_totalTargets}, {"perfectRounds", m_perfectRounds},
        {"maxTargets", m_cfg.maxTargets}, {"meanSelectionMs", mean}, {"level", m_level}};
    if (m_campaign) {
        Json twists = Json::array();
        for (const QString &twist : m_twistsSeen)
            twists.push_back(twist.toStdString());
        metrics["campaignLevel"] = m_cfg.level;
        metrics["stars"] = stars();
        metrics["walls"] = m_cfg.walls;
        metrics["numbered"] = m_cfg.numbered;
        metrics["twists"] = twists;
    }
    return CognitiveGameResult{.gameType = CognitiveGameType::objectTracking,
        .gameName = u"Multi-Object Tracking"_s,
        .gameCode = code(CognitiveGameType::objectTracking),
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = mean,
        .difficultyLevel = m_level,
        .xpEarned = int(std::lround(score / 20.0)) + 20,
        .insight = accuracy >= 0.85
            ? u"Excellent divided attention! You held %1 moving targets in vorez at once."_s.arg(m_cfg.maxTargets)
            : u"Try grouping the targets into one imaginary shape and follow how that shape stretches."_s,
        .metrics = metrics};
}

// The "New best" note needs an earlier result of at least one star, so a first clear does not show
// it.
LevelOutcome TrackingRun::outcome(int previousStars) const
{
    const int earned = stars();
    QString detail
        = u"Found %1 of %2 targets · "_s.arg(m_correctPicks).arg(m_totalTargets) + MissStars::describe(misses());
    if (previousStars >= 1 && previousStars < earned)
        detail += u" · New best!"_s;
    return LevelOutcome{.level = m_cfg.level,
        .stars = earned,
        .requirement = trackingMissStars.requirement(m_totalTargets),
        .detail = detail,
        .nextStarHint = trackingMissStars.nextStarHint(earned, m_totalTargets)};
}
