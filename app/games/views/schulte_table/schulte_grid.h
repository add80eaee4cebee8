#pragma once

#include "games/views/game_kit/square_board.h"

#include <optional>
#include <QRectF>

class CellLookFades;
class SchulteRun;

// The painted Schulte table. Labels are tilted, sized by their cell's style and fitted to the
// cell; a press anywhere in a cell taps that position, whatever its label looks like.
class SchulteGrid final : public SquareBoard
{
    Q_OBJECT

public:
    explicit SchulteGrid(SchulteRun &run, QWidget *parent = nullptr);

    // Where cell "schulte_cell_<item + 1>" is drawn, in this widget's coordinates (read-only,
    // for tests and assistive tools).
    QRectF cellRect(int position) const;
    QRectF itemRect(int item) const;
    std::optional<int> positionAt(const QPointF &point) const;
    // The label's pixel size after fitting its tilted box into the cell.
    double labelSize(int position) const;
    // Each cell's look, changing over cellFadeMs.
    const CellLookFades &cellLooks() const { return *m_looks; }

    static constexpr int cellFadeMs = 150;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refreshLooks();

    SchulteRun &m_run;
    CellLookFades *m_looks;
};
