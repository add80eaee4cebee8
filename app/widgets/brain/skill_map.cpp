/*
 * Draws the radar-like map of game scores, with an optional earlier outline behind the current
 * one. setValues stores the scores and drops the cached geometry, a resize drops it too, and the
 * next paintEvent computes it again for the present size. paintMap then works from that geometry
 * and its other arguments alone, painting from back to front: rings, domain arcs, spokes, earlier
 * outline, current shape with its dots, labels.
 */
#include "widgets/brain/skill_map.h"

#include "data/domain_palette.h"
#include "ui/fonts.h"
#include "widgets/brain/skill_map_layout.h"

#include <cmath>
#include <numbers>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor mapPick(bool dark, QRgb darkValue, QRgb lightValue)
{
    return QColor::fromRgba(dark ? darkValue : lightValue);
}

QColor mapDomainColor(CognitiveDomain domain, bool dark)
{
    const DomainLook &look = DomainPalette::of(domain);
    return mapPick(dark, look.dark, look.light);
}

QPolygonF closedPolygon(const QList<QPointF> &points)
{
    // drawPolyline does not join the last point to the first, so the first is repeated. An empty
    // list stays empty, as it has no first point to repeat.
    QPolygonF polygon(points);
    if (!points.isEmpty())
        polygon.append(points.first());
    return polygon;
}

// A pen that draws dashes of the given length with gaps of 3, in logical pixels.
QPen dashedPen(const QColor &color, double width, double dash)
{
    // Qt measures dash patterns in pen widths, hence the division: at width 1.5 a dash of 4
    // becomes about 2.67 units and the gap 2 units, which is 4 and 3 pixels again. The flat cap
    // matters because QPen's default square cap would lengthen each dash into the gaps. The width
    // must not be zero.
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({dash / width, 3 / width});
    return pen;
}

double toDegrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

} // namespace

SkillMap::SkillMap(bool labels, QWidget *parent)
    : QWidget(parent)
    , m_labels(labels)
{
    setObjectName(QStringLiteral("skill_map"));
    // Stays until setValues first sees a change. The total is written out here but taken from
    // axisCount there, so keep the two equal.
    setAccessibleName(QStringLiteral("Skill map: 0 of 13 games played"));
}

// Defined here, where SkillMapGeometry is a complete type, as deleting m_geometry requires.
SkillMap::~SkillMap() = default;

void SkillMap::setValues(const GameScores &scores, const std::optional<GameScores> &earlier, bool dark)
{
    // An earlier state that cannot be drawn is stored as none, so the comparison below sees only
    // what would be visible. Two different undrawable states count as equal and cause no repaint.
    const std::optional<GameScores> drawnEarlier = SkillMapScores::canDraw(earlier) ? earlier : std::nullopt;
    if (scores == m_scores && drawnEarlier == m_earlier && dark == m_dark)
        return;
    m_scores = scores;
    m_earlier = drawnEarlier;
    m_dark = dark;
    m_geometry.reset();
    setAccessibleName(QStringLiteral("Skill map: %1 of %2 games played")
                          .arg(SkillMapScores::playedCount(m_scores))
                          .arg(SkillMapLayout::axisCount));
    update();
}

void SkillMap::paintEvent(QPaintEvent *)
{
    // Computed on the first paint after a reset, so several setValues calls between two paints
    // cost one layout.
    if (!m_geometry)
        m_geometry = std::make_unique<SkillMapGeometry>(SkillMapLayout::compute(size(), m_scores, m_earlier, m_labels));
    QPainter painter(this);
    paintMap(painter, *m_geometry, m_labels, m_dark);
}

void SkillMap::resizeEvent(QResizeEvent *)
{
    // No update call is needed, since Qt repaints a widget after a resize by default.
    m_geometry.reset();
}

void SkillMap::paintMap(QPainter &painter, const SkillMapGeometry &geometry, bool labels, bool dark)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mapPick(dark, 0xFF1E293B, 0xFFE2E8F0), 1));
    painter.drawPolyline(closedPolygon(geometry.halfRing));
    painter.drawPolyline(closedPolygon(geometry.fullRing));

    const double r = geometry.arcRadius;
    // drawArc takes the square around the whole circle and angles in sixteenths of a degree. A
    // start of -π/2, the top of the screen, becomes 1440, Qt's 90 degrees; a sweep of π/2 becomes
    // -1440, a clockwise quarter turn.
    const QRectF arcBox(geometry.centre.x() - r, geometry.centre.y() - r, 2 * r, 2 * r);
    for (const SkillMapGeometry::Arc &arc : geometry.arcs) {
        QPen pen(mapDomainColor(arc.domain, dark), labels ? 3 : 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts angles anticlockwise with y upwards: the screen's clockwise angles change sign.
        painter.drawArc(
            arcBox, int(std::lround(-toDegrees(arc.start) * 16)), int(std::lround(-toDegrees(arc.sweep) * 16)));
    }

    const QColor spoke = mapPick(dark, 0xFF334155, 0xFFCBD5E1);
    for (const SkillMapGeometry::Axis &axis : geometry.axes) {
        // Games not yet played get a dashed spoke, 3 px on and 3 px off.
        painter.setPen(axis.played ? QPen(spoke, 1) : dashedPen(spoke, 1, 3));
        painter.drawLine(geometry.centre, axis.rim);
    }

    if (!geometry.earlier.isEmpty()) {
        painter.setPen(dashedPen(mapPick(dark, 0xFF94A3B8, 0xFF64748B), 1.5, 4));
        painter.drawPolyline(closedPolygon(geometry.earlier));
    }

    // With too few points neither the shape nor its dots are drawn, and the rings, arcs, spokes
    // and labels stand alone.
    if (geometry.current.size() >= SkillMapScores::gamesToDraw) {
        QList<QPointF> points;
        for (const SkillMapGeometry::Point &point : geometry.current)
            points.append(point.at);
        const QColor line = mapPick(dark, 0xFF38BDF8, 0xFF0284C7);
        QColor fill = line;
        fill.setAlphaF(dark ? 0.18 : 0.14);
        QPainterPath path;
        path.addPolygon(closedPolygon(points));
        // Turns the seam at the first point into a proper corner, so the round join applies there
        // as well.
        path.closeSubpath();
        painter.fillPath(path, fill);
        QPen pen(line, 2);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // The brush is still empty from the start of the method, so this draws the outline only.
        // The dots change the brush, so they have to come after it.
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        const double outer = labels ? 4.2 : 3.2;
        const double inner = labels ? 3.2 : 2.4;
        for (const SkillMapGeometry::Point &point : geometry.current) {
            // A slightly larger disc goes under each dot and sets it off from the line: a rim of 1
            // px with labels and 0.8 px without.
            painter.setBrush(mapPick(dark, 0xFF0F172A, 0xFFFFFFFF));
            painter.drawEllipse(point.at, outer, outer);
            painter.setBrush(mapDomainColor(point.domain, dark));
            painter.drawEllipse(point.at, inner, inner);
        }
    }

    for (const SkillMapGeometry::Label &label : geometry.labels) {
        QFont font = Fonts::text(SkillMapLayout::labelSize, label.played ? 700 : 500);
        font.setFamily(QStringLiteral("Inter"));
        painter.setFont(font);
        // An unplayed game's label takes the dark theme's grey in the light one too: the lighter
        // grey of the light theme reads at less than 3:1 on a white card.
        painter.setPen(label.played ? mapDomainColor(label.domain, dark) : QColor::fromRgba(0xFF64748B));
        // TextDontClip draws a label in full even if its text is wider than the rectangle from the
        // layout.
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.text);
    }
}
