#pragma once

#include "clock_timer.h"
#include "games/levels/level_random.h"
#include "games/views/stroop/stroop_difficulty.h"
#include "models/cognitive_game_result.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointF>

// One Stroop run and its restarts, without views. Its three timers (the trial's limit, the 20 ms
// ticker and the feedback pause) follow the engine's clock; tests call their steps directly.
class StroopRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StroopRun)

public:
    enum class Feedback { none, correct, wrong };

    static constexpr int tickMs = 20;
    static constexpr int feedbackMs = 260;

    // `levelOf` gives the level at every set-up: at the start and at each restart. Without a
    // random source the run draws from an unseeded one of its own.
    StroopRun(std::function<int()> levelOf, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~StroopRun() override;

    void restart(); // also the first start
    // The colour `index` pressed at the monotonic instant `atMs`.
    void select(int index, qint64 atMs);

    // Timer steps.
    void tick();
    void timeOut();
    void endFeedback();

    int level() const { return m_level; }
    int totalTrials() const { return m_totalTrials; }
    int trialNumber() const { return m_trialNumber; }
    int stage() const;
    const std::optional<StroopTrial> &trial() const { return m_trial; }
    QPointF wordPosition() const { return m_position; } // each coordinate from -1 to 1
    int limitMs() const { return m_limitMs; }
    double remaining() const { return m_remaining; }
    Feedback feedback() const { return m_feedback; }
    bool isFinished() const { return m_finished; }
    int correct() const { return m_correct; }
    int incorrect() const { return m_incorrect; }
    int timeouts() const { return m_timeouts; }
    const QList<int> &answerTimesMs() const { return m_answerTimes; }
    const ClockTimer &limitTimer() const { return m_limit; }
    const ClockTimer &ticker() const { return m_ticker; }
    const ClockTimer &feedbackTimer() const { return m_feedbackTimer; }

Q_SIGNALS:
    void changed();
    // Only the time bar moved.
    void ticked();
    // Once per run.
    void finished(const CognitiveGameResult &result);

private:
    void cancelTimers();
    void startTrial();
    void showFeedback(bool correct);
    void finish();

    std::function<int()> m_levelOf;
    std::unique_ptr<LevelRandom> m_random;
    int m_level = 1;
    int m_totalTrials = 6;
    int m_trialNumber = 1;
    std::optional<StroopTrial> m_trial;
    QPointF m_position;
    int m_limitMs = 3000;
    int m_elapsedMs = 0; // counted in ticks
    double m_remaining = 1.0;
    Feedback m_feedback = Feedback::none;
    bool m_finished = false;
    qint64 m_startedAt = 0;
    QList<int> m_answerTimes;
    QList<int> m_stages;
    int m_correct = 0;
    int m_incorrect = 0;
    int m_timeouts = 0;
    int m_congruent = 0;
    int m_ruleSwitches = 0;
    int m_ruleSwitchesCorrect = 0;
    ClockTimer m_limit;
    ClockTimer m_ticker;
    ClockTimer m_feedbackTimer;
};
