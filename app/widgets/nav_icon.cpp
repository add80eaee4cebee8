/*
 * Draws the navigation icons as stroked outlines on a 24 by 24 grid. path builds the contour for a
 * glyph in grid units, with arcTo supplying the rounded parts from end points and a radius, and
 * paintEvent scales that grid to the widget. The setters repaint only when the value really
 * changes.
 */
#include "nav_icon.h"

#include <cmath>
#include <QPainter>

namespace {
// An arc of radius r from the current point to (x, y) bulging to the given side.
void arcTo(QPainterPath &path, double x, double y, double r, bool clockwise)
{
    // The arc starts where the path stands, so a moveTo or lineTo must come first. The end point
    // has to differ from it, as the normal below is divided by the chord's length.
    const QPointF a = path.currentPosition();
    const QPointF b(x, y);
    const QPointF mid = (a + b) / 2;
    const QPointF chord = b - a;
    const double half = std::hypot(chord.x(), chord.y()) / 2;
    // The distance from the chord's middle to the centre, by Pythagoras. The floor of zero keeps
    // the root valid when the chord is as long as the diameter and rounding tips the difference
    // below zero.
    const double toCentre = std::sqrt(qMax(0.0, r * r - half * half));
    // Normal of the chord; the centre lies on the inner side of the bulge.
    QPointF normal(-chord.y() / (2 * half), chord.x() / (2 * half));
    if (!clockwise)
        normal = -normal;
    // For the house's lower right corner, from (21, 20) to (19, 22) with radius 2, the middle is
    // (20, 21) and the centre comes out at (19, 20).
    const QPointF centre = mid + normal * toCentre;
    // Qt counts angles anticlockwise with y pointing up, hence the negated y. In that corner the
    // start is 0 and the end -90.
    const double start = std::atan2(-(a.y() - centre.y()), a.x() - centre.x()) * 180 / M_PI;
    double end = std::atan2(-(b.y() - centre.y()), b.x() - centre.x()) * 180 / M_PI;
    // atan2 stays within -180 to 180, so the difference may go the long way round: from -90 to 180
    // it is 270, which the clockwise case turns into -90.
    double sweep = end - start;
    // On screen (y down) clockwise means a negative sweep in Qt's angles.
    if (clockwise && sweep > 0)
        sweep -= 360;
    if (!clockwise && sweep < 0)
        sweep += 360;
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), start, sweep);
}
} // namespace

NavIcon::NavIcon(NavGlyph glyph, QColor color, int size, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_color(color)
{
    setFixedSize(size, size);
}

void NavIcon::setGlyph(NavGlyph glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    update();
}

void NavIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QPainterPath NavIcon::path(NavGlyph glyph)
{
    QPainterPath p;
    switch (glyph) {
    case NavGlyph::home:
        // The outline runs clockwise on screen, so its corners are clockwise arcs. Closing it
        // draws the left wall from (3, 20) up to (3, 9); the door that follows is left open at the
        // bottom.
        p.moveTo(3, 9);
        p.lineTo(12, 2);
        p.lineTo(21, 9);
        p.lineTo(21, 20);
        arcTo(p, 19, 22, 2, true);
        p.lineTo(5, 22);
        arcTo(p, 3, 20, 2, true);
        p.closeSubpath();
        p.moveTo(9, 22);
        p.lineTo(9, 12);
        p.lineTo(15, 12);
        p.lineTo(15, 22);
        break;
    case NavGlyph::schedule:
        p.addRoundedRect(QRectF(3, 4, 18, 18), 2, 2);
        p.moveTo(16, 2);
        p.lineTo(16, 6);
        p.moveTo(8, 2);
        p.lineTo(8, 6);
        p.moveTo(3, 10);
        p.lineTo(21, 10);
        break;
    case NavGlyph::vorez:
        for (const bool right : {false, true}) {
            // Mirrors about the middle of the grid: 9.5 becomes 14.5, while 12 stays put, so both
            // lobes share the centre line.
            const auto x = [right](double v) { return right ? 24 - v : v; };
            const bool outward = !right; // clockwise for the left lobe, mirrored for the right
            p.moveTo(x(9.5), 2);
            arcTo(p, x(12), 4.5, 2.5, outward);
            p.lineTo(x(12), 19.5);
            arcTo(p, x(7.04), 19.94, 2.5, outward);
            arcTo(p, x(4.08), 16.86, 2.5, outward);
            arcTo(p, x(3.74), 11.28, 3, outward);
            arcTo(p, x(5.06), 7.04, 2.5, outward);
            arcTo(p, x(7.04), 4.04, 2.5, outward);
            arcTo(p, x(9.5), 2, 2.5, outward);
            p.closeSubpath();
        }
        break;
    case NavGlyph::notes:
        // The sheet is traced anticlockwise, the other way round from the house, so its arcs take
        // false. Closing it from (20, 8) to (14, 2) draws the slanted corner, and the next three
        // points add the fold.
        p.moveTo(14, 2);
        p.lineTo(6, 2);
        arcTo(p, 4, 4, 2, false);
        p.lineTo(4, 20);
        arcTo(p, 6, 22, 2, false);
        p.lineTo(18, 22);
        arcTo(p, 20, 20, 2, false);
        p.lineTo(20, 8);
        p.closeSubpath();
        p.moveTo(14, 2);
        p.lineTo(14, 8);
        p.lineTo(20, 8);
        p.moveTo(16, 13);
        p.lineTo(8, 13);
        p.moveTo(16, 17);
        p.lineTo(8, 17);
        p.moveTo(10, 9);
        p.lineTo(8, 9);
        break;
    }
    return p;
}

void NavIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale, so the icon is never stretched. The pen scales along: at 48
    // pixels the factor is 2 and the line is 4 pixels wide.
    const double scale = qMin(width(), height()) / 24.0;
    painter.scale(scale, scale);
    painter.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path(m_glyph));
}
