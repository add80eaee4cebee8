/*
 * Runs the rules, clock and scoring of a Schulte table without drawing anything. m_sequence lists
 * the items in tapping order, m_layout maps a board position to an index in that list, and m_next
 * is the index due, so items below it are found. startRound() draws and resets a table; a campaign
 * try then waits for begin(), while an adaptive one begins at once. The last correct tap or a tick
 * past the time limit leads to finish(), which emits changed and then finished, after which
 * result(), stars() and outcome() describe the try.
 */
#include "games/views/schulte_table/schulte_run.h"

#include "clock.h"
#include "clock_timer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb schulteNoiseColors[6] = {0xFFEF4444, 0xFFF59E0B, 0xFF10B981, 0xFF3B82F6, 0xFFA855F7, 0xFFEC4899};

QString schulteTwistLabel(SchulteTwist twist)
{
    switch (twist) {
    case SchulteTwist::countDown:
        return u"Count down"_s;
    case SchulteTwist::colorNoise:
        return u"Colour noise"_s;
    case SchulteTwist::rotated:
        return u"Tilted"_s;
    case SchulteTwist::reshuffle:
        return u"Reshuffle"_s;
    }
    // For values outside the cases above. With no default label, compilers can warn when a new
    // twist has no text here.
    return QString();
}

} // namespace

// A campaign level decides the grid side itself; otherwise the requested side wins, then the one
// for the adaptive level. Five campaign levels share one difficulty level: 1 to 5 give 1, 6 gives
// 2 and 100 gives 20.
SchulteRun::SchulteRun(std::optional<int> campaignLevel, int adaptiveLevel, std::optional<int> gridSize,
    std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_levelCfg(campaignLevel ? std::optional(SchulteLevel::of(*campaignLevel)) : std::nullopt)
    , m_level(campaignLevel ? (*campaignLevel - 1) / 5 + 1 : adaptiveLevel)
    , m_gridSize(m_levelCfg ? m_levelCfg->size : gridSize.value_or(adaptiveGridSize(adaptiveLevel)))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
    , m_ticker(new ClockTimer(this))
{
    m_ticker->setInterval(tickMs);
    connect(m_ticker, &ClockTimer::timeout, this, &SchulteRun::tick);
}

SchulteRun::~SchulteRun()
{
    stop();
}

int SchulteRun::adaptiveGridSize(int level)
{
    if (level <= 2)
        return 3;
    if (level <= 6)
        return 4;
    if (level <= 12)
        return 5;
    if (level <= 17)
        return 6;
    return 7;
}

int SchulteRun::speedPoints(int meanMs)
{
    if (meanMs < 900)
        return 400;
    // Up to 900 ms a cell earns the full 400 points, then every 6 ms costs one: 1,500 ms gives
    // 300. From 3,000 ms on, the clamp holds the value at 50.
    return int(std::lround(400 - std::clamp((meanMs - 900) / 6.0, 0.0, 350.0)));
}

bool SchulteRun::hasTwist(SchulteTwist twist) const
{
    return std::find(m_twists.begin(), m_twists.end(), twist) != m_twists.end();
}

void SchulteRun::startRound()
{
    m_ticker->stop();
    if (m_levelCfg) {
        // Twists come first because the limit, the direction of the sequence and the cell styles
        // depend on them. A replay rolls again, so its limit can differ from the last one.
        m_twists = m_levelCfg->rollTwists(*m_random);
        m_timeLimitMs = m_levelCfg->timeLimitMs(m_twists);
    } else {
        m_twists.clear();
        // With no limit set, tick() never ends an adaptive try.
        m_timeLimitMs.reset();
    }
    m_sequence = SchulteLevel::sequence(
        m_levelCfg ? m_levelCfg->mode : SchulteMode::numbers, cellCount(), hasTwist(SchulteTwist::countDown));
    m_layout.resize(cellCount());
    // Shuffling the plain run 0, 1, 2 and so on puts each item on the board exactly once.
    std::iota(m_layout.begin(), m_layout.end(), 0);
    m_random->shuffle(m_layout);
    newStyles();
    m_next = 0;
    m_mistakes = 0;
    m_wrongCell.reset();
    m_finished = false;
    m_stepTimes.clear();
    m_elapsedMs = 0;
    m_started = false;
    // begin() emits changed itself, so either branch announces the new table.
    if (isCampaign())
        Q_EMIT changed();
    else
        begin();
}

void SchulteRun::newStyles()
{
    const bool noise = hasTwist(SchulteTwist::colorNoise);
    const bool rotated = hasTwist(SchulteTwist::rotated);
    m_styles.clear();
    for (int position = 0; position < cellCount(); ++position) {
        SchulteCellStyle style;
        if (noise) {
            style.color = schulteNoiseColors[m_random->below(6)];
            // A draw of 0 gives a scale of 0.75 and a draw of 0.5 gives 1.0.
            style.scale = 0.75 + 0.5 * m_random->nextDouble();
        }
        // Radians centred on zero: a draw of 0.5 leaves the label upright and a draw of 0 tilts it
        // by -0.45.
        if (rotated)
            style.angle = (m_random->nextDouble() - 0.5) * 0.9;
        m_styles.append(style);
    }
}

void SchulteRun::begin()
{
    // A second call must not restart the clock of a running try, and a stopped run must not start
    // again.
    if (m_started || m_stopped)
        return;
    m_started = true;
    // Both marks share one instant, so the first step is timed from the start of the try.
    m_startedAt = m_lastStepAt = Clock::monotonicMs();
    m_ticker->start();
    Q_EMIT changed();
}

qint64 SchulteRun::scoredMs() const
{
    // Adaptive tries count mistakes but pay no time for them. m_elapsedMs moves on ticks and at
    // the finish, so between ticks a mistake raises this by the penalty alone.
    return m_elapsedMs + (isCampaign() ? qint64(m_mistakes) * mistakePenaltyMs : 0);
}

void SchulteRun::tick()
{
    if (m_stopped || !m_started || m_finished)
        return;
    m_elapsedMs = Clock::monotonicMs() - m_startedAt;
    Q_EMIT changed();
    // Checked against the scored time, so penalties can use up the limit. A wrong tap does not end
    // the try itself; the next tick does.
    if (m_timeLimitMs && scoredMs() >= *m_timeLimitMs)
        finish();
}

int SchulteRun::reshuffleEvery() const
{
    // Adaptive runs have no twists, so the 1 is just a placeholder that tap() never acts on.
    const int level = m_levelCfg ? m_levelCfg->level : 1;
    return level <= 50 ? 6 : level <= 80 ? 5 : 4;
}

void SchulteRun::tap(int position)
{
    if (!m_started || m_finished || position < 0 || position >= m_layout.size())
        return;
    const int item = m_layout.at(position);
    // Tapping a found cell again is ignored and costs nothing.
    if (item < m_next)
        return;
    if (item != m_next) {
        ++m_mistakes;
        m_wrongCell = position;
        // The penalty shows at once in the bar and the subtitle.
        Q_EMIT changed();
        // Each wrong tap gets its own one-shot timer. m_lastStepAt stays as it was, so time lost
        // on wrong taps counts towards the step that ends with the right one.
        auto *flash = new ClockTimer(this);
        flash->setSingleShot(true);
        connect(flash, &ClockTimer::timeout, this, [this, flash, position] {
            // Deferred, because the timer is still emitting the signal that runs this lambda.
            flash->deleteLater();
            // If another cell was tapped wrongly in the meantime, the highlight belongs to that
            // tap and its own timer clears it.
            if (m_wrongCell == position) {
                m_wrongCell.reset();
                Q_EMIT changed();
            }
        });
        flash->start(wrongFlashMs);
        return;
    }
    const qint64 now = Clock::monotonicMs();
    m_stepTimes.append(int(now - m_lastStepAt));
    m_lastStepAt = now;
    ++m_next;
    // Checked before the reshuffle, so a completed table is not rearranged.
    if (m_next == cellCount()) {
        finish();
        return;
    }
    // On level 60 this moves the cells after finds 5, 10, 15 and so on. Found items stay found,
    // since that depends on their index in the sequence and not on their position.
    if (hasTwist(SchulteTwist::reshuffle) && m_next % reshuffleEvery() == 0) {
        m_random->shuffle(m_layout);
        newStyles();
    }
    Q_EMIT changed();
}

void SchulteRun::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_ticker->stop();
    // Read afresh because the last tick's value is already out of date; the scored time and the
    // mean use this one.
    m_elapsedMs = Clock::monotonicMs() - m_startedAt;
    Q_EMIT changed();
    Q_EMIT finished();
}

void SchulteRun::stop()
{
    // Nothing sets this back, so a stopped run can draw a new round but cannot begin it.
    m_stopped = true;
    m_ticker->stop();
}

QString SchulteRun::headline() const
{
    const SchulteMode mode = m_levelCfg ? m_levelCfg->mode : SchulteMode::numbers;
    if (mode == SchulteMode::numberLetter)
        return u"Numbers and letters take turns"_s;
    if (mode == SchulteMode::redBlack)
        return u"Plain numbers up, red numbers down"_s;
    // The ends come from the sequence, not the grid size, so the text follows the order the table
    // was built in. The sequence must not be empty.
    return u"Tap %1 → %2 in order"_s.arg(m_sequence.front().label, m_sequence.back().label);
}

std::optional<QString> SchulteRun::sequencePreview() const
{
    const SchulteMode mode = m_levelCfg ? m_levelCfg->mode : SchulteMode::numbers;
    if (mode != SchulteMode::numberLetter && mode != SchulteMode::redBlack)
        return std::nullopt;
    QStringList labels;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, m_sequence.size()); ++i) {
        const SchulteItem &item = m_sequence[i];
        // The span is HTML, so the label that shows this has to use rich text.
        labels.append(item.red ? u"<span style=\"color:#EF4444\">%1</span>"_s.arg(item.label) : item.label);
    }
    return labels.join(u" → "_s) + u" …"_s;
}

QString SchulteRun::twistsLine() const
{
    if (m_twists.empty())
        return u"Keep your gaze on the center square."_s;
    QStringList labels;
    for (SchulteTwist twist : m_twists)
        labels.append(schulteTwistLabel(twist));
    return u"Twist: "_s + labels.join(u" + "_s);
}

int SchulteRun::stars() const
{
    // Besides giving no stars to adaptive, unfinished or timed-out tries, this keeps the limit
    // below from being read when there is none.
    if (!isCampaign() || !m_finished || isTimedOut())
        return 0;
    return SchulteLevel::starsFor(*m_timeLimitMs, m_mistakes, scoredMs());
}

CognitiveGameResult SchulteRun::result() const
{
    // Uses raw time without penalties, and at least one cell, so a try with no finds does not
    // divide by zero.
    const int mean = int(std::lround(double(m_elapsedMs) / std::max(m_next, 1)));
    const double accuracy = double(m_next) / (cellCount() + m_mistakes);
    // A 25-cell table cleared in 30,000 ms with 2 mistakes has a mean of 1,200 and accuracy 25/27,
    // so it scores 350 + 463 + 100 = 913. The best possible sum is 400 + 500 + 100 = 1000.
    const int score = std::clamp(speedPoints(mean) + int(std::lround(500 * accuracy)) + 100, 120, 1000);
    QString insight = u"Wide, steady visual vorez! You scanned the table without losing your place."_s;
    if (isTimedOut())
        insight = u"Time ran out. Rest your eyes on the center and let your peripheral vision find the next one."_s;
    else if (mean > 1199 || m_mistakes > 2)
        insight
            = u"Keep your eyes resting on the center of the table and let your peripheral vision find the next one."_s;
    Json metrics{{"gridSize", m_gridSize}, {"level", m_level}, {"totalTimeMs", m_elapsedMs}, {"mistakes", m_mistakes},
        {"meanSecondsPerCell", QString::number(mean / 1000.0, 'f', 2).toStdString()},
        {"slowestStepMs", m_stepTimes.isEmpty() ? 0 : *std::max_element(m_stepTimes.begin(), m_stepTimes.end())}};
    // These keys exist for campaign tries alone, as the level config and the time limit are empty
    // otherwise.
    if (m_levelCfg) {
        Json twists = Json::array();
        for (SchulteTwist twist : m_twists)
            twists.push_back(memberName(twist).toStdString());
        metrics["campaignLevel"] = m_levelCfg->level;
        metrics["mode"] = memberName(m_levelCfg->mode).toStdString();
        metrics["stars"] = stars();
        metrics["timeLimitMs"] = *m_timeLimitMs;
        metrics["scoredMs"] = scoredMs();
        metrics["twists"] = twists;
    }
    return CognitiveGameResult{.gameType = CognitiveGameType::schulteTable,
        .gameName = displayName(CognitiveGameType::schulteTable),
        .gameCode = code(CognitiveGameType::schulteTable),
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = mean,
        .difficultyLevel = m_level,
        .xpEarned = int(std::lround(score / 20.0)) + 15,
        .insight = insight,
        .metrics = metrics};
}

// With a limit of 45,000 ms the marks are 36,000 and 27,000. Three stars leave nothing to aim for,
// and with none the outcome's requirement line names the goal.
std::optional<QString> SchulteRun::nextStarHint(int stars, int limitMs)
{
    if (stars == 1)
        return u"2 stars: under "_s + SchulteLevel::formatTime(qint64(std::floor(0.8 * limitMs)));
    if (stars == 2)
        return u"3 stars: under "_s + SchulteLevel::formatTime(qint64(std::floor(0.6 * limitMs)))
            + u" with no mistakes"_s;
    return std::nullopt;
}

QString SchulteRun::outcomeDetail(std::optional<qint64> previousBest) const
{
    const QString best = previousBest ? u" · Best "_s + SchulteLevel::formatTime(*previousBest) : QString();
    if (isTimedOut())
        return u"Found %1 of %2"_s.arg(m_next).arg(cellCount()) + best;
    QString detail = u"Time "_s + SchulteLevel::formatTime(scoredMs());
    if (m_mistakes > 0)
        detail += u" (+%1 for mistakes)"_s.arg(SchulteLevel::formatTime(qint64(m_mistakes) * mistakePenaltyMs));
    // Only a try with a star keeps its time, so only such a try can be a new best.
    if (stars() == 0)
        return detail + best;
    if (!previousBest)
        return detail + u" · New best!"_s;
    // Matching the old time is not a new best; it takes a strictly lower one. Against 31,000, a
    // scored 29,500 is reported as 1,500 ms faster.
    if (scoredMs() >= *previousBest)
        return detail + best;
    return detail + u" · New best! %1 faster"_s.arg(SchulteLevel::formatTime(*previousBest - scoredMs()));
}

// For campaign runs only, since it reads the level config and the limit unchecked. It should
// follow finish(), because stars() is 0 until then.
LevelOutcome SchulteRun::outcome(std::optional<qint64> previousBest) const
{
    const int earned = stars();
    return LevelOutcome{.level = m_levelCfg->level,
        .stars = earned,
        .requirement = u"Finish within "_s + SchulteLevel::formatTime(*m_timeLimitMs),
        .detail = outcomeDetail(previousBest),
        .nextStarHint = nextStarHint(earned, *m_timeLimitMs)};
}
