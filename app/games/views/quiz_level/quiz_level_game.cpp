/*
 * Shows one quiz level as a page, from intro card through questions to the final outcome. The
 * widgets are built once; after that each changed signal from the QuizLevelRun calls refresh,
 * which decides between intro and play and updates the answer tiles or number pad, the rule stage
 * and the feedback panel. Answers, rule picks and the next button go straight to the run, so the
 * widgets change only through the refresh that follows. When the run finishes, finishTry passes
 * its result, time and stars to the contract. The page's own state is little more than
 * m_shownIndex, the last question drawn.
 */
#include "games/views/quiz_level/quiz_level_game.h"

#include "games/levels/level_random.h"
#include "games/levels/quiz_level.h"
#include "games/levels/schulte_level.h"
#include "games/views/game_kit/close_game.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/level_intro_card.h"
#include "games/views/quiz_level/quiz_level_run.h"
#include "games/views/quiz_level/quiz_number_pad.h"
#include "games/views/quiz_level/quiz_style.h"
#include "games/views/quiz_level/quiz_time_bar.h"
#include "models/level_progress.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Params without a level get the player's current one from the controller, which must therefore be
// set in that case. The constructor relies on this, since it dereferences the contract's campaign
// level without a check.
GameParams withCurrentLevel(CognitiveGameType game, GameParams params)
{
    if (!params.campaignLevel)
        params.campaignLevel = params.controller->levelProgress(game).currentLevel();
    return params;
}

// The best time is added only to an existing stars line, so a level without that line shows no
// time either.
std::optional<QString> introBestLine(const LevelProgress &progress, int level)
{
    std::optional<QString> line = LevelIntroCard::bestStarsLine(progress.starsOn(level));
    if (const std::optional<qint64> best = progress.bestMsOn(level); line && best)
        *line += u" · "_s + SchulteLevel::formatTime(*best);
    return line;
}

} // namespace

// The contract has to be initialised before the run, because levelOf is asked for the level number
// the contract holds. An embedded page gets an empty leave callback.
QuizLevelGame::QuizLevelGame(CognitiveGameType game, GameParams params, const LevelOf &levelOf, QColor accent,
    QColor accentDeep, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(game, withCurrentLevel(game, std::move(params)))
    , m_accent(accent)
    , m_accentDeep(accentDeep)
    , m_run(new QuizLevelRun(levelOf(*m_contract.campaignLevel()), std::move(random), this))
    , m_header(campaignHeader(
          u"quiz"_s, titleText(game), accent,
          m_contract.params().embedded ? std::function<void()>() : [this] { leave(); }))
    , m_frame(this, u"quiz_level_game"_s, m_header.bar)
{
    // The play widgets must exist before the first refresh, which writes to them as soon as the
    // run is playing.
    m_frame.addStack(buildPlay());

    connect(m_run, &QuizLevelRun::changed, this, &QuizLevelGame::refresh);
    connect(m_run, &QuizLevelRun::finished, this, &QuizLevelGame::finishTry);
    refresh();
}

// The run is a child object that outlives this class's members, so it is stopped before they are
// destroyed.
QuizLevelGame::~QuizLevelGame()
{
    m_run->stop();
}

QString QuizLevelGame::titleText(CognitiveGameType game)
{
    return code(game) + u" • "_s + displayName(game).toUpper();
}

// Builds the tiles, the number pad and the rule stage together, whatever the level uses. refresh
// later shows the parts that suit the question, so no widget has to be replaced between questions.
QWidget *QuizLevelGame::buildPlay()
{
    auto *play = new QWidget;
    auto *column = new QVBoxLayout(play);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *counterRow = new QHBoxLayout;
    m_counter = keyedGameLabel(u"quiz_counter"_s, Fonts::text(13, 700), gameMutedColor(), true);
    counterRow->addWidget(m_counter, 1);
    auto *check = gameLabel(QString(QChar(MaterialIcons::check)), Fonts::icons(16), quizVerdictColor(true));
    counterRow->addWidget(check);
    m_correctLabel = keyedGameLabel(u"quiz_correct"_s, Fonts::text(13, 700), quizVerdictColor(true), true);
    m_correctLabel->setWordWrap(false);
    counterRow->addWidget(m_correctLabel);
    column->addLayout(counterRow);

    m_timeBar = new QuizTimeBar(m_accent);
    column->addWidget(m_timeBar);

    auto *promptCard = new QWidget;
    auto *promptColumn = new QVBoxLayout(promptCard);
    promptColumn->setContentsMargins(16, 20, 16, 20);
    m_instruction = keyedGameLabel(u"quiz_instruction"_s, Fonts::text(13, 600), gameMutedColor(), true);
    m_instruction->setAlignment(Qt::AlignCenter);
    promptColumn->addWidget(m_instruction);
    m_prompt = keyedGameLabel(u"quiz_prompt"_s, Fonts::text(30, 800), gameTextColor(), true);
    m_prompt->setAlignment(Qt::AlignCenter);
    promptColumn->addWidget(m_prompt);
    column->addWidget(promptCard);

    m_optionsBox = new QWidget;
    auto *grid = new QGridLayout(m_optionsBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Four tiles fill a grid of two columns row by row: tile 2 lands in row 1, column 0. A
    // question can therefore show at most four options.
    for (int i = 0; i < 4; ++i) {
        QPushButton *tile = quizButton(QString(), QString());
        // The click sends whatever text the tile shows at that moment, so one connection serves
        // all questions. The tile text must stay exactly the option string, or it would no longer
        // match the answer.
        connect(tile, &QPushButton::clicked, this, [this, tile] { m_run->answer(tile->text()); });
        grid->addWidget(tile, i / 2, i % 2);
        m_options.append(tile);
    }
    column->addWidget(m_optionsBox);

    m_pad = new QuizNumberPad(m_accentDeep, [this](const QString &typed) { m_run->answer(typed); });
    column->addWidget(m_pad);

    // Holds only its heading at first; refreshRules adds the choice buttons below it when a
    // question needs them.
    m_ruleStage = new QWidget;
    m_ruleStage->setObjectName(u"quiz_rule_stage"_s);
    auto *ruleColumn = new QVBoxLayout(m_ruleStage);
    ruleColumn->setContentsMargins(0, 0, 0, 0);
    ruleColumn->addWidget(
        gameLabel(u"Right! Which rule made this row?"_s, Fonts::text(14, 700), quizVerdictColor(true)));
    column->addWidget(m_ruleStage);

    column->addWidget(buildFeedback());
    column->addStretch();
    return play;
}

QWidget *QuizLevelGame::buildFeedback()
{
    m_feedback = new QWidget;
    // The style sheet in refreshFeedback selects the panel by this name, so the border is drawn on
    // the panel and not on the labels inside it.
    m_feedback->setObjectName(u"quiz_feedback"_s);
    auto *column = new QVBoxLayout(m_feedback);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    m_headline = keyedGameLabel(u"quiz_headline"_s, Fonts::text(17, 800), gameTextColor(), true);
    column->addWidget(m_headline);
    m_whyWrong = keyedGameLabel(u"quiz_why_wrong"_s, Fonts::text(13), gameTextColor(), true);
    column->addWidget(m_whyWrong);
    m_strategy = new GameChip(QString(), m_accent);
    m_strategy->setObjectName(u"quiz_strategy"_s);
    column->addWidget(m_strategy, 0, Qt::AlignLeft);
    m_explanation = keyedGameLabel(u"quiz_explanation"_s, Fonts::text(13), gameMutedColor(), true);
    column->addWidget(m_explanation);
    m_next = quizButton(QString(), u"quiz_next"_s);
    styleQuizButton(m_next, m_accentDeep, true);
    connect(m_next, &QPushButton::clicked, m_run, &QuizLevelRun::next);
    column->addWidget(m_next);
    return m_feedback;
}

// Redraws the page from the run's state. The subtitle and the choice between intro and play are
// always updated; the rest is touched only while playing, as it reads the current question.
void QuizLevelGame::refresh()
{
    QString subtitle = campaignLevelLine(m_run->level().level(), m_run->level().isBoss());
    if (m_run->isPlaying())
        subtitle += u" • %1 of %2"_s.arg(m_run->index() + 1).arg(m_run->questionCount());
    m_header.subtitle->setText(subtitle);

    // The intro shows only before a try: a finished run is neither playing nor waiting, so the
    // card does not return behind the outcome. Resetting m_shownIndex to -1 makes question 0 count
    // as new even if question 0 was the last one shown.
    m_frame.setIntro(!m_run->isPlaying() && !m_run->isFinished(), [this] {
        // A new try starts on a clear number pad.
        m_shownIndex = -1;
        return introContent();
    });
    m_frame.showPlay(m_run->isPlaying());
    if (!m_run->isPlaying())
        return;
    const QuizQuestion &question = m_run->question();
    m_counter->setText(u"Question %1 of %2"_s.arg(m_run->index() + 1).arg(m_run->questionCount()));
    m_correctLabel->setText(QString::number(m_run->correct()));
    // The bar shows the share of time left: 5000 ms used of 20000 gives 0.75. The clamp holds it
    // at 0 when the time runs over, and a settled question shows it empty.
    m_timeBar->setFraction(
        m_run->isSettled() ? 0.0 : std::clamp(1.0 - double(m_run->elapsedMs()) / m_run->limitMs(), 0.0, 1.0));
    m_instruction->setVisible(question.instruction.has_value());
    m_instruction->setText(question.instruction.value_or(QString()));
    m_prompt->setText(m_run->shownPrompt());

    const bool typeIn = m_run->attempt().typeIn;
    m_optionsBox->setVisible(!typeIn);
    m_pad->setVisible(typeIn);
    if (typeIn) {
        // Clears the pad for a new question, or while it is open and already empty. Digits being
        // typed survive a refresh within the same question.
        if (m_shownIndex != m_run->index()
            || (!m_run->isSettled() && !m_run->isAwaitingRule() && m_pad->typed().isEmpty()))
            m_pad->clear();
        const bool locked = m_run->isSettled() || m_run->isAwaitingRule();
        // A locked pad also gets a verdict. When time runs out there is no chosen answer, and an
        // empty optional never equals the answer, so the verdict is wrong.
        m_pad->setLocked(locked, locked ? std::optional(m_run->chosen() == question.answer) : std::nullopt);
    } else {
        refreshOptions();
    }
    // Must follow the pad check above, which compares against the question drawn last time.
    m_shownIndex = m_run->index();
    refreshRules();
    refreshFeedback();
}

// Describes the attempt that the start button will begin, so its question count, seconds and
// twists are read from the run rather than from the level alone.
LevelIntroCard::Content QuizLevelGame::introContent() const
{
    const QuizLevel &level = m_run->level();
    const QuizAttempt &attempt = m_run->attempt();
    const int n = m_run->questionCount();
    LevelIntroCard::Content content{.level = level.level(),
        .isBoss = level.isBoss(),
        .accent = m_accentDeep,
        .newRules = level.newRules(),
        .onStart = ifRunAlive(m_run, &QuizLevelRun::begin)};
    content.lines.append({GameGlyphs::lightbulb, level.topic()});
    for (const QString &tip : level.tips())
        content.lines.append({GameGlyphs::lightbulb, u"Tip: "_s + tip});
    content.lines.append({MaterialIcons::timer, u"%1 questions · %2 s each"_s.arg(n).arg(attempt.secondsPerQuestion)});
    // The marks come from the run's own functions, so the card follows any change to them.
    content.lines.append({GameGlyphs::stars,
        u"Clear: %1 right · 2 stars: %2 · 3 stars: all %3"_s.arg(QuizLevelRun::clearMark(n))
            .arg(QuizLevelRun::twoStarMark(n))
            .arg(n)});
    for (const QString &twist : attempt.twistLabels)
        content.lines.append({GameGlyphs::extension, u"Twist: "_s + twist});
    content.best = introBestLine(m_contract.progress(), level.level());
    return content;
}

// Reuses the four tiles for the current question. Once locked, the answer gets the right colour
// and a different choice the wrong one; after a timeout only the answer is marked.
void QuizLevelGame::refreshOptions()
{
    const QuizQuestion &question = m_run->question();
    const bool locked = m_run->isSettled() || m_run->isAwaitingRule();
    for (int i = 0; i < m_options.size(); ++i) {
        QPushButton *tile = m_options.at(i);
        const bool used = i < question.options.size();
        // An odd last option keeps its half; the empty half stays as space.
        tile->setVisible(used);
        if (!used)
            continue;
        const QString &option = question.options.at(i);
        tile->setText(option);
        tile->setObjectName(u"quiz_option_"_s + option);
        tile->setEnabled(!locked);
        QColor tint = gameMutedColor();
        // The answer is tested first, so a correct choice is not also treated as a wrong pick.
        if (locked && option == question.answer)
            tint = quizVerdictColor(true);
        else if (locked && m_run->chosen() == option)
            tint = quizVerdictColor(false);
        styleQuizButton(tile, tint);
    }
}

// The rule stage appears only for a question with a rule check whose answer was chosen correctly,
// and it stays visible once settled. The early return also guards the uses of check below, which
// may be empty.
void QuizLevelGame::refreshRules()
{
    const std::optional<RuleCheck> &check = m_run->question().ruleCheck;
    const bool shown
        = check && m_run->chosen() == m_run->question().answer && (m_run->isAwaitingRule() || m_run->isSettled());
    m_ruleStage->setVisible(shown);
    if (!shown)
        return;
    // Buttons are added only when a question has more choices than any before it, and are then
    // kept. After questions with 3 and then 4 choices there are 4 buttons, and a later one with 3
    // hides the last. The name takes the size before the append, so numbering starts at 0.
    while (m_rules.size() < check->choices.size()) {
        QPushButton *tile = quizButton(QString(), u"quiz_rule_%1"_s.arg(m_rules.size()));
        connect(tile, &QPushButton::clicked, this, [this, tile] { m_run->pickRule(tile->text()); });
        m_ruleStage->layout()->addWidget(tile);
        m_rules.append(tile);
    }
    for (int i = 0; i < m_rules.size(); ++i) {
        QPushButton *tile = m_rules.at(i);
        tile->setVisible(i < check->choices.size());
        if (i >= check->choices.size())
            continue;
        const QString &rule = check->choices.at(i);
        tile->setText(rule);
        tile->setEnabled(!m_run->isSettled());
        QColor tint = gameMutedColor();
        // Colours wait until the question is settled, so the right rule is not shown while the
        // player is still choosing.
        if (m_run->isSettled() && rule == check->rule)
            tint = quizVerdictColor(true);
        else if (m_run->isSettled() && m_run->pickedRule() == rule)
            tint = quizVerdictColor(false);
        styleQuizButton(tile, tint);
    }
}

// Fills the panel shown after a question is settled. The headline separates five cases: right,
// wrong answer, no answer in time, right answer with the wrong rule, and right answer with no rule
// picked in time.
void QuizLevelGame::refreshFeedback()
{
    m_feedback->setVisible(m_run->isSettled());
    if (!m_run->isSettled())
        return;
    const QuizQuestion &question = m_run->question();
    const bool right = m_run->isRight();
    QString headline = u"Right!"_s;
    if (!right && m_run->chosen() != question.answer)
        headline = m_run->chosen() ? u"Answer: "_s + question.answer : u"Time's up · answer: "_s + question.answer;
    else if (!right)
        headline
            = m_run->pickedRule() ? u"Right number, wrong rule"_s : u"Time's up · rule: "_s + question.ruleCheck->rule;
    m_headline->setText(headline);
    const QColor verdict = quizVerdictColor(right);
    m_feedback->setStyleSheet(
        u"#quiz_feedback { border: 2px solid %1; border-radius: 16px; }"_s.arg(verdict.name(QColor::HexArgb)));
    m_feedback->setAttribute(Qt::WA_StyledBackground);
    const std::optional<QString> &chosen = m_run->chosen();
    // The reason is looked up by the exact text of the choice. A typed number that the question
    // did not foresee has no entry, and the label is then hidden.
    const std::optional<QString> why = chosen && question.whyWrong.contains(*chosen)
        ? std::optional(question.whyWrong.value(*chosen))
        : std::nullopt;
    m_whyWrong->setVisible(!right && why.has_value());
    m_whyWrong->setText(why.value_or(QString()));
    const QString strategy = question.strategy.value_or(QString());
    m_strategy->setVisible(!strategy.isEmpty());
    // The accent is chosen on each refresh, so the chip follows a change between dark and light
    // mode the next time it is drawn.
    m_strategy->set(u"Strategy · "_s + strategy, AppColors::isDark() ? m_accent : m_accentDeep);
    m_explanation->setText(question.explanation);
    // The index counts from 0, so with 10 questions the button reads "See results" at index 9.
    const bool last = m_run->index() + 1 >= m_run->questionCount();
    m_next->setText(last ? u"See results"_s : u"Next"_s);
}

// The outcome is worked out against the best time in the progress passed to the callback. A retry
// goes through prepare rather than begin.
void QuizLevelGame::finishTry()
{
    m_contract.finishLevel(
        this, m_run->result(m_contract.type(), m_contract.difficultyLevel()),
        [this](const LevelProgress &before) {
            return CampaignFinish{.stars = m_run->stars(),
                .timeMs = m_run->answerMs(),
                .outcome = m_run->outcome(before.bestMsOn(m_run->level().level()))};
        },
        ifRunAlive(m_run, &QuizLevelRun::prepare));
}

// The run is stopped before the page closes.
void QuizLevelGame::leave()
{
    m_run->stop();
    closeGame(this);
}
