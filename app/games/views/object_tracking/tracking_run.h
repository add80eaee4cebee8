#pragma once

#include "games/levels/level_random.h"
#include "games/levels/tracking_level.h"
#include "models/cognitive_game_result.h"
#include "models/level_outcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QStringList>

class ClockTimer;

enum class TrackingPhase {
    memorize,
    tracking,
    selecting,
    feedback,
};

// One moving ball, in arena units (fractions of the arena's side) and arena widths per second.
struct TrackingBall
{
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    bool isTarget = false;
    std::optional<int> number; // targets of a numbered level
    double speedFactor = 1;
    bool flashing = false;
};

// The object-tracking game without views: rounds of targets to follow among moving balls, in a
// campaign level (three rounds) or adaptive play (the caller's rounds). Motion moves by a fixed
// step per tick whatever the real interval; the end of tracking has its own timer.
class TrackingRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrackingRun)

public:
    static constexpr int tickMs = 16;
    static constexpr double stepSeconds = 0.016;
    static constexpr int blinkMs = 500;
    static constexpr int decoyMs = 300;

    // A campaign run when campaignLevel is given; otherwise adaptive at adaptiveLevel.
    TrackingRun(std::optional<int> campaignLevel, int adaptiveLevel, int adaptiveRounds,
        std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~TrackingRun() override;

    static int scoreOf(double accuracy, int perfectRounds, int rounds);
    static QString numberList(int count);

    void begin();
    void tap(int ball);
    void restart();
    void stop();
    // Timer steps.
    void startTracking();
    void motionStep();
    void endTracking();

    bool isCampaign() const { return m_campaign; }
    const TrackingLevel &config() const { return m_cfg; }
    int level() const { return m_level; }
    int rounds() const { return m_campaign ? 3 : m_adaptiveRounds; }
    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    int round() const { return m_round; }
    TrackingPhase phase() const { return m_phase; }
    const QList<TrackingBall> &balls() const { return m_balls; }
    const std::vector<TrackingWall> &walls() const { return m_walls; }
    const QList<int> &selected() const { return m_selected; }
    std::optional<TrackingTwist> twist() const { return m_twist; }
    int twistAtMs() const { return m_twistAtMs; }
    int elapsedMs() const { return m_elapsedMs; }
    // Every ball is hidden: a blink round inside its 500 ms of tracking time.
    bool isBlinking() const;
    double credit() const { return m_credit; }
    int correctPicks() const { return m_correctPicks; }
    int totalTargets() const { return m_totalTargets; }
    int perfectRounds() const { return m_perfectRounds; }
    const QStringList &twistsSeen() const { return m_twistsSeen; }
    // A selected ball's worth: 0 off target, 0.5 with the wrong number, else 1.
    double valueOf(int place) const;
    const ClockTimer &phaseTimer() const { return *m_timer; }
    const ClockTimer &ticker() const { return *m_ticker; }

    QString promptTitle() const;
    std::optional<QString> twistHint() const;

    double misses() const { return m_totalTargets - m_credit; }
    int stars() const;
    CognitiveGameResult result() const;
    LevelOutcome outcome(int previousStars) const;

Q_SIGNALS:
    void changed();
    void moved();
    void finished();

private:
    void startRound();
    void applyTwist();
    void evaluateRound();
    void setSpeed(TrackingBall &ball, double angle) const;
    void startTimer(int ms, std::function<void()> step);

    bool m_campaign;
    TrackingLevel m_cfg;
    int m_level;
    int m_adaptiveRounds;
    std::unique_ptr<LevelRandom> m_random;
    bool m_started = false;
    bool m_finished = false;
    bool m_stopped = false;
    int m_round = 1;
    TrackingPhase m_phase = TrackingPhase::memorize;
    QList<TrackingBall> m_balls;
    std::vector<TrackingWall> m_walls;
    QList<int> m_selected;
    qint64 m_selectStart = 0;
    int m_correctPicks = 0;
    double m_credit = 0;
    int m_totalTargets = 0;
    int m_perfectRounds = 0;
    QList<int> m_selectionTimes;
    QStringList m_twistsSeen;
    int m_foundThisRound = 0;
    int m_inOrderThisRound = 0;
    std::optional<TrackingTwist> m_twist;
    int m_twistAtMs = 0;
    int m_elapsedMs = 0;
    bool m_decoyDone = false;
    ClockTimer *m_timer;
    ClockTimer *m_ticker;
    std::function<void()> m_timerStep;
};
