/*
 * Builds the n-back page and keeps it in step with its run, which holds all game state. Presses go
 * to the run, its `changed` signal brings refresh(), and refresh() derives every label, button and
 * grid state from the run again. When the run finishes, the result goes to the game contract
 * together with a callback that starts the next run.
 */
#include "games/views/n_back/n_back_game.h"

#include "clock.h"
#include "games/views/adaptive_games/adaptive_top_bar.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/n_back/n_back_grid.h"
#include "games/views/n_back/n_back_run.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb nBackAccent = 0xFF8B5CF6;

} // namespace

NBackGame::NBackGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::nBack, std::move(params))
    , m_run(new NBackRun(m_contract.difficultyLevel(), m_contract.count(defaultTrials), std::move(random), this))
    , m_status(gameLabel({}, Fonts::text(13, 500), AppColors::overlay(0.6)))
    , m_grid(new NBackGrid(this))
    , m_start(new QPushButton(u"START"_s, this))
    , m_match(new QPushButton(this))
    , m_tally(gameLabel({}, Fonts::text(13, 600), AppColors::overlay(0.7), this))
{
    setObjectName(u"n_back_game"_s);
    // The distance is read once for the labels, which is enough because a run keeps its level and
    // distance through replays.
    const int n = m_run->n();
    QLabel *distance = gameLabel(u"%1-BACK"_s.arg(n), Fonts::text(22, 900, 1.5), QColor::fromRgba(nBackAccent), this);
    distance->setObjectName(u"n_back_distance"_s);
    QLabel *instruction = gameLabel(u"Tap MATCH when the square is in the same place as "_s
            + (n == 1 ? u"the step before"_s : u"%1 steps back"_s.arg(n)) + u"."_s,
        Fonts::text(14, 500), AppColors::overlay(0.75), this);
    instruction->setObjectName(u"n_back_instruction"_s);
    instruction->setWordWrap(true);

    m_start->setObjectName(u"n_back_start"_s);
    m_start->setMinimumHeight(56);
    m_start->setFont(Fonts::text(17, 800, 1));
    m_match->setObjectName(u"n_back_match"_s);
    m_match->setMinimumHeight(56);
    m_match->setFont(Fonts::text(17, 800, 1));
    m_tally->setObjectName(u"n_back_tally"_s);
    m_tally->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(adaptiveTopBar(
        this, u"n_back"_s, m_contract.params().embedded, u"F13 • N-BACK"_s, QColor::fromRgba(nBackAccent), m_status));
    layout->addWidget(distance, 0, Qt::AlignHCenter);
    layout->addWidget(instruction);
    // The grid takes the height the rest leaves and centres itself in it.
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_start);
    layout->addWidget(m_match);
    layout->addWidget(m_tally);

    // START is wired straight to the run; the buttons swap only when `changed` comes back through
    // refresh().
    connect(m_start, &QPushButton::clicked, m_run, &NBackRun::start);
    // MATCH answers on press, timed before anything else runs.
    connect(m_match, &QPushButton::pressed, this, [this] {
        const qint64 at = Clock::monotonicMs();
        m_run->match(at);
    });
    connect(m_run, &NBackRun::changed, this, &NBackGame::refresh);
    // The replay callback captures the run pointer by value and not the page. It restarts the same
    // run, so a replay has the same level with a new sequence.
    connect(m_run, &NBackRun::finished, this, [this](const CognitiveGameResult &result) {
        m_contract.finish(this, result, std::nullopt, [run = m_run] { run->start(); });
    });
    // No signal has come yet, so this call sets up the waiting state: level text, START visible
    // and MATCH hidden.
    refresh();
}

NBackGame::~NBackGame() = default;

void NBackGame::refresh()
{
    const NBackRun &run = *m_run;
    const bool underWay = run.isUnderWay();
    // The total includes the n lead-in steps: 20 trials at 2-back read "Step 1 of 22".
    m_status->setText(underWay ? u"Step %1 of %2"_s.arg(run.stepIndex() + 1).arg(run.sequence().size())
                               : u"Level %1"_s.arg(run.level()));
    // The sequence is empty before the first start, so it may be indexed only while the run is
    // under way. -1 lights no cell.
    const int lit = underWay && run.isLit() ? run.sequence().at(run.stepIndex()) : -1;
    m_grid->showState(lit, run.flash());
    // The run stays under way after its last step, so START shows only before the first run and
    // does not reappear behind the result.
    m_start->setVisible(!underWay);
    m_match->setVisible(underWay);
    // The first n steps have nothing to be compared with. At 2-back MATCH is disabled on steps 0
    // and 1 and opens on step 2, the same limit NBackRun::match() enforces.
    const bool memorising = run.stepIndex() < run.n();
    m_match->setEnabled(!memorising);
    m_match->setText(memorising ? u"Remember this one…"_s : u"MATCH"_s);
    m_tally->setVisible(underWay);
    m_tally->setText(u"Hits %1 · Missed %2 · Wrong taps %3"_s.arg(run.hits()).arg(run.misses()).arg(run.falseAlarms()));
}
