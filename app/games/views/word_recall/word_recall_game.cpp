/*
 * Shows one word-recall level and passes the player's clicks to a WordRecallRun, which holds the
 * state of the try. The widgets are built once; from then on the run's changed signal leads to
 * refresh(), which reads the run again and rewrites the view, so the click handlers call the run
 * and leave the widgets alone. Study labels and chips are pooled: more are added when a round
 * needs them, and spare ones are hidden. The finished signal leads to finishTry(), which hands the
 * result to the game contract with a callback that prepares another try.
 */
#include "games/views/word_recall/word_recall_game.h"

#include "games/levels/recall_mode.h"
#include "games/levels/recall_twist.h"
#include "games/levels/schulte_level.h"
#include "games/levels/word_recall_level.h"
#include "games/views/game_kit/close_game.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/level_intro_card.h"
#include "games/views/word_recall/recall_chip.h"
#include "games/views/word_recall/recall_pictures.h"
#include "games/views/word_recall/word_recall_run.h"
#include "models/level_progress.h"
#include "models/miss_stars.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/round_dots.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb wordRecallAccent = 0xFF14B8A6;
constexpr QRgb wordRecallDeep = 0xFF0F766E;

QPushButton *wordRecallButton(const QString &key)
{
    auto *button = new QPushButton;
    button->setObjectName(key);
    button->setFont(Fonts::text(16, 700));
    button->setMinimumHeight(50);
    button->setStyleSheet(u"QPushButton { color: white; background: %1; border-radius: 14px; }"
                          "QPushButton:disabled { background: %2; }"_s.arg(
                              QColor::fromRgba(wordRecallDeep).name(), AppColors::overlay(0.12).name(QColor::HexArgb)));
    return button;
}

} // namespace

// The initialiser order matters: m_run takes its level from m_contract, and m_frame takes the bar
// out of m_header. If the caller gave no campaign level, the lambda fills in the player's current
// one before the contract is built, and for that params.controller must not be null.
WordRecallGame::WordRecallGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::wordRecall,
          [](GameParams given) {
              if (!given.campaignLevel)
                  given.campaignLevel = given.controller->levelProgress(CognitiveGameType::wordRecall).currentLevel();
              return given;
          }(std::move(params)))
    , m_run(new WordRecallRun(RecallLevel::of(*m_contract.campaignLevel()), std::move(random), this))
    , m_header(campaignHeader(
          u"recall"_s, u"M03 • MEMORY TEST"_s, QColor::fromRgba(wordRecallAccent), [this] { leave(); },
          WordRecallRun::rounds))
    , m_frame(this, u"word_recall_game"_s, m_header.bar)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // buildPlay() creates the widgets that refresh() writes to, so it has to run before the first
    // refresh below.
    scroll->setWidget(buildPlay());
    m_frame.addStack(scroll);
    connect(m_run, &WordRecallRun::changed, this, &WordRecallGame::refresh);
    connect(m_run, &WordRecallRun::finished, this, &WordRecallGame::finishTry);
    // The run emitted changed from its own constructor, before the connections above existed, so
    // the first drawing has to be asked for here.
    refresh();
}

WordRecallGame::~WordRecallGame()
{
    // The run is a child object and is deleted by the base class destructor, after this class's
    // own members are gone. Stopping it here keeps its timers quiet until then.
    m_run->stop();
}

QWidget *WordRecallGame::buildPlay()
{
    auto *play = new QWidget;
    auto *column = new QVBoxLayout(play);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_prompt = keyedGameLabel(u"recall_prompt"_s, Fonts::text(16, 700), gameTextColor());
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    column->addWidget(m_prompt);
    m_progress = new QProgressBar;
    m_progress->setObjectName(u"recall_study_progress"_s);
    // The run reports study time as a fraction from 0 to 1, and the bar shows it in thousandths:
    // 0.75 becomes 750.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    // The chunk colour repeats wordRecallAccent as text, so change the two together.
    m_progress->setStyleSheet(u"QProgressBar { border: none; background: transparent; }"
                              "QProgressBar::chunk { background: #14B8A6; }"_s);
    column->addWidget(m_progress);

    m_studyCard = new QWidget;
    m_studyItems = new WrapLayout(18, 12, m_studyCard);
    column->addWidget(m_studyCard);

    m_sumCard = new QWidget;
    auto *sumColumn = new QVBoxLayout(m_sumCard);
    m_sumText = keyedGameLabel(u"recall_sum_text"_s, Fonts::text(32, 800), gameTextColor());
    m_sumText->setAlignment(Qt::AlignCenter);
    sumColumn->addWidget(m_sumText);
    auto *sumRow = new QHBoxLayout;
    // refresh() reads one sum option for each of these buttons, so a sum must offer at least three
    // options.
    for (int i = 0; i < 3; ++i) {
        QPushButton *option = wordRecallButton(QString());
        // The number is read from the button at the click, because refresh() puts new options on
        // the same buttons for each sum.
        connect(option, &QPushButton::clicked, this, [this, option] { m_run->answerSum(option->text().toInt()); });
        sumRow->addWidget(option, 1);
        m_sumButtons.append(option);
    }
    sumColumn->addLayout(sumRow);
    column->addWidget(m_sumCard);

    m_pickView = new QWidget;
    m_choices = new WrapLayout(10, 10, m_pickView);
    column->addWidget(m_pickView);
    // One button does both steps of the pick view: it marks the picks, then moves on from the
    // feedback. The phase at the time of the click decides which, and refreshPick() keeps the text
    // and object name in step.
    m_action = wordRecallButton(u"recall_check"_s);
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_run->phase() == RecallPhase::feedback)
            m_run->next();
        else
            m_run->check();
    });
    column->addWidget(m_action);
    column->addStretch();
    return play;
}

void WordRecallGame::refresh()
{
    const int level = m_run->level().level;
    m_header.subtitle->setText(campaignLevelLine(level, level % 10 == 0));
    m_header.dots->setVisible(m_run->isStarted());
    // Rounds count from 1 and the dots from 0. Round 2 gives 1 while it is played and 2 once it is
    // marked, so the dots move on at the marking and not at the next round's start.
    m_header.dots->setCurrent(m_run->round() - 1 + (m_run->phase() == RecallPhase::feedback ? 1 : 0));
    m_frame.setIntro(!m_run->isStarted(), [this] { return introContent(); });
    m_frame.showPlay(m_run->isStarted());
    // After prepare() the run still holds the previous try's round, or an empty one at first, so
    // nothing below may be drawn before begin() has made a new round.
    if (!m_run->isStarted())
        return;
    const RecallPhase phase = m_run->phase();
    m_prompt->setText(m_run->bannerText());
    // In one-at-a-time study the run does not update studyProgress(), so the bar would stand still
    // at full; it is hidden instead.
    m_progress->setVisible(phase == RecallPhase::study && !m_run->hasTwist(RecallTwist::oneByOne));
    m_progress->setValue(int(m_run->studyProgress() * 1000));
    m_studyCard->setVisible(phase == RecallPhase::study);
    m_sumCard->setVisible(phase == RecallPhase::sum);
    m_pickView->setVisible(phase == RecallPhase::pick || phase == RecallPhase::feedback);
    m_action->setVisible(phase == RecallPhase::pick || phase == RecallPhase::feedback);
    if (phase == RecallPhase::study)
        refreshStudy();
    if (phase == RecallPhase::sum) {
        m_sumText->setText(m_run->sum().text);
        for (int i = 0; i < m_sumButtons.size(); ++i) {
            const int option = m_run->sum().options.at(std::size_t(i));
            m_sumButtons.at(i)->setText(QString::number(option));
            m_sumButtons.at(i)->setObjectName(u"recall_sum_%1"_s.arg(option));
        }
    }
    if (phase == RecallPhase::pick || phase == RecallPhase::feedback)
        refreshPick();
}

// Labels are matched to items by index. If an earlier round needed seven labels and this one shows
// five, labels 5 and 6 are hidden and kept for later.
void WordRecallGame::refreshStudy()
{
    const QStringList &targets = m_run->data().targets;
    const bool oneByOne = m_run->hasTwist(RecallTwist::oneByOne);
    // One-at-a-time study is drawn as a list of one item. value() gives an empty string for an
    // index outside the list, where at() would assert.
    const QStringList shown = oneByOne ? QStringList{targets.value(m_run->shownIndex())} : targets;
    // A word's base size of 17 becomes 30.6 when it stands alone and 20.4 in the full list.
    const double scale = oneByOne ? 1.8 : 1.2;
    const bool pictures = m_run->level().mode == RecallMode::pictures;
    while (m_itemLabels.size() < shown.size()) {
        auto *item = new QLabel;
        item->setAlignment(Qt::AlignCenter);
        m_studyItems->addWidget(item);
        m_itemLabels.append(item);
    }
    for (int i = 0; i < m_itemLabels.size(); ++i) {
        QLabel *item = m_itemLabels.at(i);
        item->setVisible(i < shown.size());
        if (i >= shown.size())
            continue;
        const QString &name = shown.at(i);
        item->setObjectName(u"recall_item_"_s + name);
        // In picture mode the text is a private icon-font character that a screen reader can't
        // read out, so the name is given separately.
        item->setAccessibleName(name);
        item->setFont(pictures ? Fonts::icons(34 * scale) : Fonts::text(17 * scale, 900, 1.2));
        item->setText(pictures ? QString(QChar(recallPictureGlyph(name))) : name);
        setGameLabelColor(item, pictures ? QColor::fromRgba(wordRecallAccent) : gameTextColor());
    }
}

// Redraws the chips for both picking and feedback. While picking, chosen chips get the accent
// colour. In feedback the colour shows what a pick earned, and missed targets are pointed out.
void WordRecallGame::refreshPick()
{
    const QStringList &options = m_run->data().options;
    const bool feedback = m_run->phase() == RecallPhase::feedback;
    const bool inOrder = m_run->hasTwist(RecallTwist::inOrder);
    const bool pictures = m_run->level().mode == RecallMode::pictures;
    while (m_chips.size() < options.size()) {
        auto *chip = new RecallChip;
        // The chip is asked for its item at the click, since a pooled chip stands for a different
        // item in each round.
        connect(chip, &RecallChip::clicked, this, [this, chip] { m_run->toggle(chip->item()); });
        m_choices->addWidget(chip);
        m_chips.append(chip);
    }
    for (int i = 0; i < m_chips.size(); ++i) {
        RecallChip *chip = m_chips.at(i);
        chip->setVisible(i < options.size());
        if (i >= options.size())
            continue;
        const QString &item = options.at(i);
        // This is -1 for an item that is not picked; otherwise it is the zero-based order of
        // picking, shown on the chip as place + 1.
        const qsizetype place = m_run->picks().indexOf(item);
        QColor border;
        bool fill = false;
        if (!feedback && place >= 0) {
            border = QColor::fromRgba(wordRecallAccent);
            fill = true;
        } else if (feedback && place >= 0) {
            // Comparing a double with 1 is exact here, because pointsFor() returns just 0, 0.5 or
            // 1. These give red, orange and green in turn.
            const double points = m_run->pointsFor(item);
            border = QColor::fromRgba(points == 1 ? 0xFF10B981 : points > 0 ? 0xFFF97316 : 0xFFEF4444);
            fill = true;
        } else if (feedback && m_run->data().targets.contains(item)) {
            // A target the player missed gets the green border without the fill, which sets it
            // apart from a target that was picked correctly.
            border = QColor::fromRgba(0xFF10B981);
        }
        chip->set(item, pictures, border, fill,
            !feedback && inOrder && place >= 0 ? std::optional(int(place) + 1) : std::nullopt);
    }
    if (feedback) {
        m_action->setObjectName(u"recall_next"_s);
        m_action->setText(m_run->round() >= WordRecallRun::rounds ? u"See results"_s : u"Next round"_s);
        m_action->setEnabled(true);
    } else {
        m_action->setObjectName(u"recall_check"_s);
        m_action->setText(u"Check"_s);
        // Check stays disabled until there are as many picks as targets. The run refuses further
        // picks at that number, so the player has to take one back to change the choice.
        m_action->setEnabled(m_run->canCheck());
    }
}

LevelIntroCard::Content WordRecallGame::introContent() const
{
    const RecallLevel &level = m_run->level();
    // These limits repeat recallMissStars in the run. If only one of them changes, the goals
    // promised on the intro card no longer match the stars given.
    const MissStars stars(15, 30);
    LevelIntroCard::Content content{.level = level.level,
        .isBoss = level.level % 10 == 0,
        .accent = QColor::fromRgba(wordRecallDeep),
        .newRules = level.newRules(),
        .onStart = ifRunAlive(m_run, &WordRecallRun::begin)};
    content.lines.append({GameGlyphs::memory,
        u"Remember %1 %2, then pick them from %3"_s.arg(level.items).arg(m_run->noun()).arg(level.choices)});
    content.lines.append({MaterialIcons::timer,
        m_run->hasTwist(RecallTwist::oneByOne)
            ? u"Each one shows for %1 · 3 rounds"_s.arg(SchulteLevel::formatTime(WordRecallRun::perItemMs(level.level)))
            : u"%1 to study · 3 rounds"_s.arg(SchulteLevel::formatTime(level.studyMs()))});
    // The goals cover the whole try, so a level with 5 items is judged on 15. The 3 here and in
    // the texts above has to follow WordRecallRun::rounds.
    content.lines.append({GameGlyphs::stars, stars.goals(3 * level.items)});
    // hasTwist() looks at the twists already rolled for the coming try, so the card announces what
    // will be played. They are listed in the order of allRecallTwists, not in the order rolled.
    for (RecallTwist twist : allRecallTwists) {
        if (m_run->hasTwist(twist))
            content.lines.append({MaterialIcons::bolt, u"Twist: "_s + label(twist)});
    }
    content.best = LevelIntroCard::bestStarsLine(m_contract.progress().starsOn(level.level));
    return content;
}

// The outcome is worked out in a callback because it needs the earlier star count, found in the
// progress passed in, to tell a new best. The last argument leads back to prepare(), which keeps
// the level, rolls new twists and brings back the intro.
void WordRecallGame::finishTry()
{
    m_contract.finishLevel(
        this, m_run->result(),
        [this](const LevelProgress &before) {
            return CampaignFinish{
                .stars = m_run->stars(), .outcome = m_run->outcome(before.starsOn(m_run->level().level))};
        },
        ifRunAlive(m_run, &WordRecallRun::prepare));
}

void WordRecallGame::leave()
{
    // stop() can't be undone: begin() does nothing on a stopped run. Call it only when the page is
    // really closing.
    m_run->stop();
    closeGame(this);
}
