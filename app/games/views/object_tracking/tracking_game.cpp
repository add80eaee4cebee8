/*
 * Shows the ball-tracking game as a page and turns the state of a TrackingRun into text, dots and
 * visible panels. The run owns the rules and timers; its changed signal leads to refresh, which
 * rereads everything from the run, and its finished signal leads to finishTry, which hands the
 * result to the contract. A campaign level waits behind an intro card whose start button begins
 * the run, while adaptive play begins inside the constructor. The arena draws from the same run
 * object, so the page keeps no copy of the game state.
 */
#include "games/views/object_tracking/tracking_game.h"

#include "games/views/game_kit/close_game.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/level_intro_card.h"
#include "games/views/object_tracking/tracking_arena.h"
#include "games/views/object_tracking/tracking_run.h"
#include "models/level_progress.h"
#include "models/miss_stars.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/round_dots.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb trackingGameAmber = 0xFFFBBF24;
constexpr QRgb trackingIntroAccent = 0xFFD97706;

// The switch has no default, so compilers that warn about unhandled enumerators will point here
// when a twist is added. The empty string covers values outside the enum.
QString twistName(TrackingTwist twist)
{
    switch (twist) {
    case TrackingTwist::speedSurge:
        return u"Speed surge"_s;
    case TrackingTwist::blink:
        return u"Blink"_s;
    case TrackingTwist::decoyFlash:
        return u"Decoy flash"_s;
    }
    return QString();
}

} // namespace

// The initialisers depend on member order: the run reads its level and round count from the
// contract, the header asks the run whether it needs dots, and the frame takes the header's bar.
// An embedded page gets an empty leave callback, and adaptive play passes 0 dots.
TrackingGame::TrackingGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::objectTracking, std::move(params))
    , m_run(new TrackingRun(m_contract.campaignLevel(), m_contract.difficultyLevel(), m_contract.count(defaultRounds),
          std::move(random), this))
    , m_header(campaignHeader(
          u"tracking"_s, u"F11 • OBJECT TRACKING"_s, QColor::fromRgba(trackingGameAmber),
          m_contract.params().embedded ? std::function<void()>() : [this] { leave(); },
          m_run->isCampaign() ? m_run->rounds() : 0))
    , m_frame(this, u"tracking_game"_s, m_header.bar)
{
    auto *play = new QWidget;
    auto *playColumn = new QVBoxLayout(play);
    playColumn->setContentsMargins(0, 0, 0, 0);
    const QColor text = gameTextColor();
    m_prompt = keyedGameLabel(u"tracking_prompt"_s, Fonts::text(16, 700), text, true);
    m_prompt->setAlignment(Qt::AlignCenter);
    playColumn->addWidget(m_prompt);
    m_twistHint
        = keyedGameLabel(u"tracking_twist_hint"_s, Fonts::text(13, 600), QColor::fromRgba(trackingGameAmber), true);
    m_twistHint->setAlignment(Qt::AlignCenter);
    playColumn->addWidget(m_twistHint);
    m_arena = new TrackingArena(*m_run);
    playColumn->addWidget(m_arena, 1);
    m_frame.addStack(play);

    connect(m_run, &TrackingRun::changed, this, &TrackingGame::refresh);
    connect(m_run, &TrackingRun::finished, this, &TrackingGame::finishTry);
    // Adaptive play has no intro card, so it starts here. The labels must already exist, because
    // begin emits changed and so runs refresh at once.
    if (!m_run->isCampaign())
        m_run->begin();
    // A campaign run has emitted nothing yet, so this call is what first brings up its intro card.
    refresh();
}

// The run is a child object and outlives this class's own members, so its timers are stopped
// before those members go.
TrackingGame::~TrackingGame()
{
    m_run->stop();
}

void TrackingGame::refresh()
{
    if (m_run->isCampaign()) {
        const int level = m_run->config().level;
        m_header.subtitle->setText(campaignLevelLine(level, level % 10 == 0));
        m_header.dots->setVisible(m_run->isStarted());
        // Counts completed rounds: during round 2 the value is 1, and it becomes 2 once that round
        // reaches feedback.
        m_header.dots->setCurrent(m_run->round() - 1 + (m_run->phase() == TrackingPhase::feedback ? 1 : 0));
    } else {
        m_header.subtitle->setText(
            u"Lvl %1 • Round %2 of %3"_s.arg(m_run->level()).arg(m_run->round()).arg(m_run->rounds()));
    }
    m_frame.setIntro(!m_run->isStarted() && m_run->isCampaign(), [this] { return introContent(); });
    m_frame.showPlay(m_run->isStarted());
    if (!m_run->isStarted())
        return;
    m_prompt->setText(m_run->promptTitle());
    const std::optional<QString> hint = m_run->twistHint();
    m_twistHint->setVisible(hint.has_value());
    m_twistHint->setText(hint.value_or(QString()));
}

LevelIntroCard::Content TrackingGame::introContent() const
{
    const TrackingLevel &cfg = m_run->config();
    LevelIntroCard::Content content{.level = cfg.level,
        .isBoss = cfg.level % 10 == 0,
        .accent = QColor::fromRgba(trackingIntroAccent),
        .newRules = cfg.newRules(),
        .onStart = ifRunAlive(m_run, &TrackingRun::begin)};
    content.lines.append(
        {GameGlyphs::trackChanges, u"Track %1 of %2 balls · 3 rounds"_s.arg(cfg.maxTargets).arg(cfg.balls)});
    // Three rounds of maxTargets picks make up the level, so 4 targets give goals worked out over
    // 12 picks.
    content.lines.append({GameGlyphs::stars, MissStars(10, 25).goals(cfg.maxTargets * 3)});
    if (cfg.walls >= 1)
        content.lines.append(
            {GameGlyphs::gridView, cfg.walls == 1 ? u"A wall to hide behind"_s : u"Two walls to hide behind"_s});
    if (cfg.numbered)
        content.lines.append(
            {GameGlyphs::pin, u"Numbered: tap them in order. Right ball, wrong number: half a miss"_s});
    if (cfg.twist)
        content.lines.append({MaterialIcons::bolt, u"Twist every round: "_s + twistName(*cfg.twist)});
    if (cfg.surprise)
        content.lines.append(
            {GameGlyphs::extension, cfg.level % 10 == 0 ? u"A surprise twist every round"_s : u"Surprise twists"_s});
    content.best = LevelIntroCard::bestStarsLine(m_contract.progress().starsOn(cfg.level));
    return content;
}

// The outcome compares this try with the stars held in the progress passed to the callback. A
// retry goes through restart, which brings back the intro card in a campaign and starts round 1
// directly in adaptive play.
void TrackingGame::finishTry()
{
    m_contract.finishLevel(
        this, m_run->result(),
        [this](const LevelProgress &before) {
            return CampaignFinish{
                .stars = m_run->stars(), .outcome = m_run->outcome(before.starsOn(m_run->config().level))};
        },
        ifRunAlive(m_run, &TrackingRun::restart));
}

// After stop no pending timer step can run, so the try cannot finish while the page is closing.
void TrackingGame::leave()
{
    m_run->stop();
    closeGame(this);
}
