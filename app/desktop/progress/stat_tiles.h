#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class StatTile;

// The week's statistics as equal tiles in rows of 4, 2 or 1 by the width (see tilesPerRow).
class StatTiles final : public QWidget
{
    Q_OBJECT

public:
    struct Tile
    {
        QString label;
        QString spoken;
        QString value;
    };

    explicit StatTiles(QWidget *parent = nullptr);

    // The number of tiles is fixed by the first call.
    void setTiles(const QList<Tile> &tiles);
    QList<QWidget *> tiles() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the tiles inside the width; returns the height they take.
    int place(int width, bool apply) const;

    QList<StatTile *> m_tiles;
};
