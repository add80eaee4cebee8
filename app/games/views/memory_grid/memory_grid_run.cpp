/*
 * Plays the rounds of the game as a chain of timed steps that ends in finished(). A round takes
 * its tiles from a shuffled list, shows them as one flash or one by one, may turn the grid or
 * flash decoys in a campaign, and then accepts taps until all targets are found or a campaign
 * round reaches its miss limit. The steps wait through after(), which drops a step whose round
 * token is outdated; only the flash preview has its own pair of timers. Totals kept across the
 * rounds feed the stars, the result and the outcome.
 */
#include "games/views/memory_grid/memory_grid_run.h"

#include "clock.h"
#include "clock_timer.h"
#include "games/levels/grid_mode.h"
#include "games/views/game_kit/mean_ms.h"
#include "models/miss_stars.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

constexpr MissStars gridMissStars(10, 25);
// A sequence of 4 tiles at 700 ms each takes 400 + 4 × (700 + 200) = 4000 ms, as the gap also
// follows the last tile.
constexpr int gridSequenceLeadMs = 400;
constexpr int gridSequenceGapMs = 200;
// Longer than turnMs (650), so the turn has come to rest before decoys flash or taps count.
constexpr int gridTwistWaitMs = 750;
constexpr int gridDecoyMs = 450;
constexpr int gridDecoyGapMs = 150;

} // namespace

// Five campaign levels share one difficulty level: 1 to 5 give 1, 6 gives 2 and 50 gives 10. The
// campaign's preview time stays 0 here because it is worked out each round from the rolled twists.
MemoryGridRun::MemoryGridRun(
    std::optional<GridLevel> level, int adaptiveLevel, std::unique_ptr<LevelRandom> random, QObject *parent)
    : QObject(parent)
    , m_gridLevel(std::move(level))
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
    , m_level(m_gridLevel ? (m_gridLevel->level - 1) / 5 + 1 : adaptiveLevel)
    , m_previewMs(m_gridLevel ? 0 : adaptivePreviewMs(adaptiveLevel))
    , m_previewEnd(new ClockTimer(this))
    , m_previewTicker(new ClockTimer(this))
{
    m_previewEnd->setSingleShot(true);
    m_previewTicker->setInterval(previewTickMs);
    // Progress is counted in ticks, not read from the clock: after 10 ticks of a 1000 ms preview
    // it is 0.8. It only feeds the bar; m_previewEnd decides when the preview is over.
    connect(m_previewTicker, &ClockTimer::timeout, this, [this] {
        m_previewElapsed += previewTickMs;
        m_previewProgress = std::clamp(1.0 - double(m_previewElapsed) / m_previewLength, 0.0, 1.0);
        Q_EMIT changed();
    });
}

MemoryGridRun::~MemoryGridRun()
{
    close();
}

// Level 10 gives 1350 ms; from level 23 on the lower bound of 800 holds.
int MemoryGridRun::adaptivePreviewMs(int level)
{
    return std::clamp(1800 - 45 * level, 800, 1800);
}

// Rounds 1 to 4 use sizes 3, 4, 4, 5; from level 12 they use 4, 5, 5, 6, and from level 18 the
// first round also rises to 5.
int MemoryGridRun::adaptiveSize(int level, int round)
{
    int size = round == 1 ? 3 : round == 4 ? 5 : 4;
    if (level >= 12)
        ++size;
    if (level >= 18 && size < 5)
        size = 5;
    return std::clamp(size, 3, 6);
}

// Level 8 in round 2 on a 4x4 grid gives 2 + 2 + 1 = 5. At most half the tiles are targets,
// rounded down.
int MemoryGridRun::adaptiveTargets(int level, int round, int size)
{
    return std::clamp(level / 4 + round + 1, 2, size * size / 2);
}

// The bounds are inclusive: level 20 still gets 700 ms, level 21 gets 600. The intro card quotes
// this value too.
int MemoryGridRun::sequenceTileMs(int campaignLevel)
{
    if (campaignLevel <= 20)
        return 700;
    if (campaignLevel <= 50)
        return 600;
    if (campaignLevel <= 80)
        return 520;
    return 450;
}

// A mean of 2200 ms gives 200 - 50 = 150 points; from 4200 ms on the part stays at 50.
int MemoryGridRun::speedPart(int meanMs)
{
    if (meanMs < 1200)
        return 200;
    return int(std::lround(200 - std::clamp((meanMs - 1200) / 20.0, 0.0, 150.0)));
}

void MemoryGridRun::start()
{
    if (m_started || m_closed)
        return;
    m_started = true;
    startRound();
}

// Works in the middle of a round: the token and the deleted waits keep old steps from running on.
// Tile sets and round counters are left to the next round's start. A closed run stays closed, as
// m_closed is not cleared.
void MemoryGridRun::reset()
{
    ++m_token;
    for (const QPointer<ClockTimer> &wait : std::as_const(m_waits))
        delete wait.data();
    m_waits.clear();
    m_previewEnd->stop();
    m_previewTicker->stop();
    m_round = 1;
    m_totalTargets = 0;
    m_hits = 0;
    m_mistakes = 0;
    m_roundTimes.clear();
    m_rotation = 0;
    m_finished = false;
    // Must be cleared before start() below, which otherwise returns at once.
    m_started = false;
    if (isCampaign())
        Q_EMIT changed();
    else
        start();
}

// Emits nothing and may be called repeatedly, which lets destructors use it.
void MemoryGridRun::close()
{
    m_closed = true;
    ++m_token;
    m_previewEnd->stop();
    m_previewTicker->stop();
    for (const QPointer<ClockTimer> &wait : std::as_const(m_waits))
        delete wait.data();
    m_waits.clear();
}

// A running flash preview counts as 2, its end timer and its ticker; a lit sequence tile counts as
// 1.
int MemoryGridRun::pendingWaits() const
{
    int pending = (m_previewEnd->isActive() ? 1 : 0) + (m_previewTicker->isActive() ? 1 : 0);
    for (const QPointer<ClockTimer> &wait : m_waits)
        pending += wait && wait->isActive() ? 1 : 0;
    return pending;
}

bool MemoryGridRun::hasTwist(GridTwist twist) const
{
    return std::find(m_roundTwists.begin(), m_roundTwists.end(), twist) != m_roundTwists.end();
}

void MemoryGridRun::after(int ms, int token, std::function<void()> step)
{
    auto *timer = new ClockTimer(this);
    timer->setSingleShot(true);
    m_waits.append(timer);
    connect(timer, &ClockTimer::timeout, this, [this, timer, token, step = std::move(step)] {
        // Taken off the list before the step runs, because the step can lead to reset() or
        // close(), which delete listed timers at once. This timer is still emitting, hence
        // deleteLater().
        m_waits.removeAll(timer);
        timer->deleteLater();
        if (m_closed || token != m_token)
            return;
        step();
    });
    timer->start(ms);
}

void MemoryGridRun::startRound()
{
    if (isCampaign())
        startLevelRound();
    else
        startAdaptiveRound();
}

// Leaves m_roundTwists alone; only startLevelRound() fills it, so hasTwist() is false throughout
// an adaptive run and recall follows the preview directly.
void MemoryGridRun::startAdaptiveRound()
{
    m_found.clear();
    m_wrong.clear();
    m_previewProgress = 1;
    m_roundHits = 0;
    m_roundMisses = 0;
    m_size = adaptiveSize(m_level, m_round);
    m_targets = adaptiveTargets(m_level, m_round, m_size);
    m_totalTargets += m_targets;
    // Shuffling all tile numbers and taking the first ones gives distinct targets without
    // redrawing.
    QList<int> tiles(m_size * m_size);
    std::iota(tiles.begin(), tiles.end(), 0);
    m_random->shuffle(tiles);
    m_targetOrder = tiles.mid(0, m_targets);
    m_targetSet = QSet<int>(m_targetOrder.begin(), m_targetOrder.end());
    m_phase = GridPhase::preview;
    flashPreview(m_previewMs, [this] { beginRecall(); });
}

void MemoryGridRun::startLevelRound()
{
    const GridLevel &level = *m_gridLevel;
    m_found.clear();
    m_wrong.clear();
    m_previewProgress = 1;
    // From here on, waits started with the previous round's token do nothing.
    ++m_token;
    m_size = level.size;
    m_targets = level.targets;
    // Rolled before any tiles are taken, since the twists decide how many groups are needed.
    m_roundTwists = level.rollTwists(*m_random);
    m_roundHits = 0;
    m_roundMisses = 0;
    m_outOfOrder.reset();
    m_lit.reset();
    m_decoyShowing = false;

    QList<int> tiles(m_size * m_size);
    std::iota(tiles.begin(), tiles.end(), 0);
    m_random->shuffle(tiles);
    m_targetOrder = tiles.mid(0, m_targets);
    // Marks how much of the shuffled list is used, so the groups never overlap: with 4 targets and
    // two colours, the targets take 0 to 3, pink 4 to 7, and decoys start at 8.
    int drawn = m_targets;
    if (hasTwist(GridTwist::twoColour)) {
        const QList<int> pink = tiles.mid(drawn, m_targets);
        drawn += m_targets;
        m_pinkSet = QSet<int>(pink.begin(), pink.end());
        // The second group is pink whichever colour is asked for. The coin only picks which group
        // becomes the targets, and m_targetOrder is switched along with m_targetSet so both hold
        // the same tiles.
        m_pinkAsked = m_random->coin();
        const QSet<int> first(m_targetOrder.begin(), m_targetOrder.end());
        m_targetSet = m_pinkAsked ? m_pinkSet : first;
        m_otherSet = m_pinkAsked ? first : m_pinkSet;
        m_targetOrder = m_pinkAsked ? pink : m_targetOrder;
    } else {
        m_targetSet = QSet<int>(m_targetOrder.begin(), m_targetOrder.end());
        m_pinkSet.clear();
        m_otherSet.clear();
    }
    m_decoySet.clear();
    if (hasTwist(GridTwist::decoy)) {
        const QList<int> decoys = tiles.mid(drawn, 2 + m_random->below(2));
        m_decoySet = QSet<int>(decoys.begin(), decoys.end());
    }
    m_totalTargets += m_targets;
    m_phase = GridPhase::preview;
    const int token = m_token;
    if (level.mode == GridMode::flash)
        flashPreview(level.previewMs(m_roundTwists), [this, token] { afterPreview(token); });
    else
        playSequence(token);
    // A sequence has announced nothing yet, so this shows the fresh round during the wait before
    // its first tile.
    Q_EMIT changed();
}

void MemoryGridRun::flashPreview(int ms, std::function<void()> then)
{
    m_previewEnd->stop();
    m_previewTicker->stop();
    // Drops the callback of the previous preview; without this, each round would add another and
    // recall would begin several times.
    m_previewEnd->disconnect(this);
    m_previewElapsed = 0;
    // The ticker divides by this, so it must not be 0.
    m_previewLength = std::max(ms, 1);
    m_previewTicker->start();
    connect(m_previewEnd, &ClockTimer::timeout, this, [this, then = std::move(then)] {
        m_previewTicker->stop();
        if (!m_closed)
            then();
    });
    m_previewEnd->start(ms);
    Q_EMIT changed();
}

void MemoryGridRun::playSequence(int token)
{
    after(gridSequenceLeadMs, token, [this, token] { sequenceStep(token, 0); });
}

// Lights one tile, darkens it, then calls itself through after() for the next index; an index past
// the end moves the round on.
void MemoryGridRun::sequenceStep(int token, int index)
{
    if (index >= m_targetOrder.size()) {
        afterPreview(token);
        return;
    }
    m_lit = m_targetOrder.at(index);
    // Falls per tile rather than with time: 4 tiles give 1, 0.75, 0.5 and 0.25.
    m_previewProgress = 1.0 - double(index) / m_targetOrder.size();
    Q_EMIT changed();
    after(sequenceTileMs(m_gridLevel->level), token, [this, token, index] {
        m_lit.reset();
        Q_EMIT changed();
        after(gridSequenceGapMs, token, [this, token, index] { sequenceStep(token, index + 1); });
    });
}

// The twists run in a fixed order: turn, then decoys, then recall. Each is skipped when it was not
// rolled.
void MemoryGridRun::afterPreview(int token)
{
    if (hasTwist(GridTwist::rotate)) {
        m_phase = GridPhase::twist;
        const double from = m_rotation;
        // Measured in whole turns and added up over the rounds, so two quarter turns the same way
        // leave 0.5. Tile numbers do not change with it.
        m_rotation += m_random->coin() ? 0.25 : -0.25;
        Q_EMIT changed();
        Q_EMIT turned(from, m_rotation);
        after(gridTwistWaitMs, token, [this, token] { showDecoy(token); });
        return;
    }
    showDecoy(token);
}

void MemoryGridRun::showDecoy(int token)
{
    if (!hasTwist(GridTwist::decoy)) {
        beginRecall();
        return;
    }
    m_phase = GridPhase::twist;
    m_decoyShowing = true;
    Q_EMIT changed();
    after(gridDecoyMs, token, [this, token] {
        m_decoyShowing = false;
        Q_EMIT changed();
        // Still in the twist phase, so taps are ignored until the decoys have been gone for a
        // moment.
        after(gridDecoyGapMs, token, [this] { beginRecall(); });
    });
}

void MemoryGridRun::beginRecall()
{
    m_phase = GridPhase::recall;
    m_recallStart = Clock::monotonicMs();
    Q_EMIT changed();
}

// No value means that any target may come next. In reverse mode with 4 targets and 1 hit the index
// is 4 - 1 - 1 = 2; only right taps move it on.
std::optional<int> MemoryGridRun::expectedTile() const
{
    if (!isCampaign() || m_roundHits >= m_targetOrder.size())
        return std::nullopt;
    if (m_gridLevel->mode == GridMode::sequence)
        return m_targetOrder.at(m_roundHits);
    if (m_gridLevel->mode == GridMode::reverse)
        return m_targetOrder.at(m_targetOrder.size() - m_roundHits - 1);
    return std::nullopt;
}

// Tiles already found or marked wrong are ignored, so a repeated tap on them costs nothing.
void MemoryGridRun::tap(int tile)
{
    if (m_phase != GridPhase::recall || m_found.contains(tile) || m_wrong.contains(tile))
        return;
    const std::optional<int> expected = expectedTile();
    const bool right = expected ? tile == *expected : m_targetSet.contains(tile);
    if (right) {
        ++m_hits;
        ++m_roundHits;
        m_found.insert(tile);
        if (m_outOfOrder == tile)
            m_outOfOrder.reset();
        Q_EMIT changed();
        // Only right taps enter m_found, so equal sizes mean that every target is found.
        if (m_found.size() >= m_targetSet.size())
            completeRound();
        return;
    }
    ++m_mistakes;
    ++m_roundMisses;
    // In an ordered mode, a target tapped too early costs a miss but is not marked wrong: it must
    // stay tappable, or the round could no longer be completed.
    if (!expected || !m_targetSet.contains(tile)) {
        m_wrong.insert(tile);
    } else {
        m_outOfOrder = tile;
        after(outOfOrderMs, m_token, [this, tile] {
            // Another early tap may have moved the mark meanwhile; its own wait then clears it.
            if (m_outOfOrder == tile) {
                m_outOfOrder.reset();
                Q_EMIT changed();
            }
        });
    }
    Q_EMIT changed();
    // An adaptive round has no miss limit and ends only when all its targets are found.
    if (isCampaign() && m_roundMisses >= campaignMissLimit)
        completeRound();
}

// Records one time for the whole recall, not one per tap. The feedback phase makes tap() return
// early, so a round cannot be completed twice.
void MemoryGridRun::completeRound()
{
    m_roundTimes.append(int(Clock::monotonicMs() - m_recallStart));
    m_phase = GridPhase::feedback;
    Q_EMIT changed();
    after(isCampaign() ? 1000 : 900, m_token, [this] {
        if (m_round < totalRounds()) {
            ++m_round;
            startRound();
            return;
        }
        m_previewEnd->stop();
        m_previewTicker->stop();
        m_finished = true;
        Q_EMIT changed();
        // Emitted last, when the state is final, because a listener may call reset().
        Q_EMIT finished();
    });
}

QString MemoryGridRun::bannerText() const
{
    const QString count = u"%1 of %2"_s.arg(m_found.size()).arg(m_targets);
    // An adaptive run has no level to ask and uses the flash texts.
    const GridMode mode = isCampaign() ? m_gridLevel->mode : GridMode::flash;
    switch (m_phase) {
    case GridPhase::preview:
        if (mode != GridMode::flash)
            return u"Watch the order…"_s;
        return hasTwist(GridTwist::twoColour) ? u"Remember both colours!"_s : u"Memorize the highlighted tiles!"_s;
    case GridPhase::twist:
        return m_decoyShowing ? u"Ignore the orange flash!"_s : u"The grid is turning…"_s;
    case GridPhase::recall:
        if (hasTwist(GridTwist::twoColour))
            return u"Tap the %1 tiles (%2)"_s.arg(m_pinkAsked ? u"PINK"_s : u"BLUE"_s, count);
        if (mode == GridMode::sequence)
            return u"Tap them in the same order (%1)"_s.arg(count);
        if (mode == GridMode::reverse)
            return u"Tap them backwards, last first (%1)"_s.arg(count);
        return u"Tap the tiles you saw (%1 found)"_s.arg(count);
    case GridPhase::feedback:
        return isCampaign() && m_roundMisses >= campaignMissLimit ? u"Too many misses this round"_s
                                                                  : u"Round complete! ✓"_s;
    }
    return QString();
}

// Without a value the page falls back to its normal text colour.
std::optional<QRgb> MemoryGridRun::bannerColor() const
{
    if (m_phase == GridPhase::recall && hasTwist(GridTwist::twoColour))
        return m_pinkAsked ? 0xFFEC4899 : 0xFF00D2FF;
    if (m_phase == GridPhase::feedback)
        return isCampaign() && m_roundMisses >= campaignMissLimit ? 0xFFF97316 : 0xFF10B981;
    return std::nullopt;
}

// Meant for the end of a run, since m_totalTargets covers only the rounds begun so far. With 15
// targets, 13 hits and 3 mistakes there are 5 misses: 2 tiles not found and 3 wrong taps.
int MemoryGridRun::stars() const
{
    return gridMissStars.starsFor(m_totalTargets, misses());
}

CognitiveGameResult MemoryGridRun::result(int campaignLevel) const
{
    // Wrong taps enlarge the divisor: 13 hits, 15 targets and 3 mistakes give 13 / 18, about 0.72.
    // With no targets the division is avoided.
    const double accuracy
        = m_totalTargets == 0 ? 1.0 : std::clamp(double(m_hits) / (m_totalTargets + m_mistakes), 0.0, 1.0);
    const int mean = meanMs(m_roundTimes, 850);
    // For that accuracy, a mean of 2200 ms and level 2, this is 397 + 150 + 10 + 150 = 707, which
    // earns 35 + 15 = 50 XP.
    const int score = std::clamp(int(std::lround(550 * accuracy)) + speedPart(mean) + 5 * m_level + 150, 100, 1000);
    // The last round's size serves as the maximum because sizes never shrink from round to round.
    Json metrics{{"totalMistakes", m_mistakes}, {"roundsCompleted", totalRounds()},
        {"maxGridSize", u"%1x%1"_s.arg(m_size).toStdString()}, {"level", m_level}};
    if (isCampaign()) {
        metrics["campaignLevel"] = campaignLevel;
        metrics["stars"] = stars();
        metrics["mode"] = memberName(m_gridLevel->mode).toStdString();
        metrics["targets"] = m_gridLevel->targets;
    }
    return CognitiveGameResult{.gameType = CognitiveGameType::memoryGrid,
        .gameName = displayName(CognitiveGameType::memoryGrid),
        .gameCode = code(CognitiveGameType::memoryGrid),
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = mean,
        .difficultyLevel = m_level,
        .xpEarned = int(std::lround(score / 20.0)) + 15,
        .insight = accuracy >= 0.85
            ? u"Exceptional visuospatial pattern recall! Spatial retention is in the top 15%."_s
            : u"Good effort! Grouping adjacent tiles into visual shapes helps extend spatial span."_s,
        .metrics = metrics};
}

LevelOutcome MemoryGridRun::outcome(int campaignLevel, int previousStars) const
{
    const int earned = stars();
    QString detail = u"%1 of %2 found · "_s.arg(m_hits).arg(m_totalTargets) + MissStars::describe(misses());
    // A first success is not called a new best: going from 2 stars to 3 is, going from 0 to 3 is
    // not.
    if (previousStars > 0 && earned > previousStars)
        detail += u" · New best!"_s;
    return LevelOutcome{.level = campaignLevel,
        .stars = earned,
        .requirement = gridMissStars.requirement(m_totalTargets),
        .detail = detail,
        .nextStarHint = gridMissStars.nextStarHint(earned, m_totalTargets)};
}
