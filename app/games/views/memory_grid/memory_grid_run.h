#pragma once

#include "games/levels/level_random.h"
#include "games/levels/memory_grid_level.h"
#include "models/cognitive_game_result.h"
#include "models/level_outcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class ClockTimer;

enum class GridPhase {
    preview,
    twist,
    recall,
    feedback,
};

// The memory-grid game without views: rounds of lit tiles to tap back, either the campaign's
// three rounds of one level (its mode and twists, a round ends at its third wrong tap) or four
// adaptive rounds on growing grids. Every wait follows the engine's clock and checks the round
// token, which close() raises, so no step of an old round acts on a newer one.
class MemoryGridRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemoryGridRun)

public:
    static constexpr int previewTickMs = 20;
    static constexpr int turnMs = 650;
    static constexpr int outOfOrderMs = 300;
    static constexpr int campaignMissLimit = 3;

    // A campaign run when the level is given; adaptiveLevel is then ignored.
    MemoryGridRun(std::optional<GridLevel> level, int adaptiveLevel, std::unique_ptr<LevelRandom> random = {},
        QObject *parent = nullptr);
    ~MemoryGridRun() override;

    static int adaptivePreviewMs(int level);
    static int adaptiveSize(int level, int round);
    static int adaptiveTargets(int level, int round, int size);
    // How long one tile of a sequence stays lit at a campaign level.
    static int sequenceTileMs(int campaignLevel);
    static int speedPart(int meanMs);

    void start(); // round 1
    void tap(int tile);
    // Back to round 1 with nothing counted; a campaign run waits for start() again.
    void reset();
    // Stops every timer and wait for good.
    void close();

    bool isCampaign() const { return m_gridLevel.has_value(); }
    const std::optional<GridLevel> &gridLevel() const { return m_gridLevel; }
    int level() const { return m_level; }
    int previewMs() const { return m_previewMs; }
    int totalRounds() const { return isCampaign() ? 3 : 4; }
    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    int round() const { return m_round; }
    GridPhase phase() const { return m_phase; }
    int size() const { return m_size; }
    int targets() const { return m_targets; }
    const QSet<int> &targetSet() const { return m_targetSet; }
    const QList<int> &targetOrder() const { return m_targetOrder; }
    const QSet<int> &pinkSet() const { return m_pinkSet; }
    const QSet<int> &otherColourSet() const { return m_otherSet; }
    bool isPinkAsked() const { return m_pinkAsked; }
    const QSet<int> &decoySet() const { return m_decoySet; }
    bool hasTwist(GridTwist twist) const;
    const std::vector<GridTwist> &roundTwists() const { return m_roundTwists; }
    const QSet<int> &found() const { return m_found; }
    const QSet<int> &wrong() const { return m_wrong; }
    std::optional<int> outOfOrder() const { return m_outOfOrder; }
    std::optional<int> lit() const { return m_lit; }
    double previewProgress() const { return m_previewProgress; }
    bool isDecoyShowing() const { return m_decoyShowing; }
    double rotation() const { return m_rotation; }
    int roundHits() const { return m_roundHits; }
    int roundMisses() const { return m_roundMisses; }
    int totalTargets() const { return m_totalTargets; }
    int hits() const { return m_hits; }
    int mistakes() const { return m_mistakes; }
    const QList<int> &roundTimes() const { return m_roundTimes; }
    std::optional<int> expectedTile() const;
    // Timers and waits still pending.
    int pendingWaits() const;
    const ClockTimer &previewEnd() const { return *m_previewEnd; }
    const ClockTimer &previewTicker() const { return *m_previewTicker; }

    QString bannerText() const;
    // The banner's own colour: pink or blue for a two-colour ask, orange or green at a round's end.
    std::optional<QRgb> bannerColor() const;

    int stars() const;
    double misses() const { return m_totalTargets + m_mistakes - m_hits; }
    CognitiveGameResult result(int campaignLevel) const;
    // previousStars are the level's stars before this try was saved.
    LevelOutcome outcome(int campaignLevel, int previousStars) const;

Q_SIGNALS:
    void changed();
    // The rotation moved by a quarter turn; the view turns the grid.
    void turned(double from, double to);
    void finished();

private:
    void startRound();
    void startAdaptiveRound();
    void startLevelRound();
    void flashPreview(int ms, std::function<void()> then);
    void playSequence(int token);
    void sequenceStep(int token, int index);
    void afterPreview(int token);
    void showDecoy(int token);
    void beginRecall();
    void completeRound();
    // Runs the step after ms unless the round token moved or the run was closed.
    void after(int ms, int token, std::function<void()> step);

    std::optional<GridLevel> m_gridLevel;
    std::unique_ptr<LevelRandom> m_random;
    int m_level;
    int m_previewMs;
    bool m_started = false;
    bool m_finished = false;
    bool m_closed = false;
    int m_round = 1;
    GridPhase m_phase = GridPhase::preview;
    int m_size = 3;
    int m_targets = 3;
    QSet<int> m_targetSet;
    QList<int> m_targetOrder;
    QSet<int> m_pinkSet;
    QSet<int> m_otherSet;
    bool m_pinkAsked = false;
    QSet<int> m_decoySet;
    std::vector<GridTwist> m_roundTwists;
    QSet<int> m_found;
    QSet<int> m_wrong;
    std::optional<int> m_outOfOrder;
    std::optional<int> m_lit;
    double m_previewProgress = 1;
    bool m_decoyShowing = false;
    double m_rotation = 0;
    int m_roundHits = 0;
    int m_roundMisses = 0;
    int m_token = 0;
    int m_totalTargets = 0;
    int m_hits = 0;
    int m_mistakes = 0;
    QList<int> m_roundTimes;
    qint64 m_recallStart = 0;
    int m_previewElapsed = 0;
    int m_previewLength = 0;
    ClockTimer *m_previewEnd;
    ClockTimer *m_previewTicker;
    QList<QPointer<ClockTimer>> m_waits;
};
