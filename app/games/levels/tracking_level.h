#pragma once

#include "games/levels/tracking_twist.h"
#include "games/levels/tracking_wall.h"

#include <functional>
#include <optional>
#include <QPointF>
#include <QStringList>
#include <vector>

class LevelRandom;

// One playable configuration of the object-tracking game: a campaign level from the constant
// table (of) or the formula for adaptive play (adaptive). Sizes and speeds are in arena widths.
class TrackingLevel
{
public:
    // Clamps the level to 1..100.
    static TrackingLevel of(int level);
    // The configuration for the engine's adaptive level (1..20).
    static TrackingLevel adaptive(int level);
    // The first campaign level whose row has this fixed twist, or 101.
    static int introducedAt(TrackingTwist twist);

    // Empty outside the campaign and at level 1.
    QStringList newRules() const;
    // The chance that a round without a fixed twist brings a random one.
    double twistChance() const;
    std::vector<TrackingTwist> randomPool() const;
    std::optional<TrackingTwist> rollTwist(LevelRandom &random) const;
    std::vector<TrackingWall> rollWalls(LevelRandom &random) const;
    // Start positions, in acceptance order; the game makes the first maxTargets the targets.
    std::vector<QPointF> placeBalls(LevelRandom &random, const std::vector<TrackingWall> &roundWalls) const;

    int level;
    int maxTargets;
    int balls;
    double speed;
    double ballRadius;
    int previewMs;
    int trackMs;
    double turnChance;
    int walls;
    bool numbered;
    std::optional<TrackingTwist> twist;
    bool surprise;
    bool isCampaign;

private:
    static int firstLevel(const std::function<bool(const TrackingLevel &)> &test);
};
