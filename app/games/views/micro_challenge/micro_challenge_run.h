#pragma once

#include "games/levels/level_random.h"
#include "games/views/micro_challenge/micro_challenge_kind.h"
#include "models/cognitive_game_result.h"

#include <array>
#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

// A colour word of the colour clash and the colour it names.
struct MicroColorOption
{
    QString word;
    QRgb color;
};
const std::array<MicroColorOption, 4> &microColorOptions();

// One 30-second micro challenge and its replays, without views. Its timers (the one-second ticker,
// the reveal and the round advance of the flash recall) are precise and call the public steps
// below, which tests call directly instead of waiting.
class MicroChallengeRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MicroChallengeRun)

public:
    static constexpr int durationSeconds = 30;
    static constexpr int revealMs = 1200;
    static constexpr int roundAdvanceMs = 350;

    // Without a random source the run draws from an unseeded one of its own.
    MicroChallengeRun(QString source, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~MicroChallengeRun() override;

    void start(); // a random kind
    void replay(); // a different kind from the one just played

    // Answers; all ignored once the run has finished.
    void tapColor(int option); // index into microColorOptions()
    void tapNumber(int value);
    void tapTile(int cell);

    // Timer steps.
    void tick();
    void endMemorising();
    void advanceRound();

    MicroChallengeKind kind() const { return m_kind; }
    int secondsLeft() const { return m_secondsLeft; }
    bool isFinished() const { return m_finished; }
    int correct() const { return m_correct; }
    int attempts() const { return m_attempts; }
    const QList<int> &reactionTimesMs() const { return m_reactionTimes; }
    const std::optional<CognitiveGameResult> &result() const { return m_result; }
    // Below 1 every finished run counts as solved.
    bool isSolved(int requiredCorrect) const;

    int word() const { return m_word; }
    int ink() const { return m_ink; }
    const QList<int> &colorChoices() const { return m_colorChoices; }

    const QString &question() const { return m_question; }
    int answer() const { return m_answer; }
    const QList<int> &mathChoices() const { return m_mathChoices; }

    int gridSize() const { return m_gridSize; }
    int round() const { return m_round; }
    int totalTargets() const { return m_totalTargets; }
    const QSet<int> &targets() const { return m_targets; }
    const QSet<int> &found() const { return m_found; }
    const QSet<int> &wrong() const { return m_wrong; }
    bool isMemorising() const { return m_memorising; }
    bool isRoundOver() const { return m_roundOver; }

    const QTimer &ticker() const { return m_ticker; }
    const QTimer &revealTimer() const { return m_reveal; }
    const QTimer &advanceTimer() const { return m_advance; }

Q_SIGNALS:
    void changed();
    // Once per run, solved or not.
    void finished(const CognitiveGameResult &result);

private:
    void begin(MicroChallengeKind kind);
    void nextPrompt();
    void nextColorClash();
    void nextQuickMath();
    void nextFlashRecall();
    void registerAnswer(bool correct);
    void endRound();
    void finish();

    QString m_source;
    std::unique_ptr<LevelRandom> m_random;
    MicroChallengeKind m_kind = MicroChallengeKind::colorClash;
    int m_secondsLeft = durationSeconds;
    bool m_finished = false;
    std::optional<CognitiveGameResult> m_result;
    int m_correct = 0;
    int m_attempts = 0;
    QList<int> m_reactionTimes;
    std::optional<qint64> m_promptStart; // monotonic ms

    int m_word = 0;
    int m_ink = 0;
    QList<int> m_colorChoices;

    QString m_question;
    int m_answer = 0;
    QList<int> m_mathChoices;

    int m_gridSize = 3;
    QSet<int> m_targets;
    QSet<int> m_found;
    QSet<int> m_wrong;
    bool m_memorising = true;
    // A round that has ended takes no taps until the next one starts, so it advances once.
    bool m_roundOver = false;
    int m_round = 0;
    int m_totalTargets = 0;

    QTimer m_ticker;
    QTimer m_reveal;
    QTimer m_advance;
};
