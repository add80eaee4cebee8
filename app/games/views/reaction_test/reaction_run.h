#pragma once

#include "clock_timer.h"
#include "games/levels/level_random.h"
#include "models/cognitive_game_result.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>

// The reaction run's tallies, and its score from them.
struct ReactionTally
{
    QList<int> timesMs;
    QList<int> stages;
    int falseStarts = 0;
    int decoyTaps = 0;
    int misses = 0;
    int offTargetTaps = 0;
};
int scoreReaction(const ReactionTally &tally);
QString reactionInsight(int meanMs, int decoyTaps);

// One reaction run and its restarts, without views: waits of random length, a go signal, and taps
// timed from the signal. Its one timer follows the engine's clock; tests call fire() for it.
class ReactionRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReactionRun)

public:
    enum class Phase { ready, waiting, decoy, trigger, tooEarly, missed, trialDone, finished };

    static constexpr int decoyMs = 900;
    static constexpr int pauseMs = 1100;
    static constexpr int nextTrialMs = 900;
    static constexpr int hitSlack = 14;

    // `levelOf` gives the level at every set-up: at the start and at each restart. Without a
    // random source the run draws from an unseeded one of its own.
    ReactionRun(std::function<int()> levelOf, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~ReactionRun() override;

    void restart();
    // A touch-down at `pos` in the play area, at the monotonic instant `atMs`.
    void tapDown(QPointF pos, qint64 atMs);
    void setAreaSize(QSizeF size) { m_area = size; }
    // The pending timer's step.
    void fire();

    int level() const { return m_level; }
    int totalTrials() const { return m_totalTrials; }
    int trial() const { return m_trial; }
    int stage() const;
    Phase phase() const { return m_phase; }
    bool lastFalseStartOnDecoy() const { return m_lastOnDecoy; }
    int lastTimeMs() const { return m_lastTimeMs; }
    std::optional<int> lastDelayMs() const { return m_lastDelay; }
    QPointF spot() const { return m_spot; }
    QPointF spotCentre() const;
    const ReactionTally &tally() const { return m_tally; }
    const ClockTimer &timer() const { return m_timer; }

Q_SIGNALS:
    void changed();
    // Once per run.
    void finished(const CognitiveGameResult &result);

private:
    enum class Pending { signal, decoyEnd, window, advance, advanceNext };

    void setUp();
    void startWaiting();
    void scheduleNext(int delayMs);
    void showTarget();
    void showDecoy();
    void falseStart(bool onDecoy);
    void advanceAfter(int ms, bool nextTrial);
    void drawSpot();
    bool hitsTarget(QPointF pos) const;
    void schedule(Pending pending, int ms);
    void finish();

    std::function<int()> m_levelOf;
    std::unique_ptr<LevelRandom> m_random;
    int m_level = 1;
    int m_totalTrials = 6;
    int m_trial = 1;
    Phase m_phase = Phase::ready;
    ReactionTally m_tally;
    int m_lastTimeMs = 0;
    std::optional<int> m_lastDelay;
    bool m_decoyShown = false;
    bool m_lastOnDecoy = false;
    QPointF m_spot{0.5, 0.5};
    QSizeF m_area;
    qint64 m_shownAt = 0;
    Pending m_pending = Pending::signal;
    ClockTimer m_timer;
};
