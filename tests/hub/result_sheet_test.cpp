/*
 * Tests the two cards around a run: the result sheet after it and the level intro before it. The
 * star, chip and percent rules are checked as plain functions at their boundaries, while tiles and
 * badges are found by object name on a built widget. Sheet tests call start before they build a
 * sheet on the controller; the intro card needs no fixture and takes all it shows from its content
 * struct.
 */
#include "hub_fixture.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/game_result_sheet.h"
#include "games/views/game_kit/level_intro_card.h"
#include "screenshots.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/icon_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class ResultSheetTest : public HubFixture
{
protected:
    // Builds a sheet for a plain run: no campaign outcome and callbacks that do nothing. Score
    // 640, level 6 and 12 XP are fixed, so the tests below can expect them.
    std::unique_ptr<GameResultSheet> sheet(double accuracy, int reactionMs)
    {
        const CognitiveGameResult result{.gameType = CognitiveGameType::stroop,
            .gameName = u"Stroop Test"_s,
            .gameCode = u"F02"_s,
            .score = 640,
            .accuracy = accuracy,
            .meanReactionTimeMs = reactionMs,
            .difficultyLevel = 6,
            .xpEarned = 12};
        return std::make_unique<GameResultSheet>(
            controller(), result, std::nullopt, [] {}, [] {}, nullptr);
    }
    static QString valueOf(const QWidget &root, const QString &key)
    {
        const auto *label = root.findChild<QLabel *>(key);
        return label ? label->text() : u"<missing>"_s;
    }
};

TEST_F(ResultSheetTest, StarsFollowTheScoreAndNeverDropToNone)
{
    // The steps lie at 400, 600, 750 and 900, and each bound belongs to the higher count: 399
    // gives one star, 400 gives two. Even a score of 0 keeps one star.
    for (auto [score, stars] :
        {std::pair{0, 1}, {399, 1}, {400, 2}, {599, 2}, {600, 3}, {750, 4}, {899, 4}, {900, 5}, {1000, 5}})
        EXPECT_EQ(GameResultSheet::scoreStars(score), stars) << score;
}

TEST_F(ResultSheetTest, ChipsNameTheLevelChange)
{
    // The first argument is the direction of the change: 1 up, -1 down, 0 unchanged. An unchanged
    // level is named once, without an arrow.
    EXPECT_EQ(GameResultSheet::levelChipText(1, 4, 5), u"LEVEL UP  •  Lvl 4 → 5"_s);
    EXPECT_EQ(GameResultSheet::levelChipText(-1, 4, 3), u"EASING OFF  •  Lvl 4 → 3"_s);
    EXPECT_EQ(GameResultSheet::levelChipText(0, 4, 4), u"LVL 4  •  Holding steady"_s);
    const CognitiveGameResult result{.gameCode = u"M01"_s};
    // Without a level outcome the chip says the run is complete; with one it names the campaign
    // level.
    EXPECT_EQ(GameResultSheet::codeChipText(result, std::nullopt), u"M01 • COMPLETE"_s);
    EXPECT_EQ(GameResultSheet::codeChipText(result, LevelOutcome{.level = 12}), u"M01 • LEVEL 12"_s);
}

TEST_F(ResultSheetTest, TilesShowAccuracyDownwardsAndTheLevelWithoutReactionTime)
{
    start();
    // A reaction time of 0 means that none was measured, so the level tile takes the place of the
    // speed tile. 0.666 shows as 66%, not rounded up to 67%.
    const auto noTime = sheet(0.666, 0);
    EXPECT_EQ(valueOf(*noTime, u"game_result_accuracy_value"_s), u"66%"_s);
    EXPECT_EQ(valueOf(*noTime, u"game_result_level_value"_s), u"Lvl 6"_s);
    EXPECT_EQ(noTime->findChild<QWidget *>(u"game_result_speed"_s), nullptr);
    EXPECT_EQ(valueOf(*noTime, u"game_result_xp_value"_s), u"+12"_s);

    const auto timed = sheet(1.0, 312);
    EXPECT_EQ(valueOf(*timed, u"game_result_speed_value"_s), u"312 ms"_s);
    EXPECT_EQ(timed->findChild<QWidget *>(u"game_result_level"_s), nullptr);
    // The fixed score of 640 lies between 600 and 749, which gives three stars.
    EXPECT_EQ(timed->findChild<StarRow *>(u"game_result_stars"_s)->filled(), 3);
}

// The fraction is dropped, but not a whole percent that the floating-point product falls a hair
// short of: 29 of 50 is 58%, not 57%.
TEST_F(ResultSheetTest, AccuracyDropsOnlyItsFraction)
{
    // In floating point 0.29 * 100 comes out just under 29, so plain truncation would give 28. The
    // allowance has to stay tiny, because 0.999999 must still give 99. An accuracy that is not a
    // number counts as 0.
    for (auto [accuracy, percent] : {std::pair{29.0 / 50, 58}, {0.57, 57}, {0.29, 29}, {0.07, 7}, {0.666, 66},
             {2.0 / 3, 66}, {0.999999, 99}, {1.0, 100}, {0.0, 0}, {std::nan(""), 0}})
        EXPECT_EQ(CognitiveGameResult{.accuracy = accuracy}.accuracyPercent(), percent) << accuracy;
    start();
    // The temporary sheet lives until the end of this statement, and valueOf returns the text as a
    // QString, not a pointer into the sheet.
    EXPECT_EQ(valueOf(*sheet(29.0 / 50, 0), u"game_result_accuracy_value"_s), u"58%"_s);
}

TEST(LevelIntroCardTest, HeadingBossBadgeRulesAndBest)
{
    EXPECT_EQ(LevelIntroCard::heading(37), u"LEVEL 37 · MEDIUM"_s);
    // The tier changes between 20 and 21: level 20 is still easy.
    EXPECT_EQ(LevelIntroCard::heading(20), u"LEVEL 20 · EASY"_s);
    EXPECT_EQ(LevelIntroCard::heading(21), u"LEVEL 21 · MEDIUM"_s);

    // Declared before the cards because their start callbacks hold a reference to it.
    int started = 0;
    const auto card = [&](int level, QStringList rules, std::optional<QString> best) {
        return std::make_unique<LevelIntroCard>(LevelIntroCard::Content{.level = level,
            .isBoss = level % 10 == 0,
            .accent = QColor(0xFF06B6D4),
            .newRules = std::move(rules),
            .lines = {{0xe8b5, u"60 seconds"_s}},
            .best = std::move(best),
            .onStart = [&] { ++started; }});
    };
    const auto boss = card(20, {u"Colours swap"_s}, u"Your best: 2 stars"_s);
    EXPECT_NE(boss->findChild<QWidget *>(u"level_intro_boss"_s), nullptr);
    // One new rule gives the singular title, two give the plural, and an empty list leaves the
    // whole section out.
    EXPECT_EQ(boss->findChild<QLabel *>(u"level_intro_new_title"_s)->text(), u"NEW RULE"_s);
    EXPECT_EQ(boss->findChild<QLabel *>(u"level_intro_best"_s)->text(), u"Your best: 2 stars"_s);
    // The best line's trophy is the outlined one; the boss badge keeps its filled trophy.
    const QList<IconView *> icons = boss->findChildren<IconView *>();
    // Both trophies use the same icon, so the outline is what tells them apart. Exactly one may
    // have it.
    const auto trophies = std::count_if(icons.begin(), icons.end(),
        [](const IconView *icon) { return icon->icon() == MaterialIcons::emojiEvents && icon->isOutlined(); });
    EXPECT_EQ(trophies, 1);
    for (const bool dark : {true, false}) {
        // The theme is set before the card is built, so the card is made and drawn under the same
        // theme.
        AppColors::setDark(dark);
        const auto shown = card(20, {u"Colours swap"_s}, u"Your best: 2 stars"_s);
        shown->resize(360, shown->sizeHint().height());
        saveScreenshot(*shown, dark ? u"level_intro_dark"_s : u"level_intro_light"_s);
    }
    AppColors::setDark(true);
    // Started is still 0 here, as the cards built for the screenshots were never clicked.
    boss->findChild<QAbstractButton *>(u"level_intro_start"_s)->click();
    EXPECT_EQ(started, 1);

    const auto plain = card(21, {u"One"_s, u"Two"_s}, std::nullopt);
    EXPECT_EQ(plain->findChild<QWidget *>(u"level_intro_boss"_s), nullptr);
    EXPECT_EQ(plain->findChild<QLabel *>(u"level_intro_new_title"_s)->text(), u"NEW RULES"_s);
    EXPECT_EQ(plain->findChild<QLabel *>(u"level_intro_best"_s), nullptr);
    // The temporary card lives long enough for this comparison; the pointer must not be kept
    // beyond it.
    EXPECT_EQ(card(22, {}, std::nullopt)->findChild<QWidget *>(u"level_intro_new"_s), nullptr);
}

} // namespace
