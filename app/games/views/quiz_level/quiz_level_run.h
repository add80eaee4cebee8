#pragma once

#include "games/levels/level_random.h"
#include "games/levels/quiz_attempt.h"
#include "games/levels/quiz_level.h"
#include "models/cognitive_game_result.h"
#include "models/cognitive_game_type.h"
#include "models/level_outcome.h"

#include <memory>
#include <optional>
#include <QObject>

class ClockTimer;

// One quiz level and its tries, without views: the question flow, its two timers and the scoring.
// The timers call tick() and hide(), which tests call directly instead of waiting.
class QuizLevelRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuizLevelRun)

public:
    static constexpr int tickMs = 100;
    static inline const QString mask = QStringLiteral("• • • • •");

    // Without a random source the run draws from an unseeded one of its own.
    QuizLevelRun(std::unique_ptr<QuizLevel> level, std::unique_ptr<LevelRandom> random, QObject *parent = nullptr);
    ~QuizLevelRun() override;

    void prepare(); // a new try; the intro shows
    void begin();
    // None is a time-out.
    void answer(const std::optional<QString> &text);
    void pickRule(const std::optional<QString> &name);
    void next();
    // Timer steps.
    void tick();
    void hide();
    // Ends both timers for good, as closing the view does.
    void stop();

    const QuizLevel &level() const { return *m_level; }
    const QuizAttempt &attempt() const { return m_attempt; }
    const QuizQuestion &question() const { return m_attempt.questions.at(m_index); }
    int questionCount() const { return int(m_attempt.questions.size()); }
    int limitMs() const { return m_attempt.secondsPerQuestion * 1000; }
    bool isPlaying() const { return m_playing; }
    bool isFinished() const { return m_finished; }
    int index() const { return m_index; }
    int correct() const { return m_correct; }
    qint64 answerMs() const { return m_answerMs; }
    bool isSettled() const { return m_settled; }
    bool isAwaitingRule() const { return m_awaitingRule; }
    const std::optional<QString> &chosen() const { return m_chosen; }
    const std::optional<QString> &pickedRule() const { return m_pickedRule; }
    bool isHidden() const { return m_hidden; }
    int elapsedMs() const { return m_elapsedMs; }
    // The settled question was answered right (and its rule named right).
    bool isRight() const;
    // The prompt as it shows now: masked while hidden and unsettled.
    QString shownPrompt() const;

    const ClockTimer &ticker() const { return *m_ticker; }
    const ClockTimer &hideTimer() const { return *m_hideTimer; }

    int stars() const;
    CognitiveGameResult result(CognitiveGameType game, int difficultyLevel) const;
    // previousBest is the level's best time as it was before this try was saved.
    LevelOutcome outcome(std::optional<qint64> previousBest) const;

    // 700 for accuracy and 300 for speed, within 100 to 1000; the XP follows the score.
    static int scoreOf(double accuracy, int meanMs, int limitMs);
    static int xpOf(int score) { return (score + 10) / 20 + 15; }
    static int clearMark(int total) { return (total * 65 + 99) / 100; }
    static int twoStarMark(int total) { return (total * 80 + 99) / 100; }

Q_SIGNALS:
    void changed();
    void finished();

private:
    void showQuestion();
    void settle(const std::optional<QString> &text, const std::optional<QString> &rule);
    void stopTimers();

    std::unique_ptr<QuizLevel> m_level;
    std::unique_ptr<LevelRandom> m_random;
    QuizAttempt m_attempt;
    bool m_playing = false;
    bool m_finished = false;
    int m_index = 0;
    int m_correct = 0;
    qint64 m_answerMs = 0;
    bool m_settled = false;
    std::optional<QString> m_chosen;
    bool m_awaitingRule = false;
    std::optional<QString> m_pickedRule;
    bool m_hidden = false;
    int m_elapsedMs = 0;
    ClockTimer *m_ticker;
    ClockTimer *m_hideTimer;
};
