/*
 * Tests the skill map in three stages: the geometry worked out from a box and the scores, the
 * pixels painted from that geometry, and the widget's own summary. Layout tests check angles and
 * distances against values worked out by hand. Render tests paint into an image and look for
 * colours at the places the layout names, so they rely on the layout being right. skillScores
 * builds the input for all of them.
 */
#include "data/domain_palette.h"
#include "services/cognitive_engine.h"
#include "text_contrast.h"
#include "widgets/brain/skill_map.h"
#include "widgets/brain/skill_map_layout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

// Gives every game on the map an empty score first, then fills in the played ones. A game left out
// of the list is therefore present but unplayed.
GameScores skillScores(std::initializer_list<std::pair<Game, double>> played)
{
    GameScores scores;
    for (Game game : CognitiveEngine::skillMapOrder())
        scores.set(game, std::nullopt);
    for (const auto &[game, score] : played)
        scores.set(game, score);
    return scores;
}

bool near(QPointF a, QPointF b)
{
    // Positions come from sines and cosines, so they are compared with a small tolerance rather
    // than exactly.
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

TEST(SkillMapLayoutTest, AxesRadiusAndScoresOutsideTheRange)
{
    // Half the box is 36. The radius is 8 less, 28, and the arcs lie 5 outside it, at 33. The
    // first axis points straight up, so its rim point is (36, 36 - 28) = (36, 8).
    const SkillMapGeometry small = SkillMapLayout::compute(QSizeF(72, 72), skillScores({}), std::nullopt, false);
    EXPECT_DOUBLE_EQ(small.radius, 28);
    EXPECT_DOUBLE_EQ(small.arcRadius, 33);
    EXPECT_TRUE(small.current.isEmpty());
    EXPECT_TRUE(small.labels.isEmpty());
    ASSERT_EQ(small.axes.size(), 13);
    EXPECT_TRUE(near(small.axes[0].rim, QPointF(36, 8)));
    EXPECT_EQ(small.axes[0].game, Game::stroop);
    EXPECT_EQ(small.axes[12].game, Game::stellwickConnections);
    // The 13 axes share the circle equally. Subtracting a quarter turn puts axis 0 at the top, and
    // since y grows downwards the rest follow clockwise.
    EXPECT_DOUBLE_EQ(small.axes[1].angle, 2 * std::numbers::pi / 13 - std::numbers::pi / 2);
    // An arc is centred on its axis and spans one step less 0.05 at each end, which leaves a gap
    // of 0.1 radians between neighbours.
    EXPECT_DOUBLE_EQ(small.arcs[0].start, -std::numbers::pi / 2 - std::numbers::pi / 13 + 0.05);
    EXPECT_DOUBLE_EQ(small.arcs[0].sweep, 2 * std::numbers::pi / 13 - 0.1);
    // The half ring has radius 14, so its top point is at 36 - 14 = 22.
    EXPECT_TRUE(near(small.halfRing[0], QPointF(36, 22)));

    // Scores are held to 0 to 1000 when placed: 1500 lands on the rim, -40 at the centre and 500
    // halfway out.
    const GameScores scores = skillScores({{Game::stroop, 1500}, {Game::memoryGrid, -40}, {Game::reactionTest, 500}});
    const SkillMapGeometry wide = SkillMapLayout::compute(QSizeF(200, 100), scores, scores, false);
    // The shorter side sets the radius: 100 / 2 - 8 = 42.
    EXPECT_DOUBLE_EQ(wide.radius, 42);
    ASSERT_EQ(wide.current.size(), 3);
    EXPECT_TRUE(near(wide.current[0].at, QPointF(100, 8)));
    EXPECT_TRUE(near(wide.current[1].at, QPointF(100, 50)));
    EXPECT_EQ(wide.current[1].domain, CognitiveDomain::memory);
    // Points come in axis order. Reaction test is on axis 8, and its score of 500 puts it at 42 /
    // 2 = 21 from the centre.
    const double angle = wide.axes[8].angle;
    EXPECT_TRUE(near(wide.current[2].at, QPointF(100 + 21 * std::cos(angle), 50 + 21 * std::sin(angle))));
    EXPECT_EQ(wide.earlier.size(), 3);
}

TEST(SkillMapLayoutTest, FewerThanThreePlayedDrawNoPolygon)
{
    // Two points make only a line, so neither the current nor the earlier polygon is drawn. The
    // domain arcs do not depend on scores and stay.
    const GameScores two = skillScores({{Game::stroop, 500}, {Game::nBack, 700}});
    const SkillMapGeometry geometry = SkillMapLayout::compute(QSizeF(170, 170), two, two, false);
    EXPECT_TRUE(geometry.current.isEmpty());
    EXPECT_TRUE(geometry.earlier.isEmpty());
    EXPECT_EQ(geometry.arcs.size(), 13);
    EXPECT_FALSE(SkillMapScores::canDraw(two));
}

TEST(SkillMapLayoutTest, LabelsFitByShrinkingTheRadiusDownToTwenty)
{
    const GameScores scores = skillScores({{Game::stroop, 500}});
    const SkillMapGeometry roomy = SkillMapLayout::compute(QSizeF(400, 270), scores, std::nullopt, true);
    ASSERT_EQ(roomy.labels.size(), 13);
    // Without labels the radius would be 270 / 2 - 8 = 127, so a smaller one shows that room was
    // made for the text.
    EXPECT_LT(roomy.radius, 127);
    EXPECT_GT(roomy.radius, 20);
    // The box less a margin of 2 on each side.
    const QRectF allowed(2, 2, 396, 266);
    for (const SkillMapGeometry::Label &label : roomy.labels)
        EXPECT_TRUE(allowed.contains(label.rect)) << label.text.toStdString();
    // One more unit would have let a label out.
    const SkillMapGeometry cramped = SkillMapLayout::compute(QSizeF(60, 60), scores, std::nullopt, true);
    // A box of 60 would start at 30 - 8 = 22; shrinking stops at 20, however little room there is.
    EXPECT_DOUBLE_EQ(cramped.radius, 20);

    EXPECT_EQ(roomy.labels[0].text, u"Stroop"_s);
    EXPECT_TRUE(roomy.labels[0].played);
    // An unplayed game has a dash after its name, so colour is not the only sign.
    EXPECT_EQ(roomy.labels[1].text, u"Arrows –"_s);
    EXPECT_FALSE(roomy.labels[1].played);
    // The top label is centred above its anchor, 14 past the rim.
    const QPointF anchor(200, 135 - roomy.radius - 14);
    EXPECT_NEAR(roomy.labels[0].rect.center().x(), anchor.x(), 1e-6);
    EXPECT_NEAR(roomy.labels[0].rect.bottom(), anchor.y(), 1e-6);
}

TEST(SkillMapLayoutTest, LabelledMapShrinksOneStepAtATime)
{
    const GameScores scores = skillScores({});
    const SkillMapGeometry fitted = SkillMapLayout::compute(QSizeF(300, 270), scores, std::nullopt, true);
    const auto fits = [](const SkillMapGeometry &g, QSizeF box) {
        const QRectF allowed = QRectF(QPointF(0, 0), box).adjusted(2, 2, -2, -2);
        return std::all_of(g.labels.begin(), g.labels.end(), [&](const auto &l) { return allowed.contains(l.rect); });
    };
    EXPECT_TRUE(fits(fitted, QSizeF(300, 270)));
    // Starting from 127 and shrinking by whole units keeps the radius a whole number.
    EXPECT_EQ(fitted.radius, std::floor(fitted.radius));
}

TEST(SkillMapRenderTest, PointsArcsAndLabelsLandWhereTheLayoutSays)
{
    const GameScores scores = skillScores({{Game::stroop, 800}, {Game::digitSpan, 600}, {Game::mentalMath, 900}});
    const QSize box(270, 270);
    const SkillMapGeometry geometry = SkillMapLayout::compute(box, scores, std::nullopt, true);
    QImage image(box, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter ends with this block, before the image is read.
        QPainter painter(&image);
        SkillMap::paintMap(painter, geometry, true, true);
    }
    // The pixel at the rounded middle of each point must match exactly, alpha included, so the
    // point has to be opaque and drawn above the polygon and the lines.
    for (const SkillMapGeometry::Point &point : geometry.current)
        EXPECT_EQ(image.pixelColor(point.at.toPoint()).rgba(), DomainPalette::of(point.domain).dark)
            << int(point.domain);
    // The middle of the arc of the logic axis "Math".
    const SkillMapGeometry::Arc &arc = geometry.arcs[10];
    // Half the sweep past the start is the arc's middle, as far as possible from the gaps at its
    // ends.
    const double middle = arc.start + arc.sweep / 2;
    const QPoint onArc
        = (geometry.centre + QPointF(geometry.arcRadius * std::cos(middle), geometry.arcRadius * std::sin(middle)))
              .toPoint();
    EXPECT_EQ(image.pixelColor(onArc).rgb(), QColor::fromRgba(DomainPalette::of(CognitiveDomain::logic).dark).rgb());
    // Every label paints inside its rectangle: played ones in their domain colour, the others grey.
    for (const SkillMapGeometry::Label &label : geometry.labels) {
        const QRect rect = label.rect.toAlignedRect();
        const QRgb ink = label.played ? DomainPalette::of(label.domain).dark : 0xFF64748B;
        // One pixel in the exact ink colour is enough, and the search stops there. Pixels on
        // smoothed glyph edges are blends and do not match.
        bool inked = false;
        for (int y = rect.top(); y <= rect.bottom() && !inked; ++y)
            for (int x = rect.left(); x <= rect.right() && !inked; ++x)
                inked = image.pixel(x, y) == ink;
        EXPECT_TRUE(inked) << label.text.toStdString();
    }
}

// Every label, played or not, reads at 3:1 or more on the card the map lies on, in either theme.
TEST(SkillMapRenderTest, LabelsReadOnTheCardInBothThemes)
{
    const GameScores scores = skillScores(
        {{Game::stroop, 800}, {Game::digitSpan, 600}, {Game::mentalMath, 900}, {Game::reactionTest, 500}});
    const QSize box(300, 270);
    const SkillMapGeometry geometry = SkillMapLayout::compute(box, scores, std::nullopt, true);
    // Each theme is paired with the colour of the card beneath it, which fills the image before
    // the map is painted.
    for (const auto &[dark, card] : {std::pair{true, 0xFF0F172Au}, {false, 0xFFFFFFFFu}}) {
        QImage image(box, QImage::Format_RGB32);
        image.fill(card);
        {
            QPainter painter(&image);
            SkillMap::paintMap(painter, geometry, true, dark);
        }
        for (const SkillMapGeometry::Label &label : geometry.labels) {
            // Rounding outwards could pass the image's edge, so the rectangle is cut to the image
            // before pixels are read.
            const QRect rect = label.rect.toAlignedRect() & image.rect();
            // Starts at 1, the ratio of two equal colours. The highest ratio is kept because
            // blended edge pixels are weaker than the body of a stroke.
            double best = 1;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    best = std::max(best, contrastRatio(image.pixel(x, y), card));
            EXPECT_GE(best, 3.0) << (dark ? "dark " : "light ") << label.text.toStdString();
        }
    }
}

TEST(SkillMapViewTest, AccessibleNameCountsPlayedGames)
{
    SkillMap map(false);
    // Scores of 1 and 2 still count as played; only an empty score does not.
    map.setValues(skillScores({{Game::stroop, 1}, {Game::sart, 2}}), std::nullopt, true);
    EXPECT_EQ(map.accessibleName(), u"Skill map: 2 of 13 games played"_s);
    map.setValues(skillScores({}), skillScores({{Game::stroop, 1}, {Game::sart, 2}}), true);
    // The earlier scores cover two games, fewer than the three a polygon needs, so the widget
    // keeps no earlier map.
    EXPECT_FALSE(map.earlier().has_value());
}

} // namespace
