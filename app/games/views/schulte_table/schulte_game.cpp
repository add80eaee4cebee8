/*
 * Builds the page around one SchulteRun and redraws it from that run's state. The run holds the
 * rules and the clock; its changed signal drives refresh(), which picks between the intro card and
 * the play area, and its finished signal drives finishTry(), which hands the result to the game
 * contract. A campaign try waits behind the intro card until the card's start action calls the
 * run's begin(), while an adaptive try starts straight from the constructor. The destructor and
 * leave() both stop the run, so its ticker cannot end a try on a page that is going away.
 */
#include "games/views/schulte_table/schulte_game.h"

#include "games/views/game_kit/close_game.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/level_intro_card.h"
#include "games/views/schulte_table/schulte_grid.h"
#include "games/views/schulte_table/schulte_run.h"
#include "models/level_progress.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <cmath>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb schulteGameCyan = 0xFF22D3EE;
constexpr QRgb schulteGameRed = 0xFFEF4444;
constexpr QRgb schulteIntroAccent = 0xFF0891B2;

QString schulteMistakes(int mistakes)
{
    return u"%1 %2"_s.arg(mistakes).arg(mistakes == 1 ? u"mistake"_s : u"mistakes"_s);
}

// Seconds with the tenths cut, as the result sheet's times (SchulteLevel::formatTime) read, so the
// header and the sheet show one figure for one time.
QString schulteSeconds(qint64 ms)
{
    // The integer division cuts before the value becomes a double: 12,390 ms gives 123 and then
    // "12.3", where formatting 12.39 directly would round up to "12.4".
    return QString::number(double(ms / 100) / 10, 'f', 1);
}

void styleSchulteBar(QProgressBar *bar, QRgb colour)
{
    // The track is a translucent overlay, so it needs HexArgb to keep its alpha; plain name()
    // would write it as opaque.
    bar->setStyleSheet(u"QProgressBar { border: none; background: %1; border-radius: 3px; }"
                       "QProgressBar::chunk { background: %2; border-radius: 3px; }"_s.arg(
                           AppColors::overlay(0.08).name(QColor::HexArgb), QColor::fromRgba(colour).name()));
}

} // namespace

// The initialisers rely on the members' declaration order: params move into m_contract, so the run
// and the header read them back from there, and the frame needs the header's bar. An embedded page
// gets an empty function in place of the one that calls leave().
SchulteGame::SchulteGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::schulteTable, std::move(params))
    , m_run(new SchulteRun(
          m_contract.campaignLevel(), m_contract.difficultyLevel(), m_contract.params().count, std::move(random), this))
    , m_header(campaignHeader(
          u"schulte"_s, u"F09 • SCHULTE TABLE"_s, QColor::fromRgba(schulteGameCyan),
          m_contract.params().embedded ? std::function<void()>() : [this] { leave(); }))
    , m_frame(this, u"schulte_game"_s, m_header.bar, 10)
{
    QVBoxLayout *column = m_frame.column();
    const QColor text = gameTextColor();
    m_headline = keyedGameLabel(u"schulte_headline"_s, Fonts::text(16, 800), text, true);
    column->addWidget(m_headline);
    m_sequence = keyedGameLabel(u"schulte_sequence"_s, Fonts::text(14, 700), text, true);
    m_sequence->setTextFormat(Qt::RichText);
    column->addWidget(m_sequence);
    m_twists
        = keyedGameLabel(u"schulte_twists"_s, Fonts::text(13, 600), accentInk(QColor::fromRgba(schulteGameCyan)), true);
    column->addWidget(m_twists);

    auto *play = new QWidget;
    auto *playColumn = new QVBoxLayout(play);
    playColumn->setContentsMargins(0, 0, 0, 0);
    m_timeBar = new QProgressBar;
    m_timeBar->setObjectName(u"schulte_time_bar"_s);
    // Thousandths of the time limit, so the bar can move in steps finer than one percent.
    m_timeBar->setRange(0, 1000);
    m_timeBar->setTextVisible(false);
    m_timeBar->setFixedHeight(6);
    playColumn->addWidget(m_timeBar);
    m_next
        = keyedGameLabel(u"schulte_next"_s, Fonts::text(15, 800), accentInk(QColor::fromRgba(schulteGameCyan)), true);
    playColumn->addWidget(m_next);
    m_grid = new SchulteGrid(*m_run);
    playColumn->addWidget(m_grid, 1);
    m_frame.addStack(play);

    // Connected before startRound(), which emits changed in both modes, so the page follows the
    // run from its first table.
    connect(m_run, &SchulteRun::changed, this, &SchulteGame::refresh);
    connect(m_run, &SchulteRun::finished, this, &SchulteGame::finishTry);
    m_run->startRound();
    refresh();
}

SchulteGame::~SchulteGame()
{
    m_run->stop();
}

void SchulteGame::refresh()
{
    const QString mistakes = schulteMistakes(m_run->mistakes());
    if (m_run->isCampaign()) {
        const int level = m_run->levelConfig()->level;
        QString subtitle = campaignLevelLine(level, level % 10 == 0);
        // Before the try begins the subtitle is the level line alone; after that it adds the
        // scored time, penalties included, against the limit in whole seconds.
        if (m_run->isStarted())
            subtitle += u" • %1 / %2s • %3"_s.arg(schulteSeconds(m_run->scoredMs()))
                            .arg(QString::number(*m_run->timeLimitMs() / 1000.0, 'f', 0), mistakes);
        m_header.subtitle->setText(subtitle);
    } else {
        m_header.subtitle->setText(u"%1s • %2"_s.arg(schulteSeconds(m_run->elapsedMs()), mistakes));
    }
    // headline() reads the first and last items, so an empty sequence has to stop here.
    if (m_run->sequence().empty())
        return;
    m_headline->setText(m_run->headline());
    const std::optional<QString> preview = m_run->sequencePreview();
    m_sequence->setVisible(preview.has_value());
    m_sequence->setText(preview.value_or(QString()));
    m_twists->setText(m_run->twistsLine());
    m_frame.setIntro(!m_run->isStarted() && m_run->isCampaign(), [this] { return introContent(); });
    m_frame.showPlay(m_run->isStarted());
    if (!m_run->isStarted())
        return;
    m_timeBar->setVisible(m_run->isCampaign());
    // The bar shows the share of time left: 10,000 ms scored of 40,000 gives used = 0.25 and a
    // value of 750. A penalty can push the scored time past the limit before the next tick ends
    // the try, hence the clamp to zero.
    if (const std::optional<int> limit = m_run->timeLimitMs()) {
        const double used = double(m_run->scoredMs()) / *limit;
        m_timeBar->setValue(int(std::clamp(1.0 - used, 0.0, 1.0) * 1000));
        styleSchulteBar(m_timeBar, used > 0.8 ? schulteGameRed : schulteGameCyan);
    }
    // After the last find next() equals the cell count and is no longer a valid index, so the
    // label falls back to a dash.
    const bool done = m_run->next() >= m_run->cellCount() || m_run->isFinished();
    const SchulteItem *next = done ? nullptr : &m_run->sequence().at(std::size_t(m_run->next()));
    m_next->setText(u"NEXT: "_s + (next ? next->label : u"-"_s));
    setGameLabelColor(m_next, accentInk(QColor::fromRgba(next && next->red ? schulteGameRed : schulteGameCyan)));
}

LevelIntroCard::Content SchulteGame::introContent() const
{
    const SchulteLevel &cfg = *m_run->levelConfig();
    // Taken from the run, not the level config, because the limit depends on the twists rolled for
    // this round. Both dereferences need a campaign run whose round has been drawn.
    const int limit = *m_run->timeLimitMs();
    LevelIntroCard::Content content{.level = cfg.level,
        .isBoss = cfg.level % 10 == 0,
        .accent = QColor::fromRgba(schulteIntroAccent),
        .newRules = cfg.newRules(),
        .onStart = ifRunAlive(m_run, &SchulteRun::begin)};
    content.lines.append({MaterialIcons::timer, u"Clear in "_s + SchulteLevel::formatTime(limit)});
    content.lines.append({GameGlyphs::stars,
        u"2 stars under %1 · 3 stars under %2 with no mistakes"_s.arg(
            SchulteLevel::formatTime(qint64(std::floor(0.8 * limit))),
            SchulteLevel::formatTime(qint64(std::floor(0.6 * limit))))});
    // The 2 s is fixed text, while the run charges mistakePenaltyMs; a change to one needs the
    // same change to the other.
    content.lines.append({GameGlyphs::gpsFixed, u"Each wrong tap adds 2 s"_s});
    const LevelProgress progress = m_contract.progress();
    if (const std::optional<qint64> best = progress.bestMsOn(cfg.level)) {
        content.best = u"Your best: %1 · %2"_s.arg(
            SchulteLevel::formatTime(*best), LevelIntroCard::starCount(progress.starsOn(cfg.level)));
    }
    return content;
}

void SchulteGame::finishTry()
{
    // The callback compares against the progress from before this try, so a new best is not
    // measured against itself. It reads stars and time from the run when called, so it has to run
    // before startRound() clears them.
    m_contract.finishLevel(
        this, m_run->result(),
        [this](const LevelProgress &before) {
            return CampaignFinish{.stars = m_run->stars(),
                .timeMs = m_run->scoredMs(),
                .outcome = m_run->outcome(before.bestMsOn(m_run->levelConfig()->level))};
        },
        ifRunAlive(m_run, &SchulteRun::startRound));
}

void SchulteGame::leave()
{
    // Stopping first means that running out of time cannot finish the try while the page closes.
    m_run->stop();
    closeGame(this);
}
