#pragma once

#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/game_kit/square_board.h"

#include <optional>
#include <QEasingCurve>
#include <QImage>
#include <QPolygonF>

class ClockTimer;
class MemoryGridRun;
class QPainter;

// The painted grid of the memory-grid game. The whole square turns with the run's rotation
// (ease-in-out over 650 ms, following the engine's clock); a press is mapped back through the
// rotation drawn at that moment to the tile's own number.
class MemoryGridBoard final : public SquareBoard
{
    Q_OBJECT

public:
    explicit MemoryGridBoard(MemoryGridRun &run, QWidget *parent = nullptr);

    // Where tile "grid_tile_<tile>" is drawn, in this widget's coordinates (read-only, for tests
    // and assistive tools).
    QPolygonF tileShape(int tile) const;
    QPointF tileCentre(int tile) const;
    std::optional<int> tileAt(const QPointF &point) const;
    // The rotation drawn now, in whole turns.
    double shownRotation() const { return m_shown; }
    const ClockTimer &turnTicker() const { return *m_turnTicker; }
    // Each tile's look, changing over tileFadeMs.
    const CellLookFades &tileLooks() const { return *m_looks; }

    static constexpr int tileFadeMs = 180;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void startTurn(double from, double to);
    void stepTurn();
    double spacing() const;
    QRectF cellRect(int tile) const; // before rotation
    QTransform rotationTransform() const;
    void refreshLooks();
    void paintTiles(QPainter &painter) const;
    // False while the looks still change: the tiles are then drawn one by one.
    bool refreshTurnPicture();

    MemoryGridRun &m_run;
    ClockTimer *m_turnTicker;
    CellLookFades *m_looks;
    QEasingCurve m_easing;
    double m_shown = 0;
    double m_turnFrom = 0;
    double m_turnTo = 0;
    qint64 m_turnStart = 0;
    // The tiles drawn straight, for the frames of a turn, and the looks they were drawn with.
    QImage m_turnPicture;
    QPointF m_turnPictureAt;
    QList<CellLook> m_turnPictureLooks;
    QList<CellLook> m_lastTurnLooks;
};
