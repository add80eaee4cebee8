#pragma once

#include "games/levels/level_random.h"
#include "games/levels/recall_round.h"
#include "games/levels/recall_sum.h"
#include "games/levels/word_recall_level.h"
#include "models/cognitive_game_result.h"
#include "models/level_outcome.h"

#include <memory>
#include <optional>
#include <QList>
#include <QObject>

class ClockTimer;

enum class RecallPhase {
    study,
    sum,
    pick,
    feedback,
};

// One word-recall level and its tries, without views: three rounds of study, an optional sum,
// picking and marking. Its timers call public steps that tests can also call directly.
class WordRecallRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordRecallRun)

public:
    static constexpr int rounds = 3;
    static constexpr int studyTickMs = 100;

    WordRecallRun(RecallLevel level, std::unique_ptr<LevelRandom> random = {}, QObject *parent = nullptr);
    ~WordRecallRun() override;

    // How long each item shows in one-at-a-time study at a level.
    static int perItemMs(int level);
    static int scoreOf(double accuracy);

    void prepare(); // a new try: new twists, the intro again
    void begin();
    void answerSum(int answer);
    void toggle(const QString &item);
    void check();
    void next();
    void stop(); // ends both timers for good

    const RecallLevel &level() const { return m_level; }
    bool hasTwist(RecallTwist twist) const;
    const std::vector<RecallTwist> &tryTwists() const { return m_tryTwists; }
    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    int round() const { return m_round; }
    RecallPhase phase() const { return m_phase; }
    const RecallRound &data() const { return m_data; }
    const QStringList &picks() const { return m_picks; }
    int shownIndex() const { return m_shownIndex; }
    double studyProgress() const { return m_studyProgress; }
    const RecallSum &sum() const { return m_sum; }
    double points() const { return m_points; }
    int totalItems() const { return m_totalItems; }
    int rightPicks() const { return m_rightPicks; }
    int rightSums() const { return m_rightSums; }
    const QList<int> &pickTimes() const { return m_pickTimes; }
    bool canCheck() const { return m_phase == RecallPhase::pick && m_picks.size() == m_data.targets.size(); }
    // 1 for a target in its place (any place without the in-order twist), 0.5 out of place, 0 otherwise.
    double pointsFor(const QString &item) const;
    const ClockTimer &studyEnd() const { return *m_studyEnd; }
    const ClockTimer &studyTicker() const { return *m_studyTicker; }

    QString noun() const;
    QString bannerText() const;

    double misses() const { return m_totalItems - m_points; }
    int stars() const;
    CognitiveGameResult result() const;
    LevelOutcome outcome(int previousStars) const;

Q_SIGNALS:
    void changed();
    void finished();

private:
    void startRound();
    void studyTick();
    void endStudy();
    void startPicking();
    void stopTimers();

    RecallLevel m_level;
    std::unique_ptr<LevelRandom> m_random;
    std::vector<RecallTwist> m_tryTwists;
    bool m_started = false;
    bool m_finished = false;
    bool m_stopped = false;
    int m_round = 1;
    RecallPhase m_phase = RecallPhase::study;
    RecallRound m_data;
    QStringList m_picks;
    int m_shownIndex = 0;
    double m_studyProgress = 1;
    qint64 m_studyStart = 0;
    RecallSum m_sum{};
    double m_points = 0;
    int m_totalItems = 0;
    int m_rightPicks = 0;
    int m_rightSums = 0;
    QList<int> m_pickTimes;
    qint64 m_pickStart = 0;
    ClockTimer *m_studyEnd;
    ClockTimer *m_studyTicker;
};
