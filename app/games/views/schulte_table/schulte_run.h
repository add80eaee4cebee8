#pragma once

#include "games/levels/level_random.h"
#include "games/levels/schulte_level.h"
#include "models/cognitive_game_result.h"
#include "models/level_outcome.h"

#include <memory>
#include <optional>
#include <QColor>
#include <QList>
#include <QObject>

class ClockTimer;

// How the label at one cell position is drawn.
struct SchulteCellStyle
{
    std::optional<QRgb> color;
    double scale = 1;
    double angle = 0; // radians
};

// The Schulte table without views: a campaign try (twists, a time limit, 2 s per wrong tap) or
// an adaptive one (plain numbers, no limit). Its 100 ms ticker calls tick(), which tests can
// also call directly.
class SchulteRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SchulteRun)

public:
    static constexpr int tickMs = 100;
    static constexpr int wrongFlashMs = 250;
    static constexpr int mistakePenaltyMs = 2000;

    // A campaign run when campaignLevel is given; otherwise adaptive at adaptiveLevel, on the
    // given grid side or the level's.
    SchulteRun(std::optional<int> campaignLevel, int adaptiveLevel, std::optional<int> gridSize,
        std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~SchulteRun() override;

    static int adaptiveGridSize(int level);
    static int speedPoints(int meanMs);

    void startRound(); // a new try
    void begin();
    void tap(int position);
    void tick();
    void stop();

    bool isCampaign() const { return m_levelCfg.has_value(); }
    const std::optional<SchulteLevel> &levelConfig() const { return m_levelCfg; }
    int level() const { return m_level; }
    int gridSize() const { return m_gridSize; }
    int cellCount() const { return m_gridSize * m_gridSize; }
    const std::vector<SchulteTwist> &twists() const { return m_twists; }
    bool hasTwist(SchulteTwist twist) const;
    std::optional<int> timeLimitMs() const { return m_timeLimitMs; }
    const std::vector<SchulteItem> &sequence() const { return m_sequence; }
    const QList<int> &layout() const { return m_layout; }
    const QList<SchulteCellStyle> &styles() const { return m_styles; }
    int positionOf(int item) const { return int(m_layout.indexOf(item)); }
    int next() const { return m_next; }
    int mistakes() const { return m_mistakes; }
    std::optional<int> wrongCell() const { return m_wrongCell; }
    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    bool isTimedOut() const { return m_finished && m_next < cellCount(); }
    qint64 elapsedMs() const { return m_elapsedMs; }
    qint64 scoredMs() const;
    const QList<int> &stepTimes() const { return m_stepTimes; }
    // Correct taps between reshuffles at this try's level.
    int reshuffleEvery() const;
    const ClockTimer &ticker() const { return *m_ticker; }

    QString headline() const;
    std::optional<QString> sequencePreview() const;
    QString twistsLine() const;

    int stars() const;
    CognitiveGameResult result() const;
    // previousBest is the level's best time before this try was saved.
    LevelOutcome outcome(std::optional<qint64> previousBest) const;
    QString outcomeDetail(std::optional<qint64> previousBest) const;
    static std::optional<QString> nextStarHint(int stars, int limitMs);

Q_SIGNALS:
    void changed();
    void finished();

private:
    void newStyles();
    void finish();

    std::optional<SchulteLevel> m_levelCfg;
    int m_level;
    int m_gridSize;
    std::unique_ptr<LevelRandom> m_random;
    std::vector<SchulteTwist> m_twists;
    std::optional<int> m_timeLimitMs;
    std::vector<SchulteItem> m_sequence;
    QList<int> m_layout;
    QList<SchulteCellStyle> m_styles;
    int m_next = 0;
    int m_mistakes = 0;
    std::optional<int> m_wrongCell;
    bool m_started = false;
    bool m_finished = false;
    bool m_stopped = false;
    qint64 m_startedAt = 0;
    qint64 m_lastStepAt = 0;
    QList<int> m_stepTimes;
    qint64 m_elapsedMs = 0;
    ClockTimer *m_ticker;
};
