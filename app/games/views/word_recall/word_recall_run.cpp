/*
 * Plays the tries of one level as a state machine: each round passes through study, a sum if that
 * twist was rolled, picking and feedback. begin() starts the first round, the timers end the
 * study, and answerSum(), check() and next() move it on; each of them ignores a call that comes in
 * the wrong phase. check() adds the round to running totals, which stars(), result() and outcome()
 * read at the end. State changes are followed by changed so that a view can redraw.
 */
#include "games/views/word_recall/word_recall_run.h"

#include "clock.h"
#include "clock_timer.h"
#include "games/levels/recall_mode.h"
#include "games/views/game_kit/mean_ms.h"
#include "models/miss_stars.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr MissStars recallMissStars(15, 30);

} // namespace

WordRecallRun::WordRecallRun(RecallLevel level, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_level(std::move(level))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
    , m_studyEnd(new ClockTimer(this))
    , m_studyTicker(new ClockTimer(this))
{
    m_studyEnd->setSingleShot(true);
    connect(m_studyEnd, &ClockTimer::timeout, this, &WordRecallRun::endStudy);
    connect(m_studyTicker, &ClockTimer::timeout, this, &WordRecallRun::studyTick);
    prepare();
}

WordRecallRun::~WordRecallRun() = default;

// The limits are inclusive: level 20 still gets 1200 ms and level 21 gets 1000.
int WordRecallRun::perItemMs(int level)
{
    if (level <= 20)
        return 1200;
    if (level <= 50)
        return 1000;
    if (level <= 80)
        return 900;
    return 800;
}

// The score rises in a straight line from 100 for nothing right to 1000 for everything right; an
// accuracy of 0.5 gives 550.
int WordRecallRun::scoreOf(double accuracy)
{
    return std::clamp(int(std::lround(900 * accuracy + 100)), 100, 1000);
}

bool WordRecallRun::hasTwist(RecallTwist twist) const
{
    return std::find(m_tryTwists.begin(), m_tryTwists.end(), twist) != m_tryTwists.end();
}

// Clears the totals and rolls the twists before the try starts, so the intro can already name
// them. m_stopped is left as it is, so a stopped run can't be begun again.
void WordRecallRun::prepare()
{
    stopTimers();
    m_tryTwists = m_level.rollTwists(*m_random);
    m_started = false;
    m_finished = false;
    m_round = 1;
    m_points = 0;
    m_totalItems = 0;
    m_rightPicks = 0;
    m_rightSums = 0;
    m_pickTimes.clear();
    Q_EMIT changed();
}

void WordRecallRun::begin()
{
    // A second call during a try would otherwise throw away the round in progress and start a new
    // one.
    if (m_started || m_stopped)
        return;
    m_started = true;
    startRound();
}

void WordRecallRun::startRound()
{
    stopTimers();
    m_data = m_level.makeRound(*m_random);
    m_picks.clear();
    m_shownIndex = 0;
    m_studyProgress = 1;
    m_phase = RecallPhase::study;
    m_studyStart = Clock::monotonicMs();
    // One at a time, the ticker alone runs the study, with one tick per item. For a full list it
    // only updates the progress, and the single-shot m_studyEnd ends the study.
    if (hasTwist(RecallTwist::oneByOne)) {
        m_studyTicker->setInterval(perItemMs(m_level.level));
    } else {
        m_studyTicker->setInterval(studyTickMs);
        m_studyEnd->start(m_level.studyMs());
    }
    m_studyTicker->start();
    Q_EMIT changed();
}

void WordRecallRun::studyTick()
{
    if (m_phase != RecallPhase::study || m_stopped)
        return;
    if (hasTwist(RecallTwist::oneByOne)) {
        // The first item is shown without a tick. With 5 targets, ticks 1 to 4 move the index to 4
        // and tick 5 ends the study, so the last item also gets its full time.
        if (m_shownIndex + 1 < m_data.targets.size()) {
            ++m_shownIndex;
            Q_EMIT changed();
        } else {
            endStudy();
        }
        return;
    }
    // Time is taken from the clock and not from counted ticks, so late ticks add no error: 1250 ms
    // into a 5000 ms study gives 0.75.
    const double elapsed = double(Clock::monotonicMs() - m_studyStart);
    m_studyProgress = std::clamp(1.0 - elapsed / m_level.studyMs(), 0.0, 1.0);
    Q_EMIT changed();
}

void WordRecallRun::endStudy()
{
    // Whichever timer led here, the other may still be running, so both are stopped before the
    // phase changes.
    m_studyTicker->stop();
    m_studyEnd->stop();
    if (m_stopped || m_phase != RecallPhase::study)
        return;
    if (hasTwist(RecallTwist::interference)) {
        m_sum = RecallLevel::makeSum(*m_random);
        m_phase = RecallPhase::sum;
        Q_EMIT changed();
        return;
    }
    startPicking();
}

void WordRecallRun::answerSum(int answer)
{
    if (m_phase != RecallPhase::sum)
        return;
    // A wrong answer moves on to picking just the same. Right sums are reported in the metrics and
    // don't affect points or stars.
    if (answer == m_sum.answer)
        ++m_rightSums;
    startPicking();
}

void WordRecallRun::startPicking()
{
    // The pick time starts after any sum, so the time spent on the sum is not counted in it.
    m_pickStart = Clock::monotonicMs();
    m_phase = RecallPhase::pick;
    Q_EMIT changed();
}

void WordRecallRun::toggle(const QString &item)
{
    if (m_phase != RecallPhase::pick || !m_data.options.contains(item))
        return;
    // Choosing a picked item again takes it back, and later picks move up: without A, the picks A,
    // B, C become B, C and B is now first.
    if (m_picks.removeOne(item)) {
        Q_EMIT changed();
        return;
    }
    if (m_picks.size() >= m_data.targets.size())
        return;
    m_picks.append(item);
    Q_EMIT changed();
}

// With the in-order twist, targets A, B, C picked as B, A, C earn 0.5 + 0.5 + 1 = 2. Call it for
// picked items: a target that was not picked still gets 0.5 or 1 here.
double WordRecallRun::pointsFor(const QString &item) const
{
    const qsizetype target = m_data.targets.indexOf(item);
    if (target < 0)
        return 0;
    if (hasTwist(RecallTwist::inOrder) && m_picks.indexOf(item) != target)
        return 0.5;
    return 1;
}

void WordRecallRun::check()
{
    if (!canCheck())
        return;
    m_pickTimes.append(int(Clock::monotonicMs() - m_pickStart));
    for (const QString &pick : std::as_const(m_picks)) {
        m_points += pointsFor(pick);
        // Counts targets found whatever their place, while m_points takes half off for a wrong
        // one.
        if (m_data.targets.contains(pick))
            ++m_rightPicks;
    }
    m_totalItems += int(m_data.targets.size());
    m_phase = RecallPhase::feedback;
    Q_EMIT changed();
}

void WordRecallRun::next()
{
    // The phase stays at feedback after the last round, so m_finished is what keeps a second call
    // from emitting finished again.
    if (m_phase != RecallPhase::feedback || m_finished)
        return;
    if (m_round >= rounds) {
        m_finished = true;
        Q_EMIT changed();
        Q_EMIT finished();
        return;
    }
    ++m_round;
    startRound();
}

void WordRecallRun::stop()
{
    m_stopped = true;
    stopTimers();
}

void WordRecallRun::stopTimers()
{
    m_studyEnd->stop();
    m_studyTicker->stop();
}

QString WordRecallRun::noun() const
{
    return m_level.mode == RecallMode::pictures ? u"pictures"_s : u"words"_s;
}

QString WordRecallRun::bannerText() const
{
    const int count = int(m_data.targets.size());
    switch (m_phase) {
    case RecallPhase::study:
        if (hasTwist(RecallTwist::oneByOne))
            return u"Remember each one · %1 of %2"_s.arg(m_shownIndex + 1).arg(count);
        return u"Remember these %1"_s.arg(count);
    case RecallPhase::sum:
        return u"Quick! Answer this first"_s;
    case RecallPhase::pick:
        if (hasTwist(RecallTwist::inOrder))
            return u"Pick them in the order you saw them (%1/%2)"_s.arg(m_picks.size()).arg(count);
        // %1 stands twice in the text and both are filled by count: with 2 of 5 picked it reads
        // "Pick the 5 you saw (2/5)".
        return u"Pick the %1 you saw (%2/%1)"_s.arg(count).arg(m_picks.size());
    case RecallPhase::feedback: {
        int right = 0;
        int placed = 0;
        for (const QString &pick : m_picks) {
            right += m_data.targets.contains(pick) ? 1 : 0;
            placed += pointsFor(pick) == 1 ? 1 : 0;
        }
        const bool inOrder = hasTwist(RecallTwist::inOrder);
        // With the in-order twist, finding every item is not enough for a perfect round: 5 items
        // with two swapped read "5 of 5 right, 3 in the right place".
        if (right == count && (!inOrder || placed == count))
            return u"Perfect!"_s;
        QString text = u"%1 of %2 right"_s.arg(right).arg(count);
        if (inOrder)
            text += u", %1 in the right place"_s.arg(placed);
        return text;
    }
    }
    return QString();
}

int WordRecallRun::stars() const
{
    return recallMissStars.starsFor(m_totalItems, misses());
}

CognitiveGameResult WordRecallRun::result() const
{
    // No items are counted until the first check(), so this avoids dividing by zero.
    const double accuracy = m_totalItems == 0 ? 0.0 : m_points / m_totalItems;
    const int mean = meanMs(m_pickTimes, 0);
    const int score = scoreOf(accuracy);
    Json twists = Json::array();
    for (RecallTwist twist : m_tryTwists)
        twists.push_back(memberName(twist).toStdString());
    // Five levels share a difficulty: 1 to 5 give 1, and 6 to 10 give 2. XP is a twentieth of the
    // score, rounded, plus 15, so a score of 550 gives 28 + 15 = 43.
    return CognitiveGameResult{.gameType = CognitiveGameType::wordRecall,
        .gameName = displayName(CognitiveGameType::wordRecall),
        .gameCode = code(CognitiveGameType::wordRecall),
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = mean,
        .difficultyLevel = (m_level.level - 1) / 5 + 1,
        .xpEarned = int(std::lround(score / 20.0)) + 15,
        .insight = accuracy >= 0.85 ? u"Strong recall! Linking items into a little story keeps long lists together."_s
                                    : u"Try saying each one in your head, or linking them into a quick story."_s,
        .metrics = Json{{"campaignLevel", m_level.level}, {"stars", stars()}, {"items", m_level.items},
            {"rightPicks", m_rightPicks}, {"totalItems", m_totalItems},
            {"mode", memberName(m_level.mode).toStdString()}, {"sumsRight", m_rightSums}, {"twists", twists}}};
}

LevelOutcome WordRecallRun::outcome(int previousStars) const
{
    const int earned = stars();
    QString detail = u"Remembered %1 of %2 · "_s.arg(m_rightPicks).arg(m_totalItems) + MissStars::describe(misses());
    // With no earlier stars there is nothing to beat, so a first success is not called a new best.
    if (previousStars > 0 && earned > previousStars)
        detail += u" · New best!"_s;
    return LevelOutcome{.level = m_level.level,
        .stars = earned,
        .requirement = recallMissStars.requirement(m_totalItems),
        .detail = detail,
        .nextStarHint = recallMissStars.nextStarHint(earned, m_totalItems)};
}
