#pragma once

#include <QColor>
#include <QList>
#include <QObject>

class GameFade;
class QWidget;

// How one painted cell of a game grid looks. A colour left transparent draws nothing; `mark` is
// the cell's symbol (0 for none), drawn in `ink`.
struct CellLook
{
    QColor fill;
    QColor edge;
    QColor ink;
    QColor glow;
    char16_t mark = 0;

    bool operator==(const CellLook &) const = default;
};

// The looks of a painted grid's cells, each changing over the same short time when it changes,
// on the engine's clock. A cell that changes again mid-change turns from the look it shows.
class CellLookFades final : public QObject
{
    Q_OBJECT

public:
    // Repaints `view` while any cell is changing.
    CellLookFades(int durationMs, QWidget *view);

    // The looks the cells head for. A new number of cells (a new grid) shows its looks at once.
    void setLooks(const QList<CellLook> &looks);
    // What cell `cell` shows now; a mark that goes keeps showing while its ink fades.
    CellLook shown(int cell) const;
    const GameFade &fade(int cell) const { return *m_fades.at(cell); }
    int count() const { return int(m_to.size()); }

private:
    int m_durationMs;
    QWidget *m_view;
    QList<CellLook> m_from;
    QList<CellLook> m_to;
    QList<GameFade *> m_fades;
};
