#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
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
    // Whether this ring has the colours and stroke of `other`, whatever its progress.
    bool hasStyleOf(const RingPainter &other) const;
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
    // The part of `widget` where `ring` would look unlike the picture: none, the whole ring, or,
    // when the arc's end has only crept on, the boxes of its old and new ends. Only that part is
    // drawn again, so a running session's ring costs a few hundred pixels every few seconds.
    QRect staleArea(const RingPainter &ring, const QWidget &widget) const;
    void paint(QPainter &painter, const RingPainter &ring, const QWidget &widget);

private:
    // Whether the picture has the widget's size and pixel ratio.
    bool fits(const QWidget &widget) const;

    QPixmap m_picture;
    RingPainter m_drawn;
};
