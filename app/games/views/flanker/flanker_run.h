#pragma once

#include "clock_timer.h"
#include "games/levels/level_random.h"
#include "models/cognitive_game_result.h"

#include <memory>
#include <QList>
#include <QObject>

// The flanker's score from its counts and right-answer times (whole milliseconds).
struct FlankerTally
{
    int correct = 0;
    int incorrect = 0;
    int timeouts = 0;
    QList<int> congruentMs;
    QList<int> incongruentMs;
};

struct FlankerScore
{
    double accuracy = 0;
    int meanRtMs = 0;
    int congruentRtMs = 0;
    int incongruentRtMs = 0;
    int effectMs = 0;
    int score = 0;
    int xp = 0;
};
FlankerScore scoreFlanker(const FlankerTally &tally);

// One run of the arrow flanker and its replays, without views: a fixation cross, then five arrows
// until an answer or the time limit. Its two timers follow the engine's clock; tests call
// showStimulus(), tick() and timeOut() for them instead of waiting.
class FlankerRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlankerRun)

public:
    static constexpr int fixationMs = 350;
    static constexpr int tickMs = 20;

    // Without a random source the run draws from an unseeded one of its own.
    FlankerRun(int level, int trials, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~FlankerRun() override;

    static int timeLimitMsFor(int level);

    void start(); // a new run at the same level
    // An answer pressed at the monotonic instant `atMs`; ignored during the fixation and after
    // the run.
    void answer(bool left, qint64 atMs);

    // Timer steps.
    void showStimulus();
    void tick();
    void timeOut();

    int level() const { return m_level; }
    int trials() const { return m_trials; }
    int timeLimitMs() const { return m_timeLimitMs; }
    int trial() const { return m_trial; }
    bool isWaiting() const { return m_waiting; }
    bool isFinished() const { return m_finished; }
    bool targetLeft() const { return m_targetLeft; }
    bool isCongruent() const { return m_congruent; }
    double remaining() const { return m_remaining; }
    QString arrowRow() const;
    const FlankerTally &tally() const { return m_tally; }
    const ClockTimer &trialTimer() const { return m_trialTimer; }
    const ClockTimer &ticker() const { return m_ticker; }

Q_SIGNALS:
    void changed();
    // Only the time bar moved.
    void ticked();
    // Once per run.
    void finished(const CognitiveGameResult &result);

private:
    void startTrial();
    void nextTrial();
    void finish();

    int m_level;
    int m_trials;
    int m_timeLimitMs;
    std::unique_ptr<LevelRandom> m_random;
    int m_trial = 1;
    bool m_targetLeft = true;
    bool m_congruent = true;
    bool m_waiting = true;
    bool m_finished = false;
    int m_elapsedMs = 0; // counted in ticks
    double m_remaining = 1.0;
    qint64 m_shownAt = 0;
    FlankerTally m_tally;
    ClockTimer m_trialTimer; // the fixation, then the time limit
    ClockTimer m_ticker;
};
