#pragma once

#include "clock_timer.h"
#include "games/levels/level_random.h"
#include "models/cognitive_game_result.h"

#include <memory>
#include <optional>
#include <QColor>
#include <QList>
#include <QObject>

// One spatial n-back run and its replays, without views. Its timers (the 500 ms light, the step,
// the 220 ms flash) follow the engine's clock; tests call their steps directly.
class NBackRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NBackRun)

public:
    static constexpr int lightMs = 500;
    static constexpr int flashMs = 220;

    // Without a random source the run draws from an unseeded one of its own.
    NBackRun(int level, int trials, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~NBackRun() override;

    void start(); // also play again
    // MATCH pressed at the monotonic instant `atMs`.
    void match(qint64 atMs);

    // Timer steps.
    void lightOff();
    void endStep();
    void clearFlash();

    int level() const { return m_level; }
    int n() const { return m_n; }
    int stepMs() const { return m_stepMs; }
    int trials() const { return m_trials; }
    const QList<int> &sequence() const { return m_sequence; }
    int stepIndex() const { return m_step; }
    bool isUnderWay() const { return m_underWay; }
    bool isFinished() const { return m_finished; }
    bool isLit() const { return m_lit; }
    bool isTarget() const;
    std::optional<QRgb> flash() const { return m_flash; }
    int hits() const { return m_hits; }
    int misses() const { return m_misses; }
    int falseAlarms() const { return m_falseAlarms; }
    int correctRejections() const { return m_correctRejections; }
    const QList<int> &hitTimesMs() const { return m_hitTimes; }
    const ClockTimer &lightTimer() const { return m_lightTimer; }
    const ClockTimer &stepTimer() const { return m_stepTimer; }

Q_SIGNALS:
    void changed();
    // Once per run.
    void finished(const CognitiveGameResult &result);

private:
    void runStep();
    void showFlash(QRgb color);
    void finish();

    int m_level;
    int m_n;
    int m_stepMs;
    int m_trials;
    std::unique_ptr<LevelRandom> m_random;
    QList<int> m_sequence;
    int m_step = 0;
    bool m_lit = false;
    bool m_underWay = false;
    // The run stays under way after its end, as the sheet takes over; this closes its input.
    bool m_finished = false;
    bool m_responded = false;
    std::optional<QRgb> m_flash;
    qint64 m_stepStart = 0;
    int m_hits = 0;
    int m_misses = 0;
    int m_falseAlarms = 0;
    int m_correctRejections = 0;
    QList<int> m_hitTimes;
    ClockTimer m_lightTimer;
    ClockTimer m_stepTimer;
    ClockTimer m_flashTimer;
};
