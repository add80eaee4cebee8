#pragma once

#include <QColor>

class QPainter;
class QSizeF;

// How a countdown ring is drawn (the desktop session page and the phone's running-session screen):
// the whole circle in the track colour, then, above 0, an arc from 12 o'clock clockwise over the
// progress share of the circle, with round ends.
struct RingPainter
{
    double progress = 0;
    QColor trackColor;
    QColor arcColor;

    // The session pages' rings; the mini timer draws a thinner one.
    double strokeWidth = 12;
    double inset = 6; // from the widget's edge to the middle of the stroke

    void paint(QPainter &painter, const QSizeF &size) const;
    // Whether a change from the old values needs a new picture.
    bool shouldRepaint(const RingPainter &old) const;
};
