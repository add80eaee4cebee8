/*
 * Carries a game from its opening parameters to the end of a run. finish() starts the recording,
 * saves the stars of a campaign run, and then either calls the caller's onComplete or opens the
 * result sheet. The sheet's buttons work through guarded pointers, because the game or navigator
 * may be gone by the time one is pressed.
 */
#include "games/views/game_kit/game_contract.h"

#include "games/views/game_kit/game_registry.h"
#include "games/views/game_kit/game_result_sheet.h"
#include "models/level_progress.h"
#include "navigation/navigator.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <QPointer>

namespace {

// Waits for the recording and drops its int. The task is taken by value so that it lives in the
// coroutine's frame while it is awaited.
QCoro::Task<void> awaitRecording(QCoro::Task<int> recording)
{
    co_await std::move(recording);
}

} // namespace

// A campaign level wins over a given level, which wins over the controller's adaptive one.
// Campaign level 12 gives (12 - 1) / 5 + 1 = 3. The controller must not be null, as value_or()
// evaluates its argument even when a level is given.
GameContract::GameContract(CognitiveGameType type, GameParams params)
    : m_type(type)
    , m_params(std::move(params))
    , m_difficultyLevel(m_params.campaignLevel ? campaignDifficulty(*m_params.campaignLevel)
                                               : m_params.level.value_or(m_params.controller->levelFor(type)))
{ }

LevelProgress GameContract::progress() const
{
    return controller().levelProgress(m_type);
}

void GameContract::finish(QWidget *game, const CognitiveGameResult &result, std::optional<CampaignFinish> campaign,
    std::function<void()> playAgain) const
{
    VorezController &state = controller();
    // A campaign run counts for the scores but must not move the adaptive level.
    guarded(awaitRecording(state.recordCognitiveGameResult(result, !isCampaign())),
        QStringLiteral("[Game] record error: "));
    if (campaign && isCampaign()) {
        // A run without stars saves no time, even if the game passed one.
        const std::optional<qint64> time = campaign->stars > 0 ? campaign->timeMs : std::nullopt;
        guarded(state.saveLevelResult(m_type, *m_params.campaignLevel, campaign->stars, time),
            QStringLiteral("[Game] level save error: "));
    } else {
        // Outside a campaign no outcome may reach the sheet.
        campaign.reset();
    }
    // The caller takes over from here: no sheet opens and playAgain is dropped.
    if (m_params.onComplete) {
        m_params.onComplete(result);
        return;
    }
    showSheet(game, result, std::move(campaign), std::move(playAgain));
}

void GameContract::finishLevel(QWidget *game, const CognitiveGameResult &result,
    const std::function<CampaignFinish(const LevelProgress &before)> &judge, std::function<void()> playAgain) const
{
    std::optional<CampaignFinish> campaign;
    // Has to come before finish(), whose save would alter the record being judged against.
    if (isCampaign())
        campaign = judge(progress());
    finish(game, result, std::move(campaign), std::move(playAgain));
}

void GameContract::showSheet(QWidget *game, const CognitiveGameResult &result, std::optional<CampaignFinish> campaign,
    std::function<void()> playAgain) const
{
    Navigator *navigator = Navigator::of(game);
    if (!navigator)
        return;
    const QPointer<Navigator> nav(navigator);
    const QPointer<QWidget> view(game);
    // The sheet's callbacks are built before its route exists, so they share this holder, which is
    // filled once the route is pushed.
    auto sheetRoute = std::make_shared<QPointer<Route>>();
    const auto closeSheet = [nav, sheetRoute] {
        if (nav && *sheetRoute)
            nav->removeRoute(*sheetRoute);
    };

    std::function<void()> onNextLevel;
    std::optional<LevelOutcome> outcome;
    if (campaign) {
        outcome = campaign->outcome;
        const int next = *m_params.campaignLevel + 1;
        // Without a playable next level onNextLevel stays empty.
        if (next <= LevelProgress::levelCount && controller().canPlayLevel(m_type, next)) {
            GameParams nextParams{.controller = m_params.controller, .count = m_params.count};
            nextParams.campaignLevel = next;
            // Captures copies and guarded pointers, not `this`, since the contract may be
            // destroyed with its game.
            onNextLevel = [closeSheet, nav, view, type = m_type, nextParams] {
                closeSheet();
                if (!nav || !view)
                    return;
                QWidget *nextGame = GameRegistry::create(type, nextParams);
                if (!nextGame)
                    return;
                // With the sheet gone the finished game is normally on top and gives way to the
                // next; if another route covers it, the next game goes above that.
                if (nav->topRoute() == nav->routeOf(view))
                    nav->replaceTop(nextGame);
                else
                    nav->pushRoute(RouteKind::page, nextGame);
            };
        }
    }
    auto *sheet = new GameResultSheet(
        controller(), result, outcome,
        [closeSheet, playAgain = std::move(playAgain)] {
            closeSheet();
            if (playAgain)
                playAgain();
        },
        [closeSheet, nav, view] {
            closeSheet();
            if (nav && view) {
                if (Route *route = nav->routeOf(view))
                    nav->removeRoute(route);
            }
        },
        std::move(onNextLevel));
    RouteOptions options;
    options.dismissible = false;
    *sheetRoute = navigator->pushRoute(RouteKind::bottomSheet, sheet, options);
}
