/*
 * Lays out the closing page of a daily challenge in a single pass of the constructor, from the
 * results in Content and the scores the engine holds at that moment. Nothing here listens for
 * later changes, so the page is a snapshot and the results must be in the engine before it is
 * built, or the skill map shows no effect from them. For the "before" side, the engine is asked
 * for its scores as they stood before the earliest result was completed, and both the dashed map
 * and the chips use that cut-off. The star count and the level line are plain functions of their
 * arguments.
 */
#include "screens/brain/daily_challenge_summary.h"

#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "models/skill_map_scores.h"
#include "services/cognitive_engine.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/brain/skill_map.h"
#include "widgets/custom_button.h"
#include "widgets/domain_colors.h"
#include "widgets/icon_view.h"
#include "widgets/wrap_layout.h"

#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The label joins the column without an alignment flag, so it takes the full width and wraps
// there; the centring applies to the text inside it. With a flag on the layout item it would stay
// at its preferred width.
QLabel *summaryLabel(QVBoxLayout *column, const QString &key, const QString &text, const QFont &font, QColor color)
{
    auto *label = gameLabel(text, font, color);
    label->setObjectName(key);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    return label;
}

} // namespace

// Takes the content by value because the callback is moved out of it at the end. The widgets are
// created without a parent and get one when the column, which is installed on this widget, takes
// them in.
DailyChallengeSummary::DailyChallengeSummary(const CognitiveEngine &engine, Content content, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("daily_summary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 24);
    column->setSpacing(14);
    column->addWidget(new IconView(GameGlyphs::celebration, 44, QColor::fromRgba(gameGold)), 0, Qt::AlignHCenter);
    summaryLabel(column, QStringLiteral("daily_summary_title"),
        content.bonus ? QStringLiteral("BONUS ROUND COMPLETE!") : QStringLiteral("DAILY CHALLENGE COMPLETE!"),
        Fonts::text(20, 800), gameTextColor());

    // The sum is a double so that the mean is rounded rather than cut off: scores 700, 810, 655
    // and 790 add up to 2955, the mean is 738.75 and the page shows 739 with three stars. The XP
    // starts at the completion reward and adds what the games earned.
    double total = 0;
    int xp = content.rewardXp;
    for (const CognitiveGameResult &result : std::as_const(content.results)) {
        total += result.score;
        xp += result.xpEarned;
    }
    // No results would mean a division by zero, so the mean is then 0; the star row still fills
    // one star, the least that stars() returns.
    const int mean = content.results.isEmpty() ? 0 : int(std::lround(total / content.results.size()));
    auto *scoreRow = new QHBoxLayout;
    scoreRow->addStretch();
    auto *score = gameLabel(QString::number(mean), Fonts::text(48, 800), gameTextColor());
    score->setObjectName(QStringLiteral("daily_summary_score"));
    scoreRow->addWidget(score, 0, Qt::AlignBaseline);
    scoreRow->addWidget(
        gameLabel(QStringLiteral("/ 1000"), Fonts::text(16, 600), gameMutedColor()), 0, Qt::AlignBaseline);
    scoreRow->addStretch();
    column->addLayout(scoreRow);
    auto *starRow = new StarRow(5, 28);
    starRow->setObjectName(QStringLiteral("daily_summary_stars"));
    starRow->setFilled(stars(mean));
    column->addWidget(starRow, 0, Qt::AlignHCenter);

    // buildSkillMapCard reads the first result, so the check for an empty list has to stay in
    // front of it. The second check asks about the scores as they are now, not those before the
    // challenge.
    if (!content.results.isEmpty() && SkillMapScores::canDraw(engine.gameScores()))
        column->addWidget(buildSkillMapCard(engine, content.results));

    for (int i = 0; i < content.results.size(); ++i) {
        const CognitiveGameResult &result = content.results[i];
        const CognitiveDomain domain = domainOf(result.gameType);
        // A game without an entry in the map counts as unchanged and its line says "Holding".
        const int change = content.levelChanges.value(result.gameType, 0);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(gameLabel(result.gameCode, Fonts::text(12, 800), domainColor(domain)));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(gameLabel(result.gameName, Fonts::text(14, 700), gameTextColor()));
        // The tests match those in levelLine, so the colour and the words agree: green for a rise,
        // amber for a drop, muted for no change.
        auto *level = gameLabel(levelLine(result.difficultyLevel, change), Fonts::text(12, 600),
            change >= 1      ? accentInk(QColor::fromRgba(Accent::green))
                : change < 0 ? accentInk(QColor::fromRgba(Accent::amber))
                             : GameInk(gameMutedColor));
        level->setObjectName(QStringLiteral("daily_result_level_%1").arg(i));
        lines->addWidget(level);
        row->addLayout(lines, 1);
        // A mean reaction time under 1 ms stands for none measured, so the row falls back to
        // accuracy: 430 shows "430ms", while 0 with 85 percent accuracy shows "85%".
        auto *measure = gameLabel(result.meanReactionTimeMs < 1 ? QStringLiteral("%1%").arg(result.accuracyPercent())
                                                                : QStringLiteral("%1ms").arg(result.meanReactionTimeMs),
            Fonts::text(13, 600), gameMutedColor());
        measure->setObjectName(QStringLiteral("daily_result_measure_%1").arg(i));
        row->addWidget(measure);
        auto *points = gameLabel(QStringLiteral("+%1 pts").arg(result.score), Fonts::text(13, 800), gameTextColor());
        points->setObjectName(QStringLiteral("daily_result_points_%1").arg(i));
        row->addWidget(points);
        column->addLayout(row);
    }

    auto *reward = new QHBoxLayout;
    auto *xpLine = gameLabel(
        QStringLiteral("+%1 XP EARNED").arg(xp), Fonts::text(15, 800), accentInk(QColor::fromRgba(gameGold)));
    xpLine->setObjectName(QStringLiteral("daily_reward"));
    reward->addWidget(xpLine);
    reward->addStretch();
    // The engine may have no index yet; the line then says so in words instead of showing a
    // number.
    const std::optional<int> index = engine.trainingIndexAt();
    auto *indexLine = gameLabel(index ? QStringLiteral("Index %1").arg(*index) : QStringLiteral("Profile started"),
        Fonts::text(13, 700), accentInk(QColor::fromRgba(Accent::sky)));
    indexLine->setObjectName(QStringLiteral("daily_index"));
    reward->addWidget(indexLine);
    column->addLayout(reward);

    auto *insight = gameLabel(CognitiveEngine::challengeInsight(content.results), Fonts::text(13.5), gameTextColor());
    insight->setObjectName(QStringLiteral("daily_insight"));
    insight->setWordWrap(true);
    column->addWidget(insight);

    // This moves the callback out of the content, so it must stay the last use of it.
    auto *complete = new CustomButton(
        QStringLiteral("COMPLETE & RETURN HOME"), std::move(content.onComplete), MaterialIcons::check);
    complete->setObjectName(QStringLiteral("daily_complete"));
    column->addWidget(complete);
}

// The bounds are inclusive and tested from the top down: 750 gives four stars and 749 gives three.
// Anything below 400 still gives one, so the row is never empty.
int DailyChallengeSummary::stars(int meanScore)
{
    if (meanScore >= 900)
        return 5;
    if (meanScore >= 750)
        return 4;
    if (meanScore >= 600)
        return 3;
    return meanScore >= 400 ? 2 : 1;
}

// The level is the one just played and the change is added to it, so level 4 with a change of 2
// reads "Lvl 4 → 6". The sum is not clamped; the caller must pass a change that ends on a real
// level.
QString DailyChallengeSummary::levelLine(int level, int change)
{
    if (change >= 1)
        return QStringLiteral("Lvl %1 → %2  Level up!").arg(level).arg(level + change);
    if (change < 0)
        return QStringLiteral("Lvl %1 → %2  Easing off").arg(level).arg(level + change);
    return QStringLiteral("Lvl %1  Holding").arg(level);
}

// Walks the domains rather than the results, so two games of one domain share a chip and the chips
// keep the order of the domain list. A domain that was not played, has no score now or did not
// move by a whole point gets none.
QList<DailyChallengeSummary::SkillChip> DailyChallengeSummary::skillChips(
    const CognitiveEngine &engine, const QList<CognitiveGameResult> &results)
{
    QList<SkillChip> chips;
    if (results.isEmpty())
        return chips;
    // The scan finds the first completion whatever order the results come in.
    PreciseDateTime earliest = results.first().completedAt;
    for (const CognitiveGameResult &result : results)
        earliest = std::min(earliest, result.completedAt);
    for (CognitiveDomain domain : allCognitiveDomains()) {
        const bool played = std::any_of(results.begin(), results.end(),
            [domain](const CognitiveGameResult &result) { return domainOf(result.gameType) == domain; });
        if (!played)
            continue;
        const std::optional<double> now = engine.domainScore(domain);
        if (!now)
            continue;
        const std::optional<double> then = engine.domainScore(domain, DomainScoreQuery{.before = earliest});
        if (!then) {
            chips.append({domain, label(domain) + QStringLiteral(" new")});
            continue;
        }
        // The difference is rounded, not the two scores: 612.4 to 618.1 is 5.7 and shows "+6", and
        // a move of 0.4 shows nothing. A negative number brings its own minus sign, which is why
        // just the plus is added by hand.
        const int change = int(std::lround(*now - *then));
        if (change != 0)
            chips.append({domain,
                label(domain) + (change > 0 ? QStringLiteral(" +") : QStringLiteral(" ")) + QString::number(change)});
    }
    return chips;
}

// The results must not be empty. The card comes back without a parent, for the caller's layout to
// adopt.
QWidget *DailyChallengeSummary::buildSkillMapCard(
    const CognitiveEngine &engine, const QList<CognitiveGameResult> &results)
{
    PreciseDateTime earliest = results.first().completedAt;
    for (const CognitiveGameResult &result : results)
        earliest = std::min(earliest, result.completedAt);
    const GameScores before = engine.gameScores(earliest);
    const QList<SkillChip> chips = skillChips(engine, results);
    // Growth is read from the chip texts: "+6" and "new" count, a minus sign does not. One gain is
    // enough even if other domains fell, and a hyphen in a domain's label would make its chip
    // count as a loss.
    const bool grew = std::any_of(
        chips.begin(), chips.end(), [](const SkillChip &chip) { return !chip.text.contains(QLatin1Char('-')); });

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("daily_skill_card"));
    auto *column = new QVBoxLayout(card);
    column->setSpacing(10);
    summaryLabel(column, QStringLiteral("daily_skill_title"),
        grew ? QStringLiteral("Your skill map grew") : QStringLiteral("Your skill map"), Fonts::text(15, 800),
        gameTextColor());
    auto *map = new SkillMap(false);
    map->setFixedSize(170, 170);
    map->setValues(engine.gameScores(), before, AppColors::isDark());
    column->addWidget(map, 0, Qt::AlignHCenter);
    // The legend explains the dashed outline, so it appears when the earlier scores are enough to
    // draw one.
    if (SkillMapScores::canDraw(before))
        summaryLabel(column, QStringLiteral("daily_skill_legend"),
            QStringLiteral("Filled: after today · Dashed: before today"), Fonts::text(11.5), gameMutedColor());
    auto *chipBox = new QWidget;
    chipBox->setObjectName(QStringLiteral("daily_skill_chips"));
    // The box spans the card, so the chips wrap at its width rather than at the widest chip's.
    auto *wrap = new WrapLayout(8, 8, chipBox);
    wrap->setCentred(true);
    for (const SkillChip &chip : chips) {
        auto *view = new GameChip(chip.text, domainColor(chip.domain));
        view->setObjectName(QStringLiteral("daily_skill_chip"));
        wrap->addWidget(view);
    }
    column->addWidget(chipBox);
    return card;
}
