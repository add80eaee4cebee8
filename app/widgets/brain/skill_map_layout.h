#pragma once

#include "models/cognitive_domain.h"
#include "models/cognitive_game_type.h"
#include "models/skill_map_scores.h"

#include <optional>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Where every part of the skill map lies in a box, computed apart from painting so the figures
// can be checked as numbers. Angles are in radians on the screen (y grows downwards).
struct SkillMapGeometry
{
    struct Axis
    {
        CognitiveGameType game = CognitiveGameType::stroop;
        CognitiveDomain domain = CognitiveDomain::vorez;
        double angle = 0;
        QPointF rim; // the point at R
        bool played = false;
    };
    struct Arc
    {
        double start = 0;
        double sweep = 0;
        CognitiveDomain domain = CognitiveDomain::vorez;
    };
    struct Point
    {
        QPointF at;
        CognitiveDomain domain = CognitiveDomain::vorez;
    };
    struct Label
    {
        QString text;
        QRectF rect;
        bool played = false;
        CognitiveDomain domain = CognitiveDomain::vorez;
    };

    QPointF centre;
    double radius = 0;
    double arcRadius = 0;
    QList<Axis> axes; // clockwise from the top
    QList<QPointF> halfRing;
    QList<QPointF> fullRing;
    QList<Arc> arcs;
    QList<Point> current; // the played games' points; empty below three
    QList<QPointF> earlier; // empty unless the earlier scores can draw
    QList<Label> labels; // empty without labels
};

class SkillMapLayout final
{
public:
    SkillMapLayout() = delete;

    static constexpr int axisCount = 13;
    static constexpr double labelSize = 10;

    static QString shortLabel(CognitiveGameType game);
    static SkillMapGeometry compute(
        QSizeF box, const GameScores &scores, const std::optional<GameScores> &earlier, bool labels);
};
