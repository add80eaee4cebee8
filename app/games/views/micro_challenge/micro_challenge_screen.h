#pragma once

#include "games/levels/level_random.h"
#include "models/cognitive_game_result.h"

#include <functional>
#include <memory>
#include <QPointer>
#include <QWidget>

class MicroChallengePlayingView;
class MicroChallengeResultView;
class MicroChallengeRun;
class Navigator;
class QStackedLayout;
class Route;

struct MicroChallengeOptions
{
    // Correct answers needed; below 1 every finished run counts as solved.
    int requiredCorrect = 3;
    // The leave button's text after a solved run.
    QString label;
    // Stored in the result's metrics: "open_pause", "session_exit" or "blocked_interceptor".
    QString source;
    // Called at most once, after the screen has closed, and only for a solved last run.
    std::function<void(const CognitiveGameResult &)> onSolved;
    // Records every finished run, replays included, without waiting: callers pass
    // recordMicroChallengeResult(controller), which leaves the adaptive levels untouched.
    std::function<void(const CognitiveGameResult &)> record;
};

// The 30-second puzzle other screens put in front of an action. Every finished run is recorded;
// the caller only hears of a solved one.
class MicroChallengeScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit MicroChallengeScreen(
        MicroChallengeOptions options, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~MicroChallengeScreen() override;

    // Pushes the screen as a full-window page; back navigation is refused while a run plays.
    static MicroChallengeScreen *open(
        Navigator &navigator, MicroChallengeOptions options, std::unique_ptr<LevelRandom> random = {});

    MicroChallengeRun &run() const { return *m_run; }

private:
    void refresh();
    void onFinished(const CognitiveGameResult &result);
    void replay();
    void close();
    void setRoute(Route *route);

    MicroChallengeOptions m_options;
    MicroChallengeRun *m_run;
    QStackedLayout *m_stack;
    MicroChallengePlayingView *m_playing;
    MicroChallengeResultView *m_result;
    QPointer<Route> m_route;
    bool m_closing = false;
};
