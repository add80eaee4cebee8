/*
 * Builds the sheet that closes a run, from score and stars down to the buttons, and paints its
 * background. The constructor lays everything out once, and `outcome` splits it in two: with one
 * the sheet speaks of a campaign level, without one it reports the adaptive level change read from
 * the controller. That change must already be recorded when the sheet is made, because the
 * controller is not asked again. Each button passes its callback to continueWith, where the shared
 * m_acted flag lets a single press through.
 */
#include "games/views/game_kit/game_result_sheet.h"

#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/custom_button.h"
#include "widgets/icon_view.h"
#include "widgets/text_action_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Icon, value and label of one measure of the run.
QWidget *sheetMetricTile(const QString &key, char16_t icon, const QString &value, const QString &caption)
{
    // The key names the tile and, with "_value" added, its value label, so either can be looked up
    // by object name. The tile has no parent yet; it gets one when the caller's layout is
    // installed.
    auto *tile = new QWidget;
    tile->setObjectName(key);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(4);
    column->addWidget(new IconView(icon, 18, gameMutedColor()), 0, Qt::AlignHCenter);
    auto *valueLabel = gameLabel(value, Fonts::text(17, 700), gameTextColor());
    valueLabel->setObjectName(key + QStringLiteral("_value"));
    column->addWidget(valueLabel, 0, Qt::AlignHCenter);
    column->addWidget(gameLabel(caption, Fonts::text(11, 500), gameMutedColor()), 0, Qt::AlignHCenter);
    return tile;
}

// The small bar at the top of the sheet. It is only painted and takes no input of its own.
class SheetHandle final : public QWidget
{
public:
    SheetHandle() { setFixedSize(40, 4); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Picked at each paint instead of stored, so a repaint after a theme change shows the
        // right shade. The radius of 2 is half the height of 4, which makes the ends fully round.
        painter.setBrush(AppColors::pick(0xFF475569, 0xFFCBD5E1));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};

} // namespace

// `controller` and `result` are read only while the constructor runs; no button closure keeps a
// reference to them. The callbacks are copied into the closures, so the caller's own copies may go
// away. Widgets made here without a parent become children of the sheet through its layout and are
// deleted with it.
GameResultSheet::GameResultSheet(const VorezController &controller, const CognitiveGameResult &result,
    std::optional<LevelOutcome> outcome, std::function<void()> onPlayAgain, std::function<void()> onDone,
    std::function<void()> onNextLevel, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("game_result_sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 20);
    column->setSpacing(10);
    column->addWidget(new SheetHandle, 0, Qt::AlignHCenter);

    auto *codeChip = new GameChip(codeChipText(result, outcome), QColor::fromRgba(Accent::sky));
    codeChip->setObjectName(QStringLiteral("game_result_code"));
    column->addWidget(codeChip, 0, Qt::AlignHCenter);
    auto *title = gameLabel(result.gameName, Fonts::text(22, 800), gameTextColor());
    title->setObjectName(QStringLiteral("game_result_title"));
    column->addWidget(title, 0, Qt::AlignHCenter);

    // The stretches on both sides keep score and maximum centred as a pair, and the baseline
    // alignment sets the small "/ 1000" on the same line as the large digits.
    auto *scoreRow = new QHBoxLayout;
    scoreRow->addStretch();
    auto *score = gameLabel(QString::number(result.score), Fonts::text(44, 800), gameTextColor());
    score->setObjectName(QStringLiteral("game_result_score"));
    scoreRow->addWidget(score, 0, Qt::AlignBaseline);
    scoreRow->addWidget(
        gameLabel(QStringLiteral("/ 1000"), Fonts::text(16, 600), gameMutedColor()), 0, Qt::AlignBaseline);
    scoreRow->addStretch();
    column->addLayout(scoreRow);

    // A campaign level is rated out of three with the stars the outcome already carries; an
    // adaptive run is rated out of five, worked out from the score alone.
    auto *stars = outcome ? new StarRow(3, 34) : new StarRow(5, 26);
    stars->setObjectName(QStringLiteral("game_result_stars"));
    stars->setFilled(outcome ? outcome->stars : scoreStars(result.score));
    column->addWidget(stars, 0, Qt::AlignHCenter);

    GameChip *chip = nullptr;
    // Zero stars is what counts as not cleared. The chip then names the requirement that was
    // missed, so the player knows what to aim for on a retry.
    if (outcome) {
        const bool cleared = outcome->stars > 0;
        chip = new GameChip(cleared ? QStringLiteral("LEVEL %1 CLEARED").arg(outcome->level)
                                    : QStringLiteral("NOT CLEARED  •  ") + outcome->requirement,
            QColor::fromRgba(cleared ? Accent::green : Accent::amber),
            cleared ? MaterialIcons::check : GameGlyphs::replay);
        chip->setObjectName(QStringLiteral("game_result_level_outcome"));
    } else {
        // A game type without a recorded change counts as 0, which gives the steady chip. `now` is
        // the controller's level after the run, while result.difficultyLevel is the level that was
        // played; the chip needs both to show the step.
        const int change = controller.lastLevelChange().value(result.gameType, 0);
        const int now = controller.levelFor(result.gameType);
        const QColor color = change >= 1 ? QColor::fromRgba(Accent::green)
            : change < 0                 ? QColor::fromRgba(Accent::amber)
                                         : gameMutedColor();
        const char16_t icon = change >= 1 ? GameGlyphs::trendingUp
            : change < 0                  ? GameGlyphs::trendingDown
                                          : GameGlyphs::trendingFlat;
        chip = new GameChip(levelChipText(change, result.difficultyLevel, now), color, icon);
        chip->setObjectName(QStringLiteral("game_result_level_chip"));
    }
    column->addWidget(chip, 0, Qt::AlignHCenter);

    if (outcome) {
        const auto centred = [column](const QString &key, const QString &text) {
            auto *line = gameLabel(text, Fonts::text(13), gameMutedColor());
            line->setObjectName(key);
            line->setWordWrap(true);
            line->setAlignment(Qt::AlignHCenter);
            column->addWidget(line);
        };
        // Both lines are optional and separate, so a level may show either, both or neither.
        if (outcome->detail)
            centred(QStringLiteral("game_result_level_detail"), *outcome->detail);
        if (outcome->nextStarHint)
            centred(QStringLiteral("game_result_level_hint"), *outcome->nextStarHint);
    }

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    tiles->addWidget(sheetMetricTile(QStringLiteral("game_result_accuracy"), GameGlyphs::gpsFixed,
        QString::number(result.accuracyPercent()) + QLatin1Char('%'), QStringLiteral("Accuracy")));
    // A mean below 1 ms stands for a run without a reaction time, so the middle tile shows the
    // level instead: 0 gives "Lvl 7" for a run at level 7, 640 gives "640 ms". The object name
    // changes with the content.
    if (result.meanReactionTimeMs < 1)
        tiles->addWidget(sheetMetricTile(QStringLiteral("game_result_level"), GameGlyphs::stars,
            QStringLiteral("Lvl %1").arg(result.difficultyLevel), QStringLiteral("Level")));
    else
        tiles->addWidget(sheetMetricTile(QStringLiteral("game_result_speed"), GameGlyphs::speed,
            QStringLiteral("%1 ms").arg(result.meanReactionTimeMs), QStringLiteral("Avg Speed")));
    tiles->addWidget(sheetMetricTile(QStringLiteral("game_result_xp"), MaterialIcons::bolt,
        QStringLiteral("+%1").arg(result.xpEarned), QStringLiteral("XP Gained")));
    column->addLayout(tiles);

    auto *insightRow = new QHBoxLayout;
    insightRow->addWidget(new IconView(GameGlyphs::lightbulb, 18, QColor::fromRgba(gameGold)), 0, Qt::AlignTop);
    auto *insight = gameLabel(result.insight, Fonts::text(13), gameTextColor());
    insight->setObjectName(QStringLiteral("game_result_insight"));
    insight->setWordWrap(true);
    insightRow->addWidget(insight, 1);
    column->addLayout(insightRow);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The closure goes through continueWith instead of calling the callback itself; a new button
    // must do the same or it would escape the one-press rule.
    auto *again = new CustomButton(
        outcome ? QStringLiteral("Retry") : QStringLiteral("Play Again"),
        [this, onPlayAgain] { continueWith(onPlayAgain); }, GameGlyphs::replay, true);
    again->setObjectName(QStringLiteral("game_result_play_again"));
    // With an outcome, the main button moves on when the next level is open and otherwise returns
    // through onDone, which is why its text becomes "Levels".
    const QString primaryText = !outcome ? QStringLiteral("Done")
        : onNextLevel                    ? QStringLiteral("Next level")
                                         : QStringLiteral("Levels");
    auto primaryAction = onNextLevel ? onNextLevel : onDone;
    auto *primary = new CustomButton(
        primaryText, [this, primaryAction] { continueWith(primaryAction); },
        onNextLevel ? GameGlyphs::arrowForward : MaterialIcons::check);
    primary->setObjectName(QStringLiteral("game_result_primary"));
    buttons->addWidget(again, 1);
    buttons->addWidget(primary, 1);
    column->addLayout(buttons);
    // Here the main button is taken by onNextLevel, so onDone needs a button of its own; without
    // this one the player could not get back to the level list.
    if (outcome && onNextLevel) {
        auto *levels = new TextActionButton(QStringLiteral("Back to levels"));
        levels->setObjectName(QStringLiteral("game_result_levels"));
        connect(levels, &QAbstractButton::clicked, this, [this, onDone] { continueWith(onDone); });
        column->addWidget(levels, 0, Qt::AlignHCenter);
    }
}

// Each bound belongs to the higher rating: 399 gives one star and 400 two, 749 gives three and 750
// four, 899 gives four and 900 five.
int GameResultSheet::scoreStars(int score)
{
    if (score < 400)
        return 1;
    if (score < 600)
        return 2;
    if (score < 750)
        return 3;
    return score < 900 ? 4 : 5;
}

// Only the sign of `change` picks the wording; the numbers come from the two levels. A change of 1
// from level 7 to 8 reads "LEVEL UP  •  Lvl 7 → 8", and 0 at level 7 reads "LVL 7  •  Holding
// steady", where `now` is not used.
QString GameResultSheet::levelChipText(int change, int difficultyLevel, int now)
{
    if (change >= 1)
        return QStringLiteral("LEVEL UP  •  Lvl %1 → %2").arg(difficultyLevel).arg(now);
    if (change < 0)
        return QStringLiteral("EASING OFF  •  Lvl %1 → %2").arg(difficultyLevel).arg(now);
    return QStringLiteral("LVL %1  •  Holding steady").arg(difficultyLevel);
}

QString GameResultSheet::codeChipText(const CognitiveGameResult &result, const std::optional<LevelOutcome> &outcome)
{
    return outcome ? QStringLiteral("%1 • LEVEL %2").arg(result.gameCode).arg(outcome->level)
                   : result.gameCode + QStringLiteral(" • COMPLETE");
}

// The rectangle reaches 28 px below the widget, as much as the corner radius, so the lower curves
// fall outside and are clipped away. Change both numbers together.
void GameResultSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::pick(0xFF111827, 0xFFFFFFFF));
    // Round top corners only: the sheet stands on the window's bottom edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 28), 28, 28);
}

void GameResultSheet::continueWith(const std::function<void()> &action)
{
    if (m_acted)
        return;
    // Set before the action runs, so a press that arrives while the action is still working is
    // ignored too.
    m_acted = true;
    // The action may close the sheet, and with it the button that holds the action.
    const std::function<void()> run = action;
    // An empty action is allowed and still uses up the press. Touch no member after this call,
    // since the sheet may be gone by then.
    if (run)
        run();
}
