/*
 * Shows the brain-training state in one card, with all figures taken from the controller and its
 * cognitive engine at each refresh. Until enough games have scores, a hint stands in for the
 * index, the skill map and the line on what to train next. The daily challenge row is independent
 * of that and changes its text, colour and button once the day's challenge is done. Two members,
 * m_weakest and m_challengeDone, carry the last refresh over to the colour callbacks and the
 * button handler.
 */
#include "desktop/home/home_brain_card.h"

#include "models/skill_map_scores.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"
#include "widgets/brain/skill_map.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_stat.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/domain_colors.h"
#include "widgets/text_action_button.h"

#include <cmath>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The bordered row around the daily challenge.
class ChallengeRow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::hairline(), 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel line is centred on its path, so the half-pixel inset keeps the border sharp
        // and inside the widget: at a width of 100 it runs from 0.5 to 99.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

// The colour callbacks read m_weakest and m_challengeDone through this. Both are declared before
// the labels in the class and so hold their defaults when the labels are built; moving them below
// the labels would let a callback read an unset value.
HomeBrainCard::HomeBrainCard(std::function<void()> openProgress, std::function<void()> openGames,
    std::function<void()> openChallenge, QWidget *parent)
    : QWidget(parent)
    , m_openGames(std::move(openGames))
    , m_openChallenge(std::move(openChallenge))
    , m_hint(new DeskTextLabel(
          QStringLiteral("Play 3 different games to get your score."), Fonts::text(13.5), &Desk::mutedText))
    , m_index(new DeskStat(QString(), QStringLiteral("training index"), 28))
    , m_skillMap(new SkillMap(false))
    , m_trainNext(new DeskTextLabel(QString(), Fonts::text(13, 600), [this] { return domainColor(m_weakest); }))
    , m_challengeLine(new DeskTextLabel(QString(), Fonts::text(12.5),
          [this] { return m_challengeDone ? AppColors::ink(Accent::green) : Desk::mutedText(); }))
    , m_challengeButton(new DeskButton(QStringLiteral("Play"), std::nullopt, {}, std::nullopt, std::nullopt, 40))
{
    m_hint->setObjectName(QStringLiteral("home_brain_hint"));
    m_hint->setWordWrap(true);
    m_index->setObjectName(QStringLiteral("home_brain_index"));
    m_trainNext->setObjectName(QStringLiteral("home_brain_train_next"));
    m_challengeLine->setObjectName(QStringLiteral("home_challenge_line"));
    m_challengeButton->setObjectName(QStringLiteral("home_challenge_button"));
    m_skillMap->setFixedSize(72, 72);
    m_challengeButton->setOnPressed([this] {
        // One button serves two destinations. The choice is made at press time from the flag of
        // the last refresh, the same flag that set the button's label.
        const auto &open = m_challengeDone ? m_openGames : m_openChallenge;
        if (open)
            open();
    });

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *score = new QVBoxLayout;
    score->setSpacing(6);
    score->addWidget(m_hint);
    score->addWidget(m_index);
    score->addWidget(m_trainNext);
    auto *scoreRow = new QHBoxLayout;
    scoreRow->addLayout(score, 1);
    scoreRow->addWidget(m_skillMap, 0, Qt::AlignTop);
    column->addLayout(scoreRow);

    auto *challenge = new ChallengeRow;
    challenge->setObjectName(QStringLiteral("home_challenge_row"));
    auto *row = new QHBoxLayout(challenge);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(10);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new DeskTextLabel(QStringLiteral("Daily challenge"), Fonts::text(14, 600), &Desk::text));
    lines->addWidget(m_challengeLine);
    row->addLayout(lines, 1);
    row->addWidget(m_challengeButton);
    column->addWidget(challenge);

    auto *seeProgress = new TextActionButton(QStringLiteral("See progress"));
    seeProgress->setObjectName(QStringLiteral("home_see_progress"));
    // The callback is not kept as a member: it moves into the connected lambda and lives as long
    // as the connection.
    connect(seeProgress, &QAbstractButton::clicked, this, [openProgress = std::move(openProgress)] {
        if (openProgress)
            openProgress();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DeskCard(body, QStringLiteral("Brain score"), seeProgress);
    card->setObjectName(QStringLiteral("home_brain_card"));
    layout->addWidget(card);
}

void HomeBrainCard::refresh(const VorezController &controller)
{
    const CognitiveEngine &engine = controller.cognitiveEngine();
    const std::optional<int> index = shownIndex(engine);
    // The hint and the index are opposites, so just one of them is visible after a refresh. The
    // skill map follows the index.
    m_hint->setHidden(index.has_value());
    m_index->setHidden(!index);
    m_skillMap->setHidden(!index);
    if (index)
        m_skillMap->setValues(engine.gameScores(), std::nullopt, AppColors::isDark());
    if (index)
        m_index->setValue(QString::number(*index));
    // Without an index the line stays hidden, even if some domain already has a score.
    const std::optional<QString> next = index ? trainNextLine(engine) : std::nullopt;
    m_trainNext->setHidden(!next);
    if (next) {
        // The label's colour callback reads m_weakest, so it has to be stored before
        // refreshColor() below. The fallback value is not reached here, since trainNextLine gives
        // a line only when there is a weakest domain.
        m_weakest = engine.weakestDomain().value_or(CognitiveDomain::vorez);
        m_trainNext->setText(*next);
        m_trainNext->refreshColor();
    }

    // This comes first because the line's colour callback and the button handler both read the
    // flag.
    m_challengeDone = controller.isDailyChallengeDone();
    m_challengeLine->setText(m_challengeDone ? QStringLiteral("Done today") : QStringLiteral("2 minutes · +100 XP"));
    m_challengeLine->refreshColor();
    m_challengeButton->setLabel(m_challengeDone ? QStringLiteral("Train") : QStringLiteral("Play"));
}

std::optional<int> HomeBrainCard::shownIndex(const CognitiveEngine &engine)
{
    // The index depends on the same test as the skill map's drawing, so the card does not show one
    // without the other.
    if (!SkillMapScores::canDraw(engine.gameScores()))
        return std::nullopt;
    return engine.trainingIndexAt();
}

std::optional<QString> HomeBrainCard::trainNextLine(const CognitiveEngine &engine)
{
    const std::optional<CognitiveDomain> weakest = engine.weakestDomain();
    if (!weakest)
        return std::nullopt;
    // Both layers of the optional must hold a value; if either is empty there is no number to
    // print and so no line.
    const std::optional<std::optional<double>> score = engine.domainScores().value(*weakest);
    if (!score || !*score)
        return std::nullopt;
    // The score is rounded to the nearest whole number, halves upward for positive scores: 61.5
    // prints as 62.
    return QStringLiteral("Train next: ") + label(*weakest) + QLatin1Char(' ')
        + QString::number(static_cast<int>(std::lround(**score)));
}
