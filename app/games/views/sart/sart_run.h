#pragma once

#include "clock_timer.h"
#include "games/levels/level_random.h"
#include "models/cognitive_game_result.h"

#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QRgb>

// The sustained-attention score from a run's counts and go-tap times.
struct SartTally
{
    int noGoTrials = 0;
    int goTrials = 0;
    int commissionErrors = 0;
    int omissionErrors = 0;
    int correctWithholds = 0;
    QList<int> tapTimesMs;
};

struct SartScore
{
    int meanMs = 600;
    int spreadMs = 0;
    int score = 0;
    double accuracy = 0;
    int xp = 0;
};
SartScore scoreSart(const SartTally &tally);

// One go/no-go run of digits and its replays, without views: tap for every digit but 3. Its
// timers (the mask, the trial, the 120 ms flash) follow the engine's clock; tests call their steps.
class SartRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SartRun)

public:
    static constexpr int noGoDigit = 3;
    static constexpr int flashMs = 120;

    // Without a random source the run draws from an unseeded one of its own.
    SartRun(int level, int trials, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~SartRun() override;

    static int digitVisibleMsFor(int level);
    static int maskMsFor(int level);
    static int noGoCount(int trials, int level);

    void start(); // also play again
    // A touch-down in the box at the monotonic instant `atMs`.
    void tap(qint64 atMs);

    // Timer steps.
    void mask();
    void endTrial();
    void clearFlash();

    int level() const { return m_level; }
    int trials() const { return m_trials; }
    int digitVisibleMs() const { return m_digitVisibleMs; }
    int maskMs() const { return m_maskMs; }
    const QList<int> &sequence() const { return m_sequence; }
    int trialIndex() const { return m_index; }
    int digit() const { return m_sequence.value(m_index); }
    int fontSize() const { return m_fontSize; }
    bool isDigitVisible() const { return m_visible; }
    bool isUnderWay() const { return m_underWay; }
    bool isFinished() const { return m_finished; }
    std::optional<QRgb> flash() const { return m_flash; }
    const SartTally &tally() const { return m_tally; }
    const ClockTimer &maskTimer() const { return m_maskTimer; }
    const ClockTimer &trialTimer() const { return m_trialTimer; }

Q_SIGNALS:
    void changed();
    // Once per run.
    void finished(const CognitiveGameResult &result);

private:
    void runTrial();
    void showFlash(QRgb color);
    void finish();

    int m_level;
    int m_trials;
    int m_digitVisibleMs;
    int m_maskMs;
    std::unique_ptr<LevelRandom> m_random;
    QList<int> m_sequence;
    int m_index = 0;
    int m_fontSize = 88;
    bool m_visible = false;
    bool m_tapped = false;
    bool m_underWay = false;
    // The run stays under way after its end, as the sheet takes over; this closes its input.
    bool m_finished = false;
    std::optional<QRgb> m_flash;
    qint64 m_trialStart = 0;
    SartTally m_tally;
    ClockTimer m_maskTimer;
    ClockTimer m_trialTimer;
    ClockTimer m_flashTimer;
};
