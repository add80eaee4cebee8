/*
 * Runs the daily challenge from lineup to summary as three stacked pages on one screen. The plan
 * is fixed at construction; start() opens the playing page, showCurrentGame() embeds one game at a
 * time, and onGameCompleted() collects each result and either advances or calls
 * finishDailyChallenge(). Finishing settles the reward, marks the day, posts the log and adds the
 * summary. The flags m_started, m_finished and m_closing keep repeated taps or late results from
 * running a stage twice. Quitting during the games asks first through confirmExit(), and the close
 * actions end in closeScreen().
 */
#include "screens/brain/daily_challenge_screen.h"

#include "clock.h"
#include "data/domain_palette.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/game_registry.h"
#include "models/brain_training_log.h"
#include "navigation/navigator.h"
#include "screens/brain/daily_challenge_summary.h"
#include "screens/brain/hub_card.h"
#include "screens/brain/segment_bar.h"
#include "services/cognitive_engine.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/centred_scroll.h"
#include "widgets/custom_button.h"
#include "widgets/dialog_surface.h"
#include "widgets/domain_colors.h"
#include "widgets/icon_view.h"

#include <array>
#include <cmath>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// gamesReady() requires every game listed here to be registered. The catalogue's wordRecall,
// mentalMath and logicPatterns are not listed, so their absence does not hold the challenge back.
constexpr std::array<CognitiveGameType, 9> plannableGames{CognitiveGameType::memoryGrid,
    CognitiveGameType::reactionTest, CognitiveGameType::stroop, CognitiveGameType::digitSpan,
    CognitiveGameType::schulteTable, CognitiveGameType::flanker, CognitiveGameType::objectTracking,
    CognitiveGameType::sart, CognitiveGameType::nBack};

// The quit question during the games; closes with true for "Quit".
class QuitChallengeDialog final : public DialogSurface
{
public:
    QuitChallengeDialog()
        : DialogSurface(420)
    {
        setObjectName(QStringLiteral("daily_quit_dialog"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 22, 24, 18);
        column->setSpacing(12);
        column->addWidget(gameLabel(QStringLiteral("Quit Daily Challenge?"), Fonts::text(18, 800), gameTextColor()));
        auto *text = gameLabel(
            QStringLiteral("Games you have already finished still count, but the completion bonus needs all four."),
            Fonts::text(13.5), gameMutedColor());
        text->setWordWrap(true);
        column->addWidget(text);
        auto *row = new QHBoxLayout;
        row->addStretch();
        // Builds Stay first, then Quit. Each button pops the dialog with its own flag, which
        // confirmExit() receives as the answer.
        for (const bool quit : {false, true}) {
            auto *button = new CustomButton(
                quit ? QStringLiteral("Quit") : QStringLiteral("Stay"),
                [this, quit] {
                    if (Navigator *navigator = Navigator::of(this))
                        navigator->pop(quit);
                },
                quit ? MaterialIcons::close : MaterialIcons::check, !quit);
            button->setObjectName(quit ? QStringLiteral("daily_quit_confirm") : QStringLiteral("daily_quit_stay"));
            row->addWidget(button);
        }
        column->addLayout(row);
    }
};

// Hands the challenge's log to the state object; it outlives the screen and never touches it.
QCoro::Task<void> postChallengeLog(QPointer<VorezController> controller, BrainTrainingLog log)
{
    // The pointer becomes null if the controller is destroyed. Both arguments are taken by value,
    // so they live in the coroutine's frame and not in the caller's scope.
    if (!controller)
        co_return;
    auto posting = controller->logDailyChallenge(std::move(log));
    co_await posting;
}

} // namespace

// The plan is taken once and kept, so the lineup, the games played and the log all describe the
// same round even if the engine would now plan differently.
DailyChallengeScreen::DailyChallengeScreen(VorezController &controller, bool bonus, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_bonus(bonus)
    , m_plan(controller.cognitiveEngine().buildDailyChallenge())
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("daily_challenge_screen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::pick(0xFF0B1120, 0xFFF8FAFC));
    setPalette(palette);
    // The order of these two calls fixes the page indexes: the lineup is 0 and the playing view is
    // 1. finishDailyChallenge() adds the summary as 2.
    m_stack->addWidget(centredScroll(buildLineupScreen(), 620));
    m_stack->addWidget(buildPlayingView());
}

bool DailyChallengeScreen::gamesReady()
{
    return std::all_of(plannableGames.begin(), plannableGames.end(), &GameRegistry::has);
}

void DailyChallengeScreen::open(QWidget *from, VorezController &controller, bool bonus)
{
    // Pushes the route without waiting for it to close, so the caller is not told when the round
    // ends. It does nothing without a navigator or when a required game is not registered.
    Navigator *navigator = Navigator::of(from);
    if (navigator && gamesReady())
        navigator->pushRoute(RouteKind::page, new DailyChallengeScreen(controller, bonus));
}

std::optional<int> DailyChallengeScreen::countFor(CognitiveGameType game)
{
    // These counts are smaller than the hub's, which keeps the daily round short: flanker gets 12
    // instead of 16, sart 30 instead of 45. Other games get no count.
    switch (game) {
    case CognitiveGameType::flanker:
        return 12;
    case CognitiveGameType::objectTracking:
        return 3;
    case CognitiveGameType::sart:
        return 30;
    case CognitiveGameType::nBack:
        return 15;
    default:
        return std::nullopt;
    }
}

QString DailyChallengeScreen::prioritySentence(CognitiveDomain domain, std::optional<double> score)
{
    // Tests whether a score exists, not whether it is zero: a measured 0 is still reported as the
    // weakest area. The figure is rounded to the nearest whole number, so 41.5 appears as 42.
    if (!score)
        return label(domain) + QStringLiteral(" has not been measured yet, so it gets an extra game today.");
    return label(domain)
        + QStringLiteral(" is your weakest area (%1), so it gets an extra game today.").arg(std::lround(*score));
}

QWidget *DailyChallengeScreen::buildLineupScreen()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("daily_lineup"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 16, 0, 24);
    column->setSpacing(14);
    auto *top = new QHBoxLayout;
    // No game has started yet, so closing from the lineup skips the quit question.
    top->addWidget(
        HubCard::iconButton(QStringLiteral("daily_lineup_close"), MaterialIcons::close, 20, [this] { closeScreen(); }));
    top->addStretch();
    auto *tag = new GameChip(
        m_bonus ? QStringLiteral("BONUS ROUND") : QStringLiteral("TODAY'S WORKOUT"), QColor::fromRgba(0xFF818CF8));
    tag->setObjectName(QStringLiteral("daily_lineup_tag"));
    top->addWidget(tag);
    column->addLayout(top);
    column->addWidget(gameLabel(QStringLiteral("Your 2-minute lineup"), Fonts::text(24, 800), gameTextColor()));
    const CognitiveDomain priority = m_plan.priorityDomain;
    auto *sentence = gameLabel(prioritySentence(priority, m_controller.cognitiveEngine().domainScore(priority)),
        Fonts::text(13.5), gameMutedColor());
    sentence->setObjectName(QStringLiteral("daily_priority"));
    sentence->setWordWrap(true);
    column->addWidget(sentence);

    for (int i = 0; i < m_plan.games.size(); ++i) {
        const CognitiveGameType game = m_plan.games[i];
        const CognitiveDomain domain = domainOf(game);
        auto *row = new QWidget;
        // The object name counts from 0 while the visible number below counts from 1.
        row->setObjectName(QStringLiteral("daily_lineup_%1").arg(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(12);
        line->addWidget(new IconView(DomainPalette::of(domain).icon, 24, domainColor(domain)));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            gameLabel(QStringLiteral("%1. ").arg(i + 1) + displayName(game), Fonts::text(15, 700), gameTextColor()));
        texts->addWidget(
            gameLabel(code(game) + QStringLiteral(" • ") + label(domain), Fonts::text(12, 600), domainColor(domain)));
        line->addLayout(texts, 1);
        // A game without a stored level is shown as level 1. buildGame() passes the same entry on
        // without that default, so there the level stays empty.
        line->addWidget(
            new GameChip(QStringLiteral("LVL %1").arg(m_plan.levels.value(game).value_or(1)), gameMutedColor()));
        column->addWidget(row);
    }
    auto *footer = gameLabel(QStringLiteral("Levels adapt after every game: score high and the next round gets harder, "
                                            "struggle and it eases off."),
        Fonts::text(12.5), gameMutedColor());
    footer->setWordWrap(true);
    column->addWidget(footer);
    auto *startButton = new CustomButton(
        m_bonus ? QStringLiteral("START BONUS ROUND") : QStringLiteral("START 2-MIN WORKOUT"), [this] { start(); },
        MaterialIcons::playArrow);
    startButton->setObjectName(QStringLiteral("daily_start"));
    column->addWidget(startButton);
    column->addStretch();
    return view;
}

QWidget *DailyChallengeScreen::buildPlayingView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("daily_playing"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    // The same question is asked by the back action once start() has installed its handler.
    header->addWidget(HubCard::iconButton(QStringLiteral("daily_quit"), MaterialIcons::close, 20,
        [this] { guarded(confirmExit(), QStringLiteral("[DailyChallenge] quit error: ")); }));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(gameLabel(m_bonus ? QStringLiteral("BONUS CHALLENGE") : QStringLiteral("DAILY CHALLENGE • 2 MIN"),
        Fonts::text(12, 800, 0.6), gameMutedColor()));
    // Left empty here; showCurrentGame() sets the text and the bar colours whenever a game begins.
    m_gameLine = gameLabel(QString(), Fonts::text(15, 700), gameTextColor());
    m_gameLine->setObjectName(QStringLiteral("daily_game_line"));
    titles->addWidget(m_gameLine);
    header->addLayout(titles, 1);
    column->addLayout(header);
    m_bar = new SegmentBar(6, 6);
    m_bar->setObjectName(QStringLiteral("daily_progress"));
    column->addWidget(m_bar);
    // Holds the current game's view. Stretch 1 gives it the height left under the header and the
    // progress bar.
    m_gameHolder = new QVBoxLayout;
    m_gameHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_gameHolder, 1);
    return view;
}

QWidget *DailyChallengeScreen::buildGame(int index)
{
    const CognitiveGameType game = m_plan.games.at(index);
    GameParams params;
    params.controller = &m_controller;
    // The callback is handed to the game view, so it keeps a guarded pointer and drops a result
    // that arrives after the screen is gone.
    params.onComplete = [self = QPointer<DailyChallengeScreen>(this)](const CognitiveGameResult &result) {
        if (self)
            self->onGameCompleted(result);
    };
    params.embedded = true;
    params.level = m_plan.levels.value(game);
    params.count = countFor(game);
    QWidget *view = GameRegistry::create(game, params);
    // Marks the view by its position in the plan, which tells two rounds of the same game apart.
    if (view)
        view->setProperty("dailyIdentity", QStringLiteral("daily-game-%1").arg(index));
    return view;
}

void DailyChallengeScreen::start()
{
    // A second tap must not restart the round, and an empty plan has no first game for
    // showCurrentGame() to fetch.
    if (m_started || m_plan.games.isEmpty())
        return;
    m_started = true;
    // The logged duration counts from here, so time spent reading the lineup is left out.
    m_startMs = Clock::monotonicMs();
    if (Navigator *navigator = Navigator::of(this)) {
        // During the games the back action asks first, like the close icon.
        if (Route *route = navigator->routeOf(this))
            route->setPopHandler([self = QPointer<DailyChallengeScreen>(this)] {
                // Once the round is finished there is nothing left to quit, so the question is
                // skipped.
                if (self && !self->m_finished)
                    guarded(self->confirmExit(), QStringLiteral("[DailyChallenge] quit error: "));
            });
    }
    m_stack->setCurrentIndex(1);
    showCurrentGame();
}

void DailyChallengeScreen::showCurrentGame()
{
    // This can run inside the old game's own completion callback, so the view is deleted later
    // from the event loop instead of at once. Hiding it first takes it out of the layout before
    // the next game is added.
    if (m_game) {
        m_game->hide();
        m_game->deleteLater();
    }
    const CognitiveGameType game = m_plan.games.at(m_current);
    m_gameLine->setText(
        QStringLiteral("Game %1 of %2 • ").arg(m_current + 1).arg(m_plan.games.size()) + label(domainOf(game)));
    // One colour per game. With m_current at 1 in a plan of four, segment 0 has the finished
    // colour, segment 1 the colour of its domain, and segments 2 and 3 the neutral one.
    QList<QColor> colors;
    for (int i = 0; i < m_plan.games.size(); ++i)
        colors.append(i < m_current ? QColor::fromRgba(0xFF10B981)
                : i == m_current    ? domainColor(domainOf(m_plan.games[i]))
                                    : AppColors::pick(0xFF1F2937, 0xFFE2E8F0));
    m_bar->setColors(colors);
    m_game = buildGame(m_current);
    if (m_game)
        m_gameHolder->addWidget(m_game);
}

void DailyChallengeScreen::onGameCompleted(const CognitiveGameResult &result)
{
    // A result arriving after the end must not be added or trigger a second payout.
    if (m_finished)
        return;
    m_results.append(result);
    // Read as soon as the game reports, since the controller holds just the last change per game
    // type. No entry counts as no change.
    m_levelChanges.insert(result.gameType, m_controller.lastLevelChange().value(result.gameType, 0));
    // With four games, indexes 0 to 2 move on to the next one; at index 3 the test 4 < 4 fails and
    // the round ends.
    if (m_current + 1 < m_plan.games.size()) {
        ++m_current;
        showCurrentGame();
        return;
    }
    finishDailyChallenge();
}

void DailyChallengeScreen::finishDailyChallenge()
{
    if (m_finished)
        return;
    // Set before any of the work below, so a repeated call or a pending quit question sees the
    // round as over.
    m_finished = true;
    const int bonusXp = m_bonus ? 50 : 100;
    // A regular round replayed on a day already marked done has been paid for once.
    const bool rewarded = m_bonus || !m_controller.isDailyChallengeDone();
    // The flag is worked out before the day is marked done. Reading it afterwards would make a
    // first regular round look like a replay and leave it unpaid.
    if (rewarded)
        guarded(m_controller.recordQuizResult(bonusXp), QStringLiteral("[DailyChallenge] reward error: "));
    guarded(m_controller.markDailyChallengeDone(), QStringLiteral("[DailyChallenge] mark error: "));
    // A bonus round uses up its unlock, so the hub returns to the done state and another bonus
    // needs a new unlock.
    if (m_bonus)
        guarded(m_controller.setBonusChallengeUnlocked(false), QStringLiteral("[DailyChallenge] unlock error: "));

    // An unpaid replay posts no log either, and its summary shows a reward of 0.
    if (rewarded) {
        double score = 0;
        double accuracy = 0;
        double reaction = 0;
        double difficulty = 0;
        Json subGames = Json::array();
        for (const CognitiveGameResult &result : std::as_const(m_results)) {
            score += result.score;
            accuracy += result.accuracy;
            reaction += result.meanReactionTimeMs;
            difficulty += result.difficultyLevel;
            subGames.push_back(
                Json{{"game", json::str(result.gameName)}, {"score", result.score}, {"accuracy", result.accuracy},
                    {"meanRtMs", result.meanReactionTimeMs}, {"level", result.difficultyLevel}});
        }
        // At least 1, so the averages never divide by zero. The score stays a sum, while the other
        // figures are means: reaction times of 300, 400, 500 and 602 add up to 1802, average 450.5
        // and are logged as 451.
        const double count = std::max<qsizetype>(1, m_results.size());
        BrainTrainingLog log;
        log.gameType = m_bonus ? QStringLiteral("daily_challenge_bonus") : QStringLiteral("daily_challenge_5min");
        log.score = int(score);
        log.accuracy = accuracy / count;
        log.reactionTimeMs = int(std::lround(reaction / count));
        log.difficulty = int(std::lround(difficulty / count));
        log.xpEarned = bonusXp;
        log.isDailyChallenge = !m_bonus;
        log.insight = CognitiveEngine::challengeInsight(m_results);
        log.metrics
            = Json{{"gamesCompleted", m_results.size()}, {"durationSeconds", (Clock::monotonicMs() - m_startMs) / 1000},
                {"priorityDomain", json::str(label(m_plan.priorityDomain).toLower())}, {"subGames", subGames}};
        guarded(postChallengeLog(QPointer<VorezController>(&m_controller), std::move(log)),
            QStringLiteral("[DailyChallenge] log error: "));
    }

    // Removes the handler installed by start(), so the back action on the summary no longer leads
    // to the quit question.
    if (Navigator *navigator = Navigator::of(this)) {
        if (Route *route = navigator->routeOf(this))
            route->setPopHandler({});
    }
    // As between games, deletion is deferred because the last game's callback may still be
    // running.
    if (m_game) {
        m_game->hide();
        m_game->deleteLater();
    }
    auto *summary = new DailyChallengeSummary(m_controller.cognitiveEngine(),
        DailyChallengeSummary::Content{.bonus = m_bonus,
            .results = m_results,
            .levelChanges = m_levelChanges,
            .rewardXp = rewarded ? bonusXp : 0,
            .onComplete = [this] { completeAndReturn(); }});
    m_stack->addWidget(centredScroll(summary, 620));
    // The summary is the third page added to the stack, hence index 2.
    m_stack->setCurrentIndex(2);
}

QCoro::Task<void> DailyChallengeScreen::confirmExit()
{
    Navigator *navigator = Navigator::of(this);
    // There is nothing to ask without a navigator, or once the summary is showing.
    if (!navigator || m_finished)
        co_return;
    const QPointer<DailyChallengeScreen> alive(this);
    auto asking = navigator->showDialog<bool>(new QuitChallengeDialog);
    const std::optional<bool> quit = co_await asking;
    // The screen may be gone, or the last game may have ended, while the dialog was open; a late
    // "Quit" must not close the summary. A dialog closed without an answer counts as staying.
    if (!alive || m_finished || !quit.value_or(false))
        co_return;
    closeScreen();
}

void DailyChallengeScreen::completeAndReturn()
{
    // The summary's completion callback may fire more than once, but the route is removed only on
    // the first call.
    if (m_closing)
        return;
    m_closing = true;
    closeScreen();
}

void DailyChallengeScreen::closeScreen()
{
    if (Navigator *navigator = Navigator::of(this)) {
        // Finds this screen's own route instead of popping whichever is on top, so another route
        // above it is not closed by mistake. Without a navigator or route, nothing happens.
        if (Route *route = navigator->routeOf(this))
            navigator->removeRoute(route);
    }
}
