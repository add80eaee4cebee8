#pragma once

#include "clock_timer.h"
#include "games/levels/level_random.h"
#include "models/cognitive_game_result.h"

#include <memory>
#include <optional>
#include <QList>
#include <QObject>

// One forward digit span run and its replays, without views: digits shown one at a time, typed
// back in order, five rounds or two wrong answers. Its one timer follows the engine's clock;
// tests call step() for it instead of waiting.
class DigitSpanRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DigitSpanRun)

public:
    enum class Phase { displaying, input, feedback, finished };

    static constexpr int leadInMs = 600;
    static constexpr int blankMs = 250;
    static constexpr int autoSubmitMs = 200;
    static constexpr int feedbackMs = 1000;
    static constexpr int rounds = 5;

    // Without a random source the run draws from an unseeded one of its own.
    explicit DigitSpanRun(int level, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~DigitSpanRun() override;

    static int startingSpanFor(int level);
    static int digitTimeMs(int level);
    static int scoreFor(int longestSpan, double accuracy);

    void start(); // a new run from the starting span

    // Keypad; ignored outside the input phase.
    void typeDigit(int digit);
    void deleteDigit();
    void submit();

    // The timer's step: the next beat of the display, the automatic submit, or the next round.
    void step();

    int level() const { return m_level; }
    int startingSpan() const { return m_startingSpan; }
    int span() const { return m_span; }
    int round() const { return m_round; }
    Phase phase() const { return m_phase; }
    const QList<int> &sequence() const { return m_sequence; }
    const QList<int> &entry() const { return m_entry; }
    std::optional<int> shownDigit() const { return m_shown; }
    bool lastAnswerCorrect() const { return m_lastCorrect; }
    int correctRounds() const { return m_correctRounds; }
    int strikes() const { return m_strikes; }
    int longestSpan() const { return m_longestSpan; }
    const ClockTimer &timer() const { return m_timer; }

Q_SIGNALS:
    void changed();
    // Once per run.
    void finished(const CognitiveGameResult &result);

private:
    enum class Pending { display, autoSubmit, nextRound };

    void startRound();
    void schedule(Pending pending, int ms);
    void judge();
    void finish();

    int m_level;
    int m_startingSpan;
    std::unique_ptr<LevelRandom> m_random;
    int m_span = 0;
    int m_round = 1;
    Phase m_phase = Phase::displaying;
    QList<int> m_sequence;
    QList<int> m_entry;
    std::optional<int> m_shown;
    int m_nextDigit = 0;
    bool m_lastCorrect = false;
    int m_correctRounds = 0;
    int m_strikes = 0;
    int m_longestSpan = 0;
    Pending m_pending = Pending::display;
    ClockTimer m_timer;
};
