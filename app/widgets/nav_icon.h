#pragma once

#include "nav_glyph.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

// A painted navigation icon: its glyph stroked on a 24 by 24 grid scaled to the square.
class NavIcon final : public QWidget
{
    Q_OBJECT

public:
    NavIcon(NavGlyph glyph, QColor color, int size, QWidget *parent = nullptr);

    void setGlyph(NavGlyph glyph);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    NavGlyph glyph() const { return m_glyph; }

    // The glyph's outline in grid units.
    static QPainterPath path(NavGlyph glyph);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavGlyph m_glyph;
    QColor m_color;
};
