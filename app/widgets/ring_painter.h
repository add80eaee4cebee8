#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

class QPainter;
class QSizeF;
class QWidget;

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
    // Whether this ring, drawn at this size, would look the same as `other`: the arc's end moves
    // by less than half a pixel, which at a 300 px ring is three seconds in four of a two-hour session.
    bool looksLike(const RingPainter &other, const QSizeF &size) const;
};

// A session ring kept as a picture: stroking a thick antialiased circle costs more than the rest of
// a running session's per-second refresh, and the countdown drawn above it repaints the ring's
// middle every second.
class RingPicture
{
public:
    // Whether painting `ring` on `widget` needs a new picture.
    bool isStale(const RingPainter &ring, const QWidget &widget) const;
    void paint(QPainter &painter, const RingPainter &ring, const QWidget &widget);

private:
    QPixmap m_picture;
    RingPainter m_drawn;
};
