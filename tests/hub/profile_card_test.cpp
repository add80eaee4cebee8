/*
 * Tests the cognitive profile card: its score, change and trend texts, the skill rows with their
 * badges, the placeholder shown in place of a map, and the button that trains the weakest domain.
 * Results are recorded straight into a CognitiveEngine, and a card built on that engine is read by
 * object name. A card that already exists needs a refresh to show later results. Time is moved
 * with the test clock to reach the two-week comparison.
 */
#include "await.h"
#include "screenshots.h"
#include "services/cognitive_engine.h"
#include "test_environment.h"
#include "ui/app_colors.h"
#include "widgets/brain/cognitive_profile_card.h"
#include "widgets/brain/skill_map.h"

#include <memory>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

class ProfileCardTest : public TestEnvironment
{
protected:
    // Only the game and the score vary, so differences between tests come from these two.
    void play(Game game, int score)
    {
        engine.record(CognitiveGameResult{.gameType = game,
                          .gameName = displayName(game),
                          .gameCode = code(game),
                          .score = score,
                          .accuracy = 0.8,
                          .difficultyLevel = 4},
            true);
    }
    // The card works from the fixture's own engine, so a test can record more results after
    // building it. The callback counts presses of the train button.
    std::unique_ptr<CognitiveProfileCard> card()
    {
        return std::make_unique<CognitiveProfileCard>(engine, true,
            CognitiveProfileCard::Palette{QColor(0xFF111827), QColor(0xFF1F2937), Qt::white, Qt::gray},
            [this] { ++trained; });
    }
    static QString text(const QWidget &root, const QString &key)
    {
        const auto *label = root.findChild<QLabel *>(key);
        // A missing label gives a text that no check expects, so the test reports a mismatch
        // instead of following a null pointer.
        return label ? label->text() : u"<missing>"_s;
    }
    static bool shown(const QWidget &root, const QString &key)
    {
        const auto *widget = root.findChild<QWidget *>(key);
        // isVisibleTo tells whether the widget would show if the card did. Most tests never show
        // the card, and isVisible would then be false for every child. A missing widget counts as
        // not shown.
        return widget && widget->isVisibleTo(&root);
    }

    CognitiveEngine engine;
    int trained = 0;
};

TEST_F(ProfileCardTest, ChangeAndTrendTexts)
{
    EXPECT_EQ(CognitiveProfileCard::changeText(std::nullopt), std::nullopt);
    // No earlier value and no change both give no text. Otherwise the arrow carries the sign and
    // the number stands without it.
    EXPECT_EQ(CognitiveProfileCard::changeText(0), std::nullopt);
    EXPECT_EQ(CognitiveProfileCard::changeText(-12), u"▼ 12 in 2 weeks"_s);
    EXPECT_EQ(CognitiveProfileCard::changeText(7), u"▲ 7 in 2 weeks"_s);
    // A trend needs a size of at least 5 in either direction: 4.9 gives no text, 5.0 gives +5. The
    // fraction is left out, so -5.2 reads -5.
    EXPECT_EQ(CognitiveProfileCard::trendText(4.9), std::nullopt);
    EXPECT_EQ(CognitiveProfileCard::trendText(-4.9), std::nullopt);
    EXPECT_EQ(CognitiveProfileCard::trendText(5.0), u"+5"_s);
    EXPECT_EQ(CognitiveProfileCard::trendText(-5.2), u"-5"_s);
    // With every game played, the hint about grey names drops out.
    EXPECT_EQ(CognitiveProfileCard::infoLine(13, 13, true, true), u"13 of 13 games played."_s);
}

TEST_F(ProfileCardTest, NoResultsAtAll)
{
    const auto view = card();
    EXPECT_EQ(text(*view, u"brain_score"_s), u"—"_s);
    EXPECT_EQ(text(*view, u"brain_score_caption"_s), u"Brain score · play any game to start"_s);
    EXPECT_FALSE(shown(*view, u"brain_score_change"_s));
    EXPECT_TRUE(shown(*view, u"brain_skill_placeholder"_s));
    EXPECT_FALSE(shown(*view, u"brain_skill_legend"_s));
    // A domain without results shows a dash rather than 0, which would look like a real score.
    for (const QString &domain : {u"vorez"_s, u"memory"_s, u"speed"_s, u"logic"_s}) {
        EXPECT_EQ(text(*view, u"brain_skill_"_s + domain + u"_score"_s), u"—"_s);
        EXPECT_FALSE(shown(*view, u"brain_skill_"_s + domain + u"_badge"_s));
    }
    EXPECT_EQ(
        text(*view, u"brain_skills_info"_s), u"0 of 13 games played. Grey names are games you haven't tried yet."_s);
    // With no domain scored there is no weakest one to train.
    EXPECT_FALSE(shown(*view, u"brain_train_weakest"_s));
}

// Without a map to draw the rings and spokes are still drawn: the sentence over them stands on a
// plate of the card's colour, which no ring or spoke crosses, in either theme's colours.
TEST_F(ProfileCardTest, ThePlaceholderStandsClearOfTheRings)
{
    // One played game is too few for a map, so the placeholder shows.
    play(Game::stroop, 500);
    // Each theme lists the card's palette and then the line colours to search for, as opaque
    // values that can be compared with pixels directly.
    const QList<std::tuple<bool, CognitiveProfileCard::Palette, QList<QRgb>>> themes{
        {true, {QColor(0xFF111827), QColor(0xFF1E293B), Qt::white, QColor(0xFF94A3B8)}, {0xFF1E293B, 0xFF334155}},
        {false, {Qt::white, QColor(0xFFE2E8F0), QColor(0xFF0F172A), QColor(0xFF64748B)}, {0xFFE2E8F0, 0xFFCBD5E1}},
    };
    for (const auto &[dark, palette, lines] : themes) {
        AppColors::setDark(dark);
        CognitiveProfileCard view(engine, dark, palette, {});
        view.resize(380, view.sizeHint().height());
        view.show();
        // The layout must have placed the children before their positions are read.
        QCoreApplication::processEvents();
        auto *placeholder = view.findChild<QLabel *>(u"brain_skill_placeholder"_s);
        ASSERT_TRUE(placeholder->isVisibleTo(&view));
        auto *map = view.findChild<SkillMap *>();
        const QRect plate(placeholder->mapTo(&view, QPoint()), placeholder->size());
        // The plate has to lie on the map; elsewhere it would meet no lines, and a count of zero
        // would prove nothing.
        EXPECT_TRUE(QRect(map->mapTo(&view, QPoint()), map->size()).contains(plate));
        const QImage picture = view.grab().toImage();
        // Counts the plate's pixels that have a line colour. Alpha is forced to opaque first, so
        // only the colour decides.
        int crossings = 0;
        for (int y = plate.top(); y <= plate.bottom(); ++y)
            for (int x = plate.left(); x <= plate.right(); ++x)
                crossings += lines.contains(picture.pixel(x, y) | 0xFF000000) ? 1 : 0;
        EXPECT_EQ(crossings, 0) << (dark ? "dark" : "light");
        saveScreenshot(view, u"profile_card_placeholder_"_s + (dark ? u"dark"_s : u"light"_s));
    }
    // The theme is global, so it is set back to dark for the tests that follow.
    AppColors::setDark(true);
}

TEST_F(ProfileCardTest, OneDomainPlayedIsTheOneToTrain)
{
    // Digit span counts towards memory. As the only result in that domain, its score of 620 is
    // also the domain's score.
    play(Game::digitSpan, 620);
    const auto view = card();
    EXPECT_NE(text(*view, u"brain_score"_s), u"—"_s);
    EXPECT_EQ(text(*view, u"brain_score_caption"_s), u"Brain score"_s);
    EXPECT_EQ(text(*view, u"brain_skill_memory_score"_s), u"620"_s);
    EXPECT_TRUE(shown(*view, u"brain_skill_memory_badge"_s));
    EXPECT_FALSE(shown(*view, u"brain_skill_vorez_badge"_s));
    EXPECT_EQ(text(*view, u"brain_skills_info"_s),
        u"1 of 13 games played. Grey names are games you haven't tried yet. Weekly trends show up after 2 weeks of play."_s);
    auto *train = view->findChild<QAbstractButton *>(u"brain_train_weakest"_s);
    ASSERT_TRUE(train && train->isVisibleTo(view.get()));
    // Memory is the only domain with a score, which also makes it the weakest. Domains without
    // results are not considered.
    EXPECT_EQ(train->text(), u"Train Memory in Games"_s);
    train->click();
    EXPECT_EQ(trained, 1);
}

TEST_F(ProfileCardTest, TwoWeeksLaterTheEarlierMapAndTheChangeShow)
{
    // Three games are just enough to draw the current map. Nothing is two weeks old yet, so there
    // is no earlier map and no legend entry for it.
    play(Game::stroop, 500);
    play(Game::digitSpan, 500);
    play(Game::reactionTest, 500);
    const auto view = card();
    EXPECT_TRUE(shown(*view, u"brain_skill_legend"_s));
    EXPECT_FALSE(shown(*view, u"brain_skill_legend_earlier"_s));
    EXPECT_FALSE(shown(*view, u"brain_skill_placeholder"_s));
    EXPECT_FALSE(view->findChild<SkillMap *>()->earlier().has_value());

    // Moves the clock on by 15 days in milliseconds, one more than the 14 days the card looks
    // back. The first plays are then a day older than the cut-off and make up the earlier map.
    clock->advance(15LL * 24 * 3600 * 1000);
    play(Game::stroop, 900);
    play(Game::digitSpan, 900);
    play(Game::reactionTest, 900);
    view->refresh();
    EXPECT_TRUE(shown(*view, u"brain_skill_legend_earlier"_s));
    EXPECT_TRUE(view->findChild<SkillMap *>()->earlier().has_value());
    const std::optional<int> now = engine.trainingIndexAt();
    // 1209600 seconds are 14 days. The expected change is worked out from the engine's own two
    // values, so the test does not depend on how the index is weighted.
    const std::optional<int> then = engine.trainingIndexAt(PreciseDateTime::now().addSecs(-1209600));
    ASSERT_TRUE(now && then);
    // The text checked next has an upward arrow, which is right only if the index has risen.
    ASSERT_GT(*now, *then);
    EXPECT_EQ(text(*view, u"brain_score_change"_s), u"▲ %1 in 2 weeks"_s.arg(*now - *then));
    EXPECT_TRUE(shown(*view, u"brain_score_change"_s));
}

} // namespace
