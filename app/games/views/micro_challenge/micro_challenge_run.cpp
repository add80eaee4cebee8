/*
 * Runs the rules and timing of a challenge. begin() resets the counters, draws the first prompt
 * and starts the ticker; taps then go through registerAnswer(). Colour and math taps draw the next
 * prompt at once, while flash recall moves through a reveal, a tapping phase and a short pause,
 * driven by two single-shot timers. The ticker ends the run through finish(), which scores it,
 * stores the result and emits finished() before changed().
 */
#include "games/views/micro_challenge/micro_challenge_run.h"

#include "clock.h"
#include "games/levels/level_random.h"
#include "games/views/micro_challenge/micro_challenge_score.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

// The position in this table is the colour's identity: m_word, m_ink, m_colorChoices and
// tapColor() all use it.
const std::array<MicroColorOption, 4> &microColorOptions()
{
    static const std::array<MicroColorOption, 4> options{{
        {u"RED"_s, 0xFFEF4444},
        {u"BLUE"_s, 0xFF3B82F6},
        {u"GREEN"_s, 0xFF10B981},
        {u"YELLOW"_s, 0xFFFBBF24},
    }};
    return options;
}

MicroChallengeRun::MicroChallengeRun(QString source, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
{
    for (QTimer *timer : {&m_ticker, &m_reveal, &m_advance})
        timer->setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1000);
    m_reveal.setSingleShot(true);
    m_reveal.setInterval(revealMs);
    m_advance.setSingleShot(true);
    m_advance.setInterval(roundAdvanceMs);
    connect(&m_ticker, &QTimer::timeout, this, &MicroChallengeRun::tick);
    connect(&m_reveal, &QTimer::timeout, this, &MicroChallengeRun::endMemorising);
    connect(&m_advance, &QTimer::timeout, this, &MicroChallengeRun::advanceRound);
}

MicroChallengeRun::~MicroChallengeRun() = default;

void MicroChallengeRun::start()
{
    begin(allMicroChallengeKinds()[m_random->below(3)]);
}

// Drops the kind just played, which leaves two to draw from, hence below(2).
void MicroChallengeRun::replay()
{
    QList<MicroChallengeKind> others;
    for (MicroChallengeKind kind : allMicroChallengeKinds()) {
        if (kind != m_kind)
            others.append(kind);
    }
    begin(others[m_random->below(2)]);
}

void MicroChallengeRun::begin(MicroChallengeKind kind)
{
    m_kind = kind;
    m_finished = false;
    m_result.reset();
    m_secondsLeft = durationSeconds;
    m_correct = 0;
    m_attempts = 0;
    m_reactionTimes.clear();
    m_round = 0;
    m_totalTargets = 0;
    // Needs the kind and the zeroed round count set above, as it picks the puzzle and the size of
    // the first grid from them.
    nextPrompt();
    m_ticker.start();
}

bool MicroChallengeRun::isSolved(int requiredCorrect) const
{
    if (!m_result)
        return false;
    // Comes after the result check, so even without a requirement an unfinished run is not solved.
    if (requiredCorrect < 1)
        return true;
    return m_correct >= requiredCorrect && m_result->accuracy >= 0.5;
}

void MicroChallengeRun::nextPrompt()
{
    // Flash recall sets this again in endMemorising(), so the reveal does not count as reaction
    // time.
    m_promptStart = Clock::monotonicMs();
    switch (m_kind) {
    case MicroChallengeKind::colorClash:
        nextColorClash();
        break;
    case MicroChallengeKind::quickMath:
        nextQuickMath();
        break;
    case MicroChallengeKind::flashRecall:
        nextFlashRecall();
        break;
    }
    Q_EMIT changed();
}

void MicroChallengeRun::nextColorClash()
{
    m_word = m_random->below(4);
    // The word itself is left out of the inks, so word and ink always disagree.
    QList<int> others;
    for (int option = 0; option < 4; ++option) {
        if (microColorOptions()[option].word != microColorOptions()[m_word].word)
            others.append(option);
    }
    m_ink = others[m_random->below(int(others.size()))];
    m_colorChoices = {0, 1, 2, 3};
    m_random->shuffle(m_colorChoices);
}

void MicroChallengeRun::nextQuickMath()
{
    const int op = m_random->below(3);
    int a = 0;
    int b = 0;
    if (op == 0) {
        a = 11 + m_random->below(60);
        b = 11 + m_random->below(60);
        m_question = u"%1 + %2"_s.arg(a).arg(b);
        m_answer = a + b;
    } else if (op == 1) {
        // The smallest first number, 30, exceeds the largest second one, 29, so the difference is
        // at least 1.
        a = 30 + m_random->below(70);
        b = 5 + m_random->below(25);
        m_question = u"%1 \u2212 %2"_s.arg(a).arg(b);
        m_answer = a - b;
    } else {
        a = 3 + m_random->below(10);
        b = 3 + m_random->below(10);
        m_question = u"%1 \u00d7 %2"_s.arg(a).arg(b);
        m_answer = a * b;
    }
    // Wrong products lie an even distance away and so share the answer's parity: for 42, k = 3
    // with a minus sign gives 36.
    const int step = op == 2 ? 2 : 1;
    m_mathChoices = {m_answer};
    // Always ends: the five values above the answer are positive and distinct, and three are
    // enough. Duplicates and values below 1 are drawn again.
    while (m_mathChoices.size() < 4) {
        const int k = 1 + m_random->below(5);
        const int sign = m_random->below(2) == 0 ? 1 : -1;
        const int value = m_answer + k * sign * step;
        if (value > 0 && !m_mathChoices.contains(value))
            m_mathChoices.append(value);
    }
    m_random->shuffle(m_mathChoices);
}

void MicroChallengeRun::nextFlashRecall()
{
    ++m_round;
    // Rounds 1 and 2 show 3 and 4 targets on nine cells; round 3 shows 5 on sixteen.
    m_gridSize = m_round <= 2 ? 3 : 4;
    QList<int> cells(m_gridSize * m_gridSize);
    std::iota(cells.begin(), cells.end(), 0);
    m_random->shuffle(cells);
    // From round 15 on the grid has fewer cells than the rule asks for: every cell is a target.
    const int count = std::min(m_round + 2, int(cells.size()));
    // The front of a shuffled list gives random cells without repeats.
    m_targets = QSet<int>(cells.begin(), cells.begin() + count);
    m_totalTargets += count;
    m_found.clear();
    m_wrong.clear();
    m_memorising = true;
    m_roundOver = false;
    m_advance.stop();
    m_reveal.start();
}

// Wrong answers count as attempts but add no reaction time.
void MicroChallengeRun::registerAnswer(bool correct)
{
    ++m_attempts;
    if (!correct)
        return;
    ++m_correct;
    if (m_promptStart)
        m_reactionTimes.append(int(Clock::monotonicMs() - *m_promptStart));
}

void MicroChallengeRun::tapColor(int option)
{
    if (m_finished || m_kind != MicroChallengeKind::colorClash || option < 0 || option >= 4)
        return;
    // The ink is the right answer, not the word that is written.
    registerAnswer(microColorOptions()[option].word == microColorOptions()[m_ink].word);
    nextPrompt();
}

void MicroChallengeRun::tapNumber(int value)
{
    if (m_finished || m_kind != MicroChallengeKind::quickMath)
        return;
    registerAnswer(value == m_answer);
    nextPrompt();
}

void MicroChallengeRun::tapTile(int cell)
{
    // Taps count just between the end of the reveal and the end of the round.
    if (m_finished || m_kind != MicroChallengeKind::flashRecall || m_memorising || m_roundOver)
        return;
    // A cell already tapped is ignored, so it can't be counted twice.
    if (cell < 0 || cell >= m_gridSize * m_gridSize || m_found.contains(cell) || m_wrong.contains(cell))
        return;
    const bool hit = m_targets.contains(cell);
    registerAnswer(hit);
    if (hit) {
        m_found.insert(cell);
        if (m_found.size() == m_targets.size())
            endRound();
    } else {
        m_wrong.insert(cell);
        // The second miss ends the round, even with targets left.
        if (m_wrong.size() >= 2)
            endRound();
    }
    Q_EMIT changed();
}

void MicroChallengeRun::endRound()
{
    m_roundOver = true;
    // The pause leaves the last tap's colour visible before the next grid replaces it.
    m_advance.start();
}

void MicroChallengeRun::endMemorising()
{
    if (m_finished || m_kind != MicroChallengeKind::flashRecall || !m_memorising)
        return;
    m_memorising = false;
    m_promptStart = Clock::monotonicMs();
    Q_EMIT changed();
}

void MicroChallengeRun::advanceRound()
{
    if (m_finished || !m_roundOver)
        return;
    nextPrompt();
}

void MicroChallengeRun::tick()
{
    if (m_finished)
        return;
    // From 30, 29 ticks count down to 1 and the thirtieth finishes the run, so the countdown never
    // reaches 0.
    if (m_secondsLeft > 1) {
        --m_secondsLeft;
        Q_EMIT changed();
        return;
    }
    finish();
}

void MicroChallengeRun::finish()
{
    if (m_finished)
        return;
    m_ticker.stop();
    m_reveal.stop();
    m_advance.stop();
    // Targets shown but not tapped count against the player: 2 hits and no miss in a first round
    // of 3 targets give 3 attempted, not 2.
    const int attempted = m_kind == MicroChallengeKind::flashRecall ? std::max(m_attempts, m_totalTargets) : m_attempts;
    CognitiveGameResult result = scoreMicroChallenge({
        .kind = m_kind,
        .correct = m_correct,
        .attempted = attempted,
        .reactionTimesMs = m_reactionTimes,
        .source = m_source,
    });
    // Stored before the signals, so a slot already sees the result and isFinished().
    m_result = result;
    m_finished = true;
    Q_EMIT finished(result);
    Q_EMIT changed();
}
