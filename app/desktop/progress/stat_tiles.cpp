/*
 * Arranges bordered statistic tiles of equal width in rows, computing their positions itself
 * instead of using a QLayout. The arithmetic is in place: with apply false it only measures, for
 * heightForWidth and sizeHint, and with apply true it also moves the tiles, for setTiles and
 * resizeEvent. The first non-empty list given to setTiles creates the tiles, and later lists only
 * change their contents.
 */
#include "desktop/progress/stat_tiles.h"

#include "desktop/progress/progress_texts.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <algorithm>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int statTileGap = 12;
} // namespace

// One statistic: its label above its value in a bordered box.
class StatTile final : public QWidget
{
public:
    StatTile()
        : m_label(new DeskTextLabel(QString(), Fonts::text(12.5), &Desk::mutedText))
        , m_value(new TabularLabel)
    {
        m_value->setTextFont(Fonts::text(26, 800));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(6);
        column->addWidget(m_label);
        column->addWidget(m_value);
        // Keeps label and value at the top when a taller neighbour stretches the row.
        column->addStretch(1);
    }

    void set(const StatTiles::Tile &tile)
    {
        m_label->setText(tile.label);
        m_value->setText(tile.value);
        m_value->followColor(&Desk::text);
        setAccessibleName(tile.label + QStringLiteral(": ") + tile.spoken);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::hairline(), 1));
        painter.setBrush(Desk::surface());
        // The half-pixel inset keeps the one-pixel outline inside the widget, where it would
        // otherwise be clipped at the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }

private:
    DeskTextLabel *m_label;
    TabularLabel *m_value;
};

StatTiles::StatTiles(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktop_stat_tiles"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StatTiles::setTiles(const QList<Tile> &tiles)
{
    if (m_tiles.isEmpty()) {
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            auto *tile = new StatTile;
            tile->setParent(this);
            tile->setObjectName(QStringLiteral("desktop_stat_tile_%1").arg(i));
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            tile->show();
            m_tiles.append(tile);
        }
        updateGeometry();
        place(width(), true);
    }
    // Entries beyond the existing tiles are ignored. With a shorter list, the remaining tiles keep
    // their earlier contents.
    for (qsizetype i = 0; i < std::min(tiles.size(), m_tiles.size()); ++i)
        m_tiles[i]->set(tiles[i]);
}

QList<QWidget *> StatTiles::tiles() const
{
    return {m_tiles.begin(), m_tiles.end()};
}

int StatTiles::place(int width, bool apply) const
{
    const int perRow = DeskProgressTexts::tilesPerRow(width);
    // At 716 wide with 4 tiles per row this gives (716 - 12 * 3) / 4 = 170. The division rounds
    // down, so a few pixels may stay free on the right, and a width too small for the gaps gives
    // 0.
    const int tileWidth = std::max(0, (width - statTileGap * (perRow - 1)) / perRow);
    int top = 0;
    for (qsizetype start = 0; start < m_tiles.size(); start += perRow) {
        int rowHeight = 0;
        const qsizetype end = std::min(m_tiles.size(), start + perRow);
        for (qsizetype i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, m_tiles[i]->sizeHint().height());
        if (apply) {
            // A short last row keeps the width of a full one.
            for (qsizetype i = start; i < end; ++i)
                m_tiles[i]->setGeometry(int(i - start) * (tileWidth + statTileGap), top, tileWidth, rowHeight);
        }
        top += rowHeight + statTileGap;
    }
    // Each row adds a gap after itself, so the last one is taken off. Without tiles the difference
    // is -12 and the result is 0.
    return std::max(0, top - statTileGap);
}

int StatTiles::heightForWidth(int width) const
{
    return place(width, false);
}

QSize StatTiles::sizeHint() const
{
    return QSize(716, heightForWidth(716));
}

void StatTiles::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}
