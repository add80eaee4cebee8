#pragma once

#include <QRectF>
#include <QWidget>

// A painted game board that keeps itself square: as tall as it is wide, 420 px when it may
// choose, and drawn in the largest square centred in it.
class SquareBoard : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    QSize sizeHint() const override { return {420, 420}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    // The largest square centred in the board, its side scaled by `share`.
    QRectF square(double share = 1.0) const;
};
