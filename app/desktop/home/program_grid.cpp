/*
 * Lays out one tile per program and the add tile behind them in a grid whose column count follows
 * the width. columnsFor() is the single source of the column maths: heightForWidth() uses it to
 * tell the parent layout the height and place() to position the tiles, so the two agree.
 * setPrograms() reuses tiles by position, which means a tile can stand for another program after
 * an update.
 */
#include "desktop/home/program_grid.h"

#include "desktop/home/program_tile.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double columnStep = 172;
} // namespace

ProgramGrid::Columns ProgramGrid::columnsFor(double width)
{
    // The gap is added because n columns have only n - 1 gaps. A width of 700 gives 710 / 172, so
    // 4 columns of 167.5; a width of 200 gives 1, raised to 2 columns of 95.
    const int count = std::clamp(static_cast<int>(std::floor((width + gap) / columnStep)), 2, 6);
    return {count, (width - (count - 1) * gap) / count};
}

ProgramGrid::ProgramGrid(std::function<void(const AppInfo &)> onToggle, std::function<void()> onAdd, QWidget *parent)
    : QWidget(parent)
    , m_onToggle(std::move(onToggle))
    , m_add(new AddTile(QStringLiteral("Add a program"), this))
{
    setObjectName(QStringLiteral("home_program_grid"));
    m_add->setObjectName(QStringLiteral("home_add_program"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_add, &QAbstractButton::clicked, this, [onAdd = std::move(onAdd)] {
        if (onAdd)
            onAdd();
    });
}

void ProgramGrid::setPrograms(const QList<AppInfo> &programs)
{
    while (m_tiles.size() > programs.size()) {
        // Later: the tile may be the one whose click led here.
        ProgramTile *gone = m_tiles.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    while (m_tiles.size() < programs.size()) {
        auto *tile = new ProgramTile(this);
        tile->setObjectName(QStringLiteral("home_program_tile"));
        // Asks the tile for its program at the time of the click, since a reused tile may have
        // been given another one.
        connect(tile, &QAbstractButton::clicked, this, [this, tile] {
            if (m_onToggle)
                m_onToggle(tile->app());
        });
        // A child created after its parent is on screen stays hidden until it is shown.
        tile->show();
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < programs.size(); ++i)
        m_tiles.at(i)->setApp(programs.at(i));
    updateGeometry();
    // Needed even when the grid keeps its size, as no resize event would then position new tiles.
    place();
}

int ProgramGrid::heightForWidth(int width) const
{
    const Columns columns = columnsFor(width);
    const auto items = static_cast<int>(m_tiles.size()) + 1;
    // Rounds up: 8 programs and the add tile in 4 columns make 3 rows.
    const int rows = (items + columns.count - 1) / columns.count;
    return rows * ProgramTile::tileHeight + (rows - 1) * gap;
}

QSize ProgramGrid::sizeHint() const
{
    return {700, heightForWidth(700)};
}

void ProgramGrid::resizeEvent(QResizeEvent *)
{
    place();
}

void ProgramGrid::place()
{
    const Columns columns = columnsFor(width());
    QList<QWidget *> items(m_tiles.begin(), m_tiles.end());
    items.append(m_add);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto column = static_cast<int>(i % columns.count);
        const auto row = static_cast<int>(i / columns.count);
        const double left = column * (columns.tileWidth + gap);
        const int x = static_cast<int>(std::lround(left));
        // Both edges are rounded, not the width, so errors do not add up: at 700 the columns are
        // 168 or 167 wide and the last one ends exactly at 700.
        const int right = static_cast<int>(std::lround(left + columns.tileWidth));
        items.at(i)->setGeometry(x, row * (ProgramTile::tileHeight + gap), right - x, ProgramTile::tileHeight);
    }
}
