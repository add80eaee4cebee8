/*
 * Shows one memory-grid run as a page and redraws it whenever the run reports a change. The run
 * holds the game state and emits changed(), upon which refresh() reads everything afresh, so the
 * labels only mirror it. A campaign page opens with an intro card whose start action starts the
 * run, while an adaptive page starts in the constructor. When the run emits finished(),
 * finishTry() passes its result and outcome to the contract, together with reset() for another
 * try. The run is closed before the page goes, so that no timer fires late.
 */
#include "games/views/memory_grid/memory_grid_game.h"

#include "games/levels/grid_mode.h"
#include "games/levels/grid_twist.h"
#include "games/levels/memory_grid_level.h"
#include "games/levels/schulte_level.h"
#include "games/views/game_kit/close_game.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/level_intro_card.h"
#include "games/views/memory_grid/memory_grid_board.h"
#include "games/views/memory_grid/memory_grid_run.h"
#include "models/level_progress.h"
#include "models/miss_stars.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/round_dots.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The progress bar's style sheet in buildPlay() repeats this colour as #00D2FF, so change both
// together.
constexpr QRgb memoryGridAccent = 0xFF00D2FF;
constexpr QRgb memoryGridIntroAccent = 0xFF0E7490;

// A mode without a case gives an empty line on the intro card.
QString modeLine(GridMode mode)
{
    switch (mode) {
    case GridMode::flash:
        return u"All at once: tap them in any order"_s;
    case GridMode::sequence:
        return u"One at a time: tap them in the same order"_s;
    case GridMode::reverse:
        return u"One at a time: tap them backwards, last first"_s;
    }
    return QString();
}

} // namespace

// The initialisers depend on the member order in the header: params is moved into m_contract
// first, so the run and the header read it back from there, and the header then asks the run
// whether it needs three dots or none. An embedded page gets an empty leave action.
MemoryGridGame::MemoryGridGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::memoryGrid, std::move(params))
    , m_run(new MemoryGridRun(
          m_contract.campaignLevel() ? std::optional(GridLevel::of(*m_contract.campaignLevel())) : std::nullopt,
          m_contract.difficultyLevel(), std::move(random), this))
    , m_header(campaignHeader(
          u"grid"_s, u"M01 • MEMORY GRID"_s, QColor::fromRgba(memoryGridAccent),
          m_contract.params().embedded ? std::function<void()>() : [this] { leave(); }, m_run->isCampaign() ? 3 : 0))
    , m_frame(this, u"memory_grid_game"_s, m_header.bar)
{
    // The play page must exist before the run can start, because refresh() writes to its labels
    // without null checks once the run is started.
    m_frame.addStack(buildPlay());
    connect(m_run, &MemoryGridRun::changed, this, &MemoryGridGame::refresh);
    connect(m_run, &MemoryGridRun::finished, this, &MemoryGridGame::finishTry);
    // The signals are already connected here, so the first round's changed() reaches the page.
    if (!m_run->isCampaign())
        m_run->start();
    // A campaign run has emitted nothing yet; this call is what brings up its intro card.
    refresh();
}

MemoryGridGame::~MemoryGridGame()
{
    // The run is a child object that is deleted only after this class's members are gone, so its
    // timers are stopped here. Closing again after leave() does no harm.
    m_run->close();
}

QWidget *MemoryGridGame::buildPlay()
{
    auto *play = new QWidget;
    auto *column = new QVBoxLayout(play);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_banner = keyedGameLabel(u"grid_banner"_s, Fonts::text(16, 700), gameTextColor());
    m_banner->setAlignment(Qt::AlignCenter);
    column->addWidget(m_banner);
    m_progress = new QProgressBar;
    m_progress->setObjectName(u"grid_preview_progress"_s);
    // Matches the factor in refresh(): a preview progress of 0.5 becomes 500.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setStyleSheet(u"QProgressBar { border: none; background: transparent; }"
                              "QProgressBar::chunk { background: #00D2FF; }"_s);
    column->addWidget(m_progress);
    m_board = new MemoryGridBoard(*m_run);
    column->addWidget(m_board, 1);
    auto *stats = new QHBoxLayout;
    // Returns only the value label, which refresh() rewrites; the caption never changes.
    const auto addStat = [stats](const QString &key, const QString &caption) {
        auto *box = new QVBoxLayout;
        QLabel *value = keyedGameLabel(key, Fonts::text(18, 800), gameTextColor());
        value->setAlignment(Qt::AlignCenter);
        box->addWidget(value);
        QLabel *name = gameLabel(caption, Fonts::text(11, 600), gameMutedColor());
        name->setAlignment(Qt::AlignCenter);
        box->addWidget(name);
        stats->addLayout(box, 1);
        return value;
    };
    m_sizeStat = addStat(u"grid_stat_size"_s, u"Grid Size"_s);
    m_targetsStat = addStat(u"grid_stat_targets"_s, u"Targets"_s);
    m_mistakesStat = addStat(u"grid_stat_mistakes"_s, u"Mistakes"_s);
    column->addLayout(stats);
    return play;
}

void MemoryGridGame::refresh()
{
    if (m_run->isCampaign()) {
        const int level = m_run->gridLevel()->level;
        m_header.subtitle->setText(campaignLevelLine(level, level % 10 == 0));
        m_header.dots->setVisible(m_run->isStarted());
        // Counts finished rounds: in round 2 this is 1 while the round is played and 2 during its
        // feedback, so the dots move on before the next round begins.
        m_header.dots->setCurrent(m_run->round() - 1 + (m_run->phase() == GridPhase::feedback ? 1 : 0));
    } else {
        m_header.subtitle->setText(u"Lvl %1 • Round %2 of 4"_s.arg(m_run->level()).arg(m_run->round()));
    }
    m_frame.setIntro(!m_run->isStarted() && m_run->isCampaign(), [this] { return introContent(); });
    m_frame.showPlay(m_run->isStarted());
    // Before the start there is no round to describe, so the play widgets keep their former
    // contents.
    if (!m_run->isStarted())
        return;
    m_banner->setText(m_run->bannerText());
    setGameLabelColor(m_banner, m_run->bannerColor() ? QColor::fromRgba(*m_run->bannerColor()) : gameTextColor());
    m_progress->setVisible(m_run->phase() == GridPhase::preview);
    m_progress->setValue(int(m_run->previewProgress() * 1000));
    m_sizeStat->setText(u"%1x%1"_s.arg(m_run->size()));
    m_targetsStat->setText(QString::number(m_run->targets()));
    m_mistakesStat->setText(QString::number(m_run->mistakes()));
}

// Needs a campaign run, since the level is dereferenced unchecked; refresh() asks for the intro
// only in that case.
LevelIntroCard::Content MemoryGridGame::introContent() const
{
    const GridLevel &level = *m_run->gridLevel();
    // The run scores with the same two numbers in gridMissStars; if they differ, the card promises
    // goals that the result does not follow.
    const MissStars stars(10, 25);
    LevelIntroCard::Content content{.level = level.level,
        .isBoss = level.level % 10 == 0,
        .accent = QColor::fromRgba(memoryGridIntroAccent),
        .newRules = level.newRules(),
        .onStart = ifRunAlive(m_run, &MemoryGridRun::start)};
    content.lines.append(
        {GameGlyphs::grid4x4, u"%1×%1 grid · %2 tiles · 3 rounds"_s.arg(level.size).arg(level.targets)});
    content.lines.append({GameGlyphs::visibility, modeLine(level.mode)});
    content.lines.append({MaterialIcons::timer,
        level.mode == GridMode::flash
            ? u"The pattern shows for "_s + SchulteLevel::formatTime(level.previewMs(level.twists))
            : u"Each tile lights for "_s + SchulteLevel::formatTime(MemoryGridRun::sequenceTileMs(level.level))});
    // Each of the three rounds asks for the same number of tiles, so 5 targets give goals for 15,
    // the total the run has counted at its end.
    content.lines.append({GameGlyphs::stars, stars.goals(3 * level.targets)});
    content.lines.append(
        {MaterialIcons::close, u"A wrong tap or a tile not found is a miss. 3 wrong taps end a round"_s});
    for (GridTwist twist : level.twists)
        content.lines.append({MaterialIcons::bolt, u"Twist every round: "_s + label(twist)});
    if (level.surpriseCount > 0)
        content.lines.append({GameGlyphs::extension, u"Surprise twists"_s});
    content.best = LevelIntroCard::bestStarsLine(m_contract.progress().starsOn(level.level));
    return content;
}

// An adaptive run has no campaign level and passes 0. The stars from before this try go into
// outcome(), which needs them to tell a new best.
void MemoryGridGame::finishTry()
{
    const int level = m_contract.campaignLevel().value_or(0);
    m_contract.finishLevel(
        this, m_run->result(level),
        [this, level](const LevelProgress &before) {
            return CampaignFinish{.stars = m_run->stars(), .outcome = m_run->outcome(level, before.starsOn(level))};
        },
        ifRunAlive(m_run, &MemoryGridRun::reset));
}

void MemoryGridGame::leave()
{
    m_run->close();
    closeGame(this);
}
