/*
 * Turns a box size and two sets of scores into plain coordinates for the radar figure, without
 * painting. The radius is settled first, shrinking until the label texts fit when labels are
 * wanted; axes, rings, arcs and score points are then derived from that one radius. Position in
 * the engine's game order ties the parts together: index i gives the angle, label and score of the
 * same game, so the order must hold at least axisCount games.
 */
#include "widgets/brain/skill_map_layout.h"

#include "services/cognitive_engine.h"
#include "ui/fonts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QFontMetricsF>

namespace {

double axisAngle(int index)
{
    return 2 * std::numbers::pi * index / SkillMapLayout::axisCount - std::numbers::pi / 2;
}

QPointF onAxis(QPointF centre, double angle, double radius)
{
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

// Clamped to the ring: with a radius of 80, a score of 250 gives 20, and 1200 gives 80 like 1000.
double scoreRadius(double radius, double score)
{
    return radius * std::clamp(score / 1000.0, 0.0, 1.0);
}

QFont skillLabelFont(bool played)
{
    QFont font = Fonts::text(SkillMapLayout::labelSize, played ? 700 : 500);
    font.setFamily(QStringLiteral("Inter"));
    return font;
}

// Places the text outwards from its anchor. Where the cosine or sine is within 0.3 of zero, the
// text is centred on that coordinate instead: index 0 sits centred above its anchor, index 3
// starts at its anchor and is centred in height.
QRectF skillLabelRect(QPointF anchor, double angle, QSizeF size)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double x = std::abs(c) < 0.3 ? anchor.x() - size.width() / 2 : c > 0 ? anchor.x() : anchor.x() - size.width();
    const double y = std::abs(s) < 0.3 ? anchor.y() - size.height() / 2
        : s > 0                        ? anchor.y()
                                       : anchor.y() - size.height();
    return QRectF(QPointF(x, y), size);
}

// Flattens the two layers, so a missing entry and an entry without a score both read as not
// played.
std::optional<double> scoreOf(const GameScores &scores, CognitiveGameType game)
{
    const std::optional<std::optional<double>> entry = scores.value(game);
    return entry ? *entry : std::nullopt;
}

} // namespace

QString SkillMapLayout::shortLabel(CognitiveGameType game)
{
    switch (game) {
    case CognitiveGameType::stroop:
        return QStringLiteral("Stroop");
    case CognitiveGameType::flanker:
        return QStringLiteral("Arrows");
    case CognitiveGameType::objectTracking:
        return QStringLiteral("Tracking");
    case CognitiveGameType::sart:
        return QStringLiteral("Sustained");
    case CognitiveGameType::nBack:
        return QStringLiteral("N-Back");
    case CognitiveGameType::memoryGrid:
        return QStringLiteral("Grid");
    case CognitiveGameType::digitSpan:
        return QStringLiteral("Digits");
    case CognitiveGameType::wordRecall:
        return QStringLiteral("Words");
    case CognitiveGameType::reactionTest:
        return QStringLiteral("Reaction");
    case CognitiveGameType::schulteTable:
        return QStringLiteral("Schulte");
    case CognitiveGameType::mentalMath:
        return QStringLiteral("Math");
    case CognitiveGameType::logicPatterns:
        return QStringLiteral("Patterns");
    case CognitiveGameType::stellwickConnections:
        return QStringLiteral("Connect");
    }
    return {};
}

SkillMapGeometry SkillMapLayout::compute(
    QSizeF box, const GameScores &scores, const std::optional<GameScores> &earlier, bool labels)
{
    SkillMapGeometry geometry;
    geometry.centre = QPointF(box.width() / 2, box.height() / 2);
    const auto &order = CognitiveEngine::skillMapOrder();
    double radius = std::min(box.width(), box.height()) / 2 - 8;

    if (labels) {
        struct Text
        {
            QString text;
            QSizeF size;
            bool played;
        };
        QList<Text> texts;
        for (CognitiveGameType game : order) {
            const bool played = scoreOf(scores, game).has_value();
            const QString text = shortLabel(game) + (played ? QString() : QStringLiteral(" –"));
            const QFontMetricsF metrics(skillLabelFont(played));
            texts.append({text, QSizeF(metrics.horizontalAdvance(text), metrics.height()), played});
        }
        const QRectF allowed = QRectF(QPointF(0, 0), box).adjusted(2, 2, -2, -2);
        const auto rectsAt = [&](double r) {
            QList<QRectF> rects;
            for (int i = 0; i < axisCount; ++i)
                rects.append(
                    skillLabelRect(onAxis(geometry.centre, axisAngle(i), r + 14), axisAngle(i), texts[i].size));
            return rects;
        };
        QList<QRectF> rects = rectsAt(radius);
        // Steps down until the label boxes lie inside the allowed area, giving up at 20 even if
        // they do not. The boxes are redone after each step, so the ones stored below belong to
        // the final radius.
        while (radius > 20) {
            if (std::all_of(rects.begin(), rects.end(), [&](const QRectF &rect) { return allowed.contains(rect); }))
                break;
            radius -= 1;
            rects = rectsAt(radius);
        }
        for (int i = 0; i < axisCount; ++i)
            geometry.labels.append({texts[i].text, rects[i], texts[i].played, domainOf(order[i])});
    }

    geometry.radius = radius;
    geometry.arcRadius = radius + 5;
    constexpr double gap = 0.1;
    for (int i = 0; i < axisCount; ++i) {
        const CognitiveGameType game = order[i];
        const double angle = axisAngle(i);
        const bool played = scoreOf(scores, game).has_value();
        geometry.axes.append({game, domainOf(game), angle, onAxis(geometry.centre, angle, radius), played});
        geometry.halfRing.append(onAxis(geometry.centre, angle, radius / 2));
        geometry.fullRing.append(onAxis(geometry.centre, angle, radius));
        // Centred on its axis: of a slot of about 0.483 radians the arc takes 0.383, starting
        // 0.192 before the axis, which leaves 0.1 between neighbours.
        geometry.arcs.append(
            {angle - std::numbers::pi / axisCount + gap / 2, 2 * std::numbers::pi / axisCount - gap, domainOf(game)});
    }

    if (SkillMapScores::canDraw(scores)) {
        for (int i = 0; i < axisCount; ++i) {
            // A game without a score is skipped, so the outline joins its played neighbours
            // directly; a score of 0 does get a point, at the centre.
            if (const std::optional<double> score = scoreOf(scores, order[i]))
                geometry.current.append(
                    {onAxis(geometry.centre, axisAngle(i), scoreRadius(radius, *score)), domainOf(order[i])});
        }
    }
    // The loop dereferences the earlier scores, so canDraw has to be false when there are none.
    if (SkillMapScores::canDraw(earlier)) {
        for (int i = 0; i < axisCount; ++i) {
            if (const std::optional<double> score = scoreOf(*earlier, order[i]))
                geometry.earlier.append(onAxis(geometry.centre, axisAngle(i), scoreRadius(radius, *score)));
        }
    }
    return geometry;
}
