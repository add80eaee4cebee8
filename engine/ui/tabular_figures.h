#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Figures that keep their width while they change. Qt 6.4 cannot switch on a face's tabular
// digits, so every digit is laid out in a cell as wide as the face's widest digit; other
// characters keep their own advance. Every countdown and statistic draws through this.
class TabularFigures final
{
public:
    TabularFigures() = delete;

    static double digitCell(const QFont &font);
    static double width(const QFont &font, const QString &text);
    // Paints one line aligned in the rectangle (horizontal and vertical alignment flags).
    static void paint(
        QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QFont &font, const QString &text);
};
