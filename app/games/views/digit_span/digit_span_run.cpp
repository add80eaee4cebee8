/*
 * Drives the test as a state machine over one single-shot timer. schedule() notes in m_pending
 * what the next timeout is for, and step() carries it out: showing or blanking a digit, submitting
 * a full entry, or leaving the feedback. With one timer and one pending slot, scheduling replaces
 * whatever was due. A round passes through displaying, input and feedback, then leads to
 * startRound() or finish().
 */
#include "games/views/digit_span/digit_span_run.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

DigitSpanRun::DigitSpanRun(int level, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_level(level)
    , m_startingSpan(startingSpanFor(level))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &ClockTimer::timeout, this, &DigitSpanRun::step);
}

DigitSpanRun::~DigitSpanRun() = default;

// Integer division adds a digit every five levels: level 12 gives 2 + 3 = 5, and from level 20 on
// the span stays at 7.
int DigitSpanRun::startingSpanFor(int level)
{
    return std::min(level / 5 + 3, 7);
}

// Level 10 shows each digit for 650 ms; from level 24 on the floor of 450 applies.
int DigitSpanRun::digitTimeMs(int level)
{
    return std::clamp(800 - 15 * level, 450, 800);
}

// A longest span of 5 at accuracy 0.8 gives 575 + 200 = 775. A span of 7 would give 805 points and
// is held at 750.
int DigitSpanRun::scoreFor(int longestSpan, double accuracy)
{
    const int spanPoints = std::clamp(longestSpan * 115, 200, 750);
    return std::clamp(spanPoints + int(std::lround(250 * accuracy)), 100, 1000);
}

// The random source isn't reset, so a replay goes on drawing from it.
void DigitSpanRun::start()
{
    m_span = m_startingSpan;
    m_round = 1;
    m_correctRounds = 0;
    m_strikes = 0;
    m_longestSpan = 0;
    startRound();
}

void DigitSpanRun::startRound()
{
    m_entry.clear();
    m_shown.reset();
    m_phase = Phase::displaying;
    m_sequence.clear();
    for (int i = 0; i < m_span; ++i)
        m_sequence.append(m_random->below(10));
    m_nextDigit = 0;
    schedule(Pending::display, leadInMs);
    Q_EMIT changed();
}

void DigitSpanRun::schedule(Pending pending, int ms)
{
    m_pending = pending;
    m_timer.start(ms);
}

void DigitSpanRun::step()
{
    m_timer.stop();
    switch (m_pending) {
    case Pending::display:
        if (m_phase != Phase::displaying)
            return;
        // Each digit, the last included, is followed by a blank. Three digits at level 10 reach
        // the input phase after 600 + 3 * (650 + 250) = 3300 ms.
        if (m_shown) {
            m_shown.reset();
            schedule(Pending::display, blankMs);
        } else if (m_nextDigit < m_sequence.size()) {
            m_shown = m_sequence.at(m_nextDigit++);
            schedule(Pending::display, digitTimeMs(m_level));
        } else {
            m_phase = Phase::input;
        }
        break;
    case Pending::autoSubmit:
        submit();
        return;
    case Pending::nextRound:
        if (m_phase != Phase::feedback)
            return;
        // The round number moves on only after this check, so finish() can divide by it as the
        // number of rounds played.
        if (m_round > rounds - 1 || m_strikes > 1) {
            finish();
            return;
        }
        ++m_round;
        if (m_lastCorrect)
            ++m_span;
        startRound();
        return;
    }
    Q_EMIT changed();
}

void DigitSpanRun::typeDigit(int digit)
{
    if (m_phase != Phase::input || m_entry.size() >= m_sequence.size())
        return;
    m_entry.append(digit);
    if (m_entry.size() == m_sequence.size())
        schedule(Pending::autoSubmit, autoSubmitMs);
    Q_EMIT changed();
}

void DigitSpanRun::deleteDigit()
{
    if (m_phase != Phase::input || m_entry.isEmpty())
        return;
    // An automatic submit already due still comes, and judges the shorter entry.
    m_entry.removeLast();
    Q_EMIT changed();
}

void DigitSpanRun::submit()
{
    // An empty entry is never judged, even when an automatic submit comes due after deletions; the
    // round then waits for more digits.
    if (m_phase != Phase::input || m_entry.isEmpty())
        return;
    m_timer.stop();
    judge();
}

void DigitSpanRun::judge()
{
    m_lastCorrect = m_entry == m_sequence;
    m_phase = Phase::feedback;
    if (m_lastCorrect) {
        ++m_correctRounds;
        m_longestSpan = std::max(m_longestSpan, m_span);
    } else {
        ++m_strikes;
    }
    schedule(Pending::nextRound, feedbackMs);
    Q_EMIT changed();
}

void DigitSpanRun::finish()
{
    m_timer.stop();
    m_phase = Phase::finished;
    const double accuracy = std::clamp(double(m_correctRounds) / m_round, 0.0, 1.0);
    const int score = scoreFor(m_longestSpan, accuracy);
    Json metrics = Json::object();
    metrics["maxSpan"] = m_longestSpan;
    metrics["correctRounds"] = m_correctRounds;
    metrics["totalRounds"] = m_round;
    metrics["strikes"] = m_strikes;
    metrics["level"] = m_level;
    metrics["startingSpan"] = m_startingSpan;
    const CognitiveGameResult result{.gameType = CognitiveGameType::digitSpan,
        .gameName = u"Digit Span Recall"_s,
        .gameCode = u"M02"_s,
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = 0,
        .difficultyLevel = m_level,
        .xpEarned = int(std::lround(score / 20.0)) + 15,
        .insight = m_longestSpan < 6
            ? u"Chunking numbers into groups of two or three (like phone numbers) will boost retention."_s
            : u"Impressive working memory! A forward digit span of %1 is above the adult baseline (5-7)."_s.arg(
                m_longestSpan),
        .metrics = std::move(metrics)};
    // Listeners redraw the finished phase first, because a handler of finished may call start()
    // and change the state.
    Q_EMIT changed();
    Q_EMIT finished(result);
}
