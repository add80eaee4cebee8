/*
 * Shows the overall brain score, a meter for each of four cognitive domains and one button that
 * leads to training. The constructor builds both forms of the top part and both buttons, and
 * setData() chooses between them for the data at hand. The score decides the top part and the
 * weakest domain decides the button, so the two choices are independent. Meters and domains are
 * matched by their index in allCognitiveDomains().
 */
#include "desktop/progress/brain_score_card.h"

#include "desktop/progress/domain_meter.h"
#include "desktop/progress/domain_train_button.h"
#include "desktop/progress/progress_data.h"
#include "desktop/progress/progress_texts.h"
#include "models/skill_map_scores.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Both buttons get the same callback, so whichever one is showing leads to the same place.
BrainScoreCard::BrainScoreCard(std::function<void()> onTrain, QWidget *parent)
    : QWidget(parent)
    , m_noScore(new QWidget)
    , m_played(new DeskTextLabel(QString(), Fonts::text(13), &Desk::mutedText))
    , m_scoreRow(new QWidget)
    , m_score(new TabularLabel)
    , m_goToGames(new DeskButton(
          QStringLiteral("Go to Games"), MaterialIcons::sportsEsports, onTrain, std::nullopt, std::nullopt, 40))
    , m_train(new DomainTrainButton(onTrain))
{
    m_played->setObjectName(QStringLiteral("desktop_brain_played"));
    m_goToGames->setObjectName(QStringLiteral("desktop_brain_go_to_games"));
    auto *hint = new DeskTextLabel(
        QStringLiteral("Play 3 different games to see your brain score"), Fonts::text(14, 600), &Desk::text);
    hint->setWordWrap(true);
    auto *noScore = new QVBoxLayout(m_noScore);
    noScore->setContentsMargins(0, 0, 0, 0);
    noScore->setSpacing(4);
    noScore->addWidget(hint);
    noScore->addWidget(m_played);

    m_score->setObjectName(QStringLiteral("desktop_brain_score"));
    m_score->setTextFont(Fonts::text(40, 800));
    auto *scoreRow = new QHBoxLayout(m_scoreRow);
    scoreRow->setContentsMargins(0, 0, 0, 0);
    scoreRow->setSpacing(6);
    scoreRow->addWidget(m_score);
    scoreRow->addWidget(
        new DeskTextLabel(QStringLiteral("/ 1000"), Fonts::text(15, 600), &Desk::mutedText), 0, Qt::AlignBottom);
    scoreRow->addStretch(1);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_noScore);
    column->addWidget(m_scoreRow);
    column->addSpacing(14);
    // The order made here is relied on in setData(), which looks up the domain for meter i in the
    // same list. The gap goes before each meter but the first.
    for (std::size_t i = 0; i < m_meters.size(); ++i) {
        m_meters[i] = new DomainMeter(allCognitiveDomains()[i]);
        if (i > 0)
            column->addSpacing(12);
        column->addWidget(m_meters[i]);
    }
    column->addSpacing(16);
    column->addWidget(m_goToGames);
    column->addWidget(m_train);

    auto *note = new DeskTextLabel(QStringLiteral("Last 10 games each"), Fonts::text(12), &Desk::mutedText);
    auto *card = new DeskCard(body, QStringLiteral("Brain score"), note);
    card->setObjectName(QStringLiteral("desktop_brain_card"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

// Can be called again with new data: each call sets the visibility of both alternatives, so
// nothing stays from the previous state.
void BrainScoreCard::setData(const ProgressData &data)
{
    m_noScore->setVisible(!data.brainScore);
    m_scoreRow->setVisible(data.brainScore.has_value());
    if (data.brainScore) {
        m_score->setText(QString::number(*data.brainScore));
        m_score->followColor(&Desk::text);
        m_scoreRow->setAccessibleName(
            QStringLiteral("Brain score ") + QString::number(*data.brainScore) + QStringLiteral(" out of 1000"));
    } else {
        m_played->setText(QString::number(data.playedCount) + QStringLiteral(" of ")
            + QString::number(SkillMapScores::gamesToDraw) + QStringLiteral(" played"));
    }

    // A first pass over the domains, because scored and anyTrend must be complete before the first
    // meter is filled.
    std::array<std::optional<int>, 4> trends{};
    int scored = 0;
    bool anyTrend = false;
    for (std::size_t i = 0; i < trends.size(); ++i) {
        const CognitiveDomain domain = allCognitiveDomains()[i];
        // value_or(std::nullopt) folds two levels of optional into one, so an empty outer value
        // and an empty inner one read alike.
        trends[i] = DeskProgressTexts::shownTrend(data.trends.value(domain).value_or(std::nullopt));
        anyTrend = anyTrend || trends[i].has_value();
        // Tests that a score is present and not its size, so a score of 0 counts too.
        if (data.domainScores.value(domain).value_or(std::nullopt))
            ++scored;
    }
    for (std::size_t i = 0; i < m_meters.size(); ++i) {
        const CognitiveDomain domain = allCognitiveDomains()[i];
        // With a single scored domain there is nothing to compare it with, so it is not marked as
        // lowest. If two have scores, scored is 2 and the meter of the weakest domain gets the
        // mark.
        const bool lowest = scored >= 2 && data.weakest == domain;
        m_meters[i]->setValues(data.domainScores.value(domain).value_or(std::nullopt), trends[i], anyTrend, lowest);
    }

    // The button follows the weakest domain alone, without the two-score rule of the mark, so the
    // train button can show while no meter is marked.
    m_goToGames->setVisible(!data.weakest);
    m_train->setVisible(data.weakest.has_value());
    if (data.weakest)
        m_train->setDomain(*data.weakest);
}
