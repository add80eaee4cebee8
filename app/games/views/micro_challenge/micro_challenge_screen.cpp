/*
 * Hosts one timed run and switches between its playing and result views. The run's `changed`
 * signal drives refresh(), which picks the visible view and decides whether back navigation works,
 * while `finished` hands the result to the caller's recorder. Replaying restarts the same run
 * object, so both views stay bound to it. Closing removes the route first and reports a solved run
 * to the caller last.
 */
#include "games/views/micro_challenge/micro_challenge_screen.h"

#include "games/levels/level_random.h"
#include "games/views/micro_challenge/micro_challenge_playing_view.h"
#include "games/views/micro_challenge/micro_challenge_result_view.h"
#include "games/views/micro_challenge/micro_challenge_run.h"
#include "navigation/navigator.h"
#include "navigation/route.h"

#include <QStackedLayout>

using namespace Qt::StringLiterals;

MicroChallengeScreen::MicroChallengeScreen(
    MicroChallengeOptions options, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_run(new MicroChallengeRun(m_options.source, std::move(random), this))
    , m_stack(new QStackedLayout(this))
    , m_playing(new MicroChallengePlayingView(m_run, this))
    , m_result(new MicroChallengeResultView(
          m_run, m_options.requiredCorrect, m_options.label, [this] { replay(); }, [this] { close(); }, this))
{
    setObjectName(u"micro_challenge_screen"_s);
    setAutoFillBackground(true);
    m_stack->addWidget(m_playing);
    m_stack->addWidget(m_result);
    // Both signals are connected before start(), so nothing the run emits while starting is lost.
    connect(m_run, &MicroChallengeRun::changed, this, &MicroChallengeScreen::refresh);
    connect(m_run, &MicroChallengeRun::finished, this, &MicroChallengeScreen::onFinished);
    m_run->start();
}

MicroChallengeScreen::~MicroChallengeScreen() = default;

MicroChallengeScreen *MicroChallengeScreen::open(
    Navigator &navigator, MicroChallengeOptions options, std::unique_ptr<LevelRandom> random)
{
    auto *screen = new MicroChallengeScreen(std::move(options), std::move(random));
    screen->setRoute(navigator.pushRoute(RouteKind::page, screen));
    return screen;
}

// The constructor has already started the run without a route, so this refresh is the first that
// can install the pop handler.
void MicroChallengeScreen::setRoute(Route *route)
{
    m_route = route;
    refresh();
}

void MicroChallengeScreen::refresh()
{
    const bool finished = m_run->isFinished();
    if (finished)
        m_result->refresh();
    else
        m_playing->refresh();
    m_stack->setCurrentWidget(finished ? static_cast<QWidget *>(m_result) : m_playing);
    // An empty handler function swallows the back request, while no handler at all restores the
    // default. A replay brings the swallowing one back through `changed`.
    if (m_route) {
        // While a run plays the page cannot be left; once the result shows, back closes it.
        if (finished)
            m_route->setPopHandler({});
        else
            m_route->setPopHandler([] {});
    }
}

void MicroChallengeScreen::onFinished(const CognitiveGameResult &result)
{
    if (m_options.record)
        m_options.record(result);
}

// After close() has begun, a late press must not restart the run whose outcome is being reported.
void MicroChallengeScreen::replay()
{
    if (m_closing)
        return;
    m_run->replay();
}

void MicroChallengeScreen::close()
{
    if (m_closing)
        return;
    // Set before anything else, so a second press cannot remove the route or call onSolved twice.
    m_closing = true;
    // The outcome and the callback are copied to locals before the route goes, so the call at the
    // end reads no member of a screen that has been taken down.
    const bool solved = m_run->isSolved(m_options.requiredCorrect);
    const std::optional<CognitiveGameResult> result = m_run->result();
    const auto onSolved = m_options.onSolved;
    if (m_route) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->removeRoute(m_route);
    }
    if (solved && result && onSolved)
        onSolved(*result);
}
