/*
 * Shows a FlankerRun and passes it the player's left or right answers with the time of each press.
 * The constructor builds the page, connects the run's signals and starts the run last, so that
 * nothing sent from the start on is missed. The changed signal redraws the texts and the bar
 * through refresh(), while ticked moves only the bar through refreshBar(). Both read what they
 * show from the run.
 */
#include "games/views/flanker/flanker_game.h"

#include "clock.h"
#include "games/views/adaptive_games/adaptive_time_bar.h"
#include "games/views/adaptive_games/adaptive_top_bar.h"
#include "games/views/flanker/flanker_run.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb flankerGreen = 0xFF34D399;
constexpr QRgb flankerBlue = 0xFF1E60FF;

} // namespace

// The contract takes over params first; the run's level and trial count are then read from it, so
// m_contract must stay declared before m_run.
FlankerGame::FlankerGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::flanker, std::move(params))
    , m_run(new FlankerRun(m_contract.difficultyLevel(), m_contract.count(defaultTrials), std::move(random), this))
    , m_status(gameLabel({}, Fonts::text(13, 500), AppColors::overlay(0.6)))
    , m_bar(new AdaptiveTimeBar(this))
    , m_stimulus(gameLabel({}, Fonts::text(56, 800), AppColors::overlay(0.95), this))
{
    setObjectName(u"flanker_game"_s);
    m_bar->setObjectName(u"flanker_bar"_s);
    m_stimulus->setObjectName(u"flanker_stimulus"_s);
    m_stimulus->setAlignment(Qt::AlignCenter);
    m_stimulus->setMinimumHeight(160);

    auto *card = new QWidget(this);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(
        gameLabel(u"Which way does the MIDDLE arrow point?"_s, Fonts::text(16, 700), AppColors::overlay(0.9), card), 0,
        Qt::AlignHCenter);
    cardLayout->addWidget(
        gameLabel(u"Ignore the arrows around it!"_s, Fonts::text(13, 500), AppColors::overlay(0.6), card), 0,
        Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    // Left is added first, so that each button sits on the side its arrow points to.
    buttons->addWidget(directionButton(true));
    buttons->addWidget(directionButton(false));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(adaptiveTopBar(this, u"flanker"_s, m_contract.params().embedded, u"F10 • ARROW VOREZ"_s,
        QColor::fromRgba(flankerGreen), m_status));
    layout->addWidget(card);
    layout->addWidget(m_bar);
    layout->addStretch(1);
    layout->addWidget(m_stimulus);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(m_run, &FlankerRun::changed, this, &FlankerGame::refresh);
    connect(m_run, &FlankerRun::ticked, this, &FlankerGame::refreshBar);
    // A replay restarts the same run object, so these connections and the widgets stay in use.
    connect(m_run, &FlankerRun::finished, this, [this](const CognitiveGameResult &result) {
        m_contract.finish(this, result, std::nullopt, [run = m_run] { run->start(); });
    });
    m_run->start();
}

FlankerGame::~FlankerGame() = default;

// Answers on pressed instead of clicked, so the time a finger or mouse button stays down doesn't
// count towards the answer. The arrow is an icon font character, which is why the button also gets
// a spoken name.
QWidget *FlankerGame::directionButton(bool left)
{
    auto *button = new QPushButton(this);
    button->setObjectName(left ? u"flanker_left"_s : u"flanker_right"_s);
    button->setAccessibleName(left ? u"Left"_s : u"Right"_s);
    button->setFont(Fonts::icons(36));
    button->setText(QString(QChar(left ? MaterialIcons::arrowBack : GameGlyphs::arrowForward)));
    button->setMinimumHeight(72);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The answer's time is read before anything else the press does.
    connect(button, &QPushButton::pressed, this, [this, left] {
        const qint64 at = Clock::monotonicMs();
        m_run->answer(left, at);
    });
    return button;
}

void FlankerGame::refresh()
{
    const FlankerRun &run = *m_run;
    m_status->setText(u"Lvl %1 • Trial %2 of %3"_s.arg(run.level()).arg(run.trial()).arg(run.trials()));
    refreshBar();
    // While the run waits, the + takes the place of the arrow row.
    m_stimulus->setText(run.isWaiting() ? u"+"_s : run.arrowRow());
}

// A waiting run shows a full bar, whatever remaining() says.
void FlankerGame::refreshBar()
{
    const double fraction = m_run->isWaiting() ? 1.0 : m_run->remaining();
    // The comparison is strict: 0.31 is still blue, while exactly 0.3 is already red.
    m_bar->set(fraction, QColor::fromRgba(fraction > 0.3 ? flankerBlue : Accent::red));
}
