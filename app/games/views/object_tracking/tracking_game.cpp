#include "games/views/object_tracking/tracking_game.h"

#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/level_intro_card.h"
#include "games/views/object_tracking/tracking_arena.h"
#include "games/views/object_tracking/tracking_run.h"
#include "models/level_progress.h"
#include "models/level_tier.h"
#include "models/miss_stars.h"
#include "navigation/navigator.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/round_dots.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb trackingGameAmber = 0xFFFBBF24;
constexpr QRgb trackingIntroAccent = 0xFFD97706;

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

TrackingGame::TrackingGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::objectTracking, std::move(params))
    , m_run(new TrackingRun(m_contract.campaignLevel(), m_contract.difficultyLevel(), m_contract.count(defaultRounds),
          std::move(random), this))
{
    setObjectName(u"tracking_game"_s);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    column->addWidget(buildHeader());

    m_introHolder = new QWidget;
    new QVBoxLayout(m_introHolder);
    m_introHolder->layout()->setContentsMargins(0, 0, 0, 0);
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
    auto *stackHost = new QWidget;
    m_stack = new QStackedLayout(stackHost);
    m_stack->addWidget(m_introHolder);
    m_stack->addWidget(play);
    column->addWidget(stackHost, 1);

    connect(m_run, &TrackingRun::changed, this, &TrackingGame::refresh);
    connect(m_run, &TrackingRun::finished, this, &TrackingGame::finishTry);
    if (!m_run->isCampaign())
        m_run->begin();
    refresh();
}

TrackingGame::~TrackingGame()
{
    m_run->stop();
}

QWidget *TrackingGame::buildHeader()
{
    const CampaignHeader header = campaignHeader(
        u"tracking"_s, u"F11 • OBJECT TRACKING"_s, QColor::fromRgba(trackingGameAmber),
        m_contract.params().embedded ? std::function<void()>() : [this] { leave(); },
        m_run->isCampaign() ? m_run->rounds() : 0);
    m_subtitle = header.subtitle;
    m_dots = header.dots;
    return header.bar;
}

void TrackingGame::refresh()
{
    if (m_run->isCampaign()) {
        const int level = m_run->config().level;
        QString subtitle = u"Level %1 · %2"_s.arg(level).arg(label(levelTierOf(level)));
        if (level % 10 == 0)
            subtitle += u" · Boss"_s;
        m_subtitle->setText(subtitle);
        m_dots->setVisible(m_run->isStarted());
        m_dots->setCurrent(m_run->round() - 1 + (m_run->phase() == TrackingPhase::feedback ? 1 : 0));
    } else {
        m_subtitle->setText(u"Lvl %1 • Round %2 of %3"_s.arg(m_run->level()).arg(m_run->round()).arg(m_run->rounds()));
    }
    refreshIntro();
    if (!m_run->isStarted()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    m_prompt->setText(m_run->promptTitle());
    const std::optional<QString> hint = m_run->twistHint();
    m_twistHint->setVisible(hint.has_value());
    m_twistHint->setText(hint.value_or(QString()));
}

void TrackingGame::refreshIntro()
{
    if (m_run->isStarted() || !m_run->isCampaign()) {
        if (m_intro)
            m_intro->deleteLater();
        m_intro = nullptr;
        return;
    }
    if (m_intro)
        return;
    const TrackingLevel &cfg = m_run->config();
    LevelIntroCard::Content content{.level = cfg.level,
        .isBoss = cfg.level % 10 == 0,
        .accent = QColor::fromRgba(trackingIntroAccent),
        .newRules = cfg.newRules(),
        .onStart = [run = QPointer<TrackingRun>(m_run)] {
            if (run)
                run->begin();
        }};
    content.lines.append(
        {GameGlyphs::trackChanges, u"Track %1 of %2 balls · 3 rounds"_s.arg(cfg.maxTargets).arg(cfg.balls)});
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
    const int best = m_contract.controller().levelProgress(CognitiveGameType::objectTracking).starsOn(cfg.level);
    if (best > 0)
        content.best = u"Your best: %1 %2"_s.arg(best).arg(best == 1 ? u"star"_s : u"stars"_s);
    m_intro = new LevelIntroCard(std::move(content));
    m_introHolder->layout()->addWidget(m_intro);
}

void TrackingGame::finishTry()
{
    std::optional<CampaignFinish> campaign;
    if (m_run->isCampaign()) {
        // Saving changes the progress at once, so the stars to beat are read first.
        const int previous
            = m_contract.controller().levelProgress(CognitiveGameType::objectTracking).starsOn(m_run->config().level);
        campaign = CampaignFinish{.stars = m_run->stars(), .outcome = m_run->outcome(previous)};
    }
    m_contract.finish(this, m_run->result(), campaign, [run = QPointer<TrackingRun>(m_run)] {
        if (run)
            run->restart();
    });
}

void TrackingGame::leave()
{
    m_run->stop();
    Navigator *navigator = Navigator::of(this);
    if (Route *route = navigator ? navigator->routeOf(this) : nullptr)
        navigator->removeRoute(route);
}
