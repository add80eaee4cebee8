/*
 * Paints the run's table and turns mouse presses into taps on it. The grid keeps no game state: on
 * the run's changed signal refreshLooks() works out a target look per cell and gives it to the
 * fades, and paintEvent() draws whatever look the fades show at that moment. Geometry comes from
 * cellRect(), which painting, hit testing and label fitting share, so what is drawn and what can
 * be pressed stay in step. The run is held by reference and must outlive the grid's use of it.
 */
#include "games/views/schulte_table/schulte_grid.h"

#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/schulte_table/schulte_run.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb schulteCyan = 0xFF22D3EE;
constexpr QRgb schulteRed = 0xFFEF4444;

double schulteBaseSize(int side)
{
    // Starting sizes before a cell's scale and the fitting in labelSize(); sides outside 3 to 6
    // share the smallest.
    switch (side) {
    case 3:
        return 34;
    case 4:
        return 28;
    case 5:
        return 22;
    case 6:
        return 18;
    default:
        return 15;
    }
}

QColor schulteTinted(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

SchulteGrid::SchulteGrid(SchulteRun &run, QWidget *parent)
    : SquareBoard(parent)
    , m_run(run)
    , m_looks(new CellLookFades(cellFadeMs, this))
{
    setObjectName(QStringLiteral("schulte_grid"));
    setMinimumSize(240, 240);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height follows the width in layouts, which suits a square board.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&m_run, &SchulteRun::changed, this, [this] {
        refreshLooks();
        update();
    });
    refreshLooks();
}

QRectF SchulteGrid::cellRect(int position) const
{
    const int n = m_run.gridSize();
    const double gap = n >= 7 ? 5 : 8;
    const QRectF area = square();
    // A side of n cells has n - 1 gaps. With a 340 wide square and n = 5, a cell is (340 - 32) / 5
    // = 61.6, and position 7 falls in column 2, row 1, at offset (139.2, 69.6).
    const double cell = (area.width() - gap * (n - 1)) / n;
    return QRectF(area.left() + (position % n) * (cell + gap), area.top() + (position / n) * (cell + gap), cell, cell);
}

QRectF SchulteGrid::itemRect(int item) const
{
    return cellRect(m_run.positionOf(item));
}

std::optional<int> SchulteGrid::positionAt(const QPointF &point) const
{
    // Presses in the gaps or outside the square match no cell, so they reach the run neither as a
    // find nor as a mistake.
    for (int position = 0; position < m_run.cellCount(); ++position) {
        if (cellRect(position).contains(point))
            return position;
    }
    return std::nullopt;
}

// Expects a position that already has a layout entry and a style, since it reads both without a
// check.
double SchulteGrid::labelSize(int position) const
{
    const SchulteCellStyle &style = m_run.styles().at(position);
    const QString label = m_run.sequence().at(std::size_t(m_run.layout().at(position))).label;
    const double size = schulteBaseSize(m_run.gridSize()) * style.scale;
    const QFontMetricsF metrics(Fonts::text(size, 900));
    const double w = metrics.horizontalAdvance(label);
    const double h = metrics.height();
    const double c = std::abs(std::cos(style.angle));
    const double s = std::abs(std::sin(style.angle));
    const double room = cellRect(position).width() * 0.86;
    // Width and height of the upright box around the tilted label; the larger one must fit because
    // the cell is square. An untilted label 50 wide at size 22 in a cell of 50 has room for 43, so
    // it shrinks to 22 * 43 / 50, about 18.9.
    const double needed = std::max(w * c + h * s, w * s + h * c);
    return needed > room ? size * room / needed : size;
}

void SchulteGrid::mousePressEvent(QMouseEvent *event)
{
    if (const std::optional<int> position = positionAt(event->position()))
        m_run.tap(*position);
}

void SchulteGrid::refreshLooks()
{
    const QColor card = AppColors::pick(0xFF1E293B, 0xFFFFFFFF);
    const QColor border = AppColors::pick(0xFF334155, 0xFFE2E8F0);
    const QColor text = gameTextColor();
    const QColor found = AppColors::pick(0xFF334155, 0xFFCBD5E1);
    // Before a try starts there is a size but no table yet.
    const int count = int(std::min({qsizetype(m_run.cellCount()), m_run.layout().size(), m_run.styles().size()}));
    QList<CellLook> looks;
    looks.reserve(count);
    for (int position = 0; position < count; ++position) {
        const int item = m_run.layout().at(position);
        const SchulteItem &entry = m_run.sequence().at(std::size_t(item));
        const SchulteCellStyle &style = m_run.styles().at(position);
        const QColor styleColour = style.color ? QColor::fromRgba(*style.color) : QColor();
        CellLook look{style.color ? schulteTinted(styleColour, 0.14) : card, border, style.color ? styleColour : text};
        // The order of these overrides sets their priority: a red item's ink beats the noise
        // colour, the found look beats both, and the wrong-tap flash replaces fill and edge last.
        if (entry.red)
            look.ink = QColor::fromRgba(schulteRed);
        // Items are found in sequence order, so an index below next() means found, wherever the
        // layout has put it.
        if (item < m_run.next()) {
            look.fill = schulteTinted(QColor::fromRgba(schulteCyan), 0.12);
            look.ink = found;
        }
        if (m_run.wrongCell() == position) {
            look.fill = schulteTinted(QColor::fromRgba(schulteRed), 0.35);
            look.edge = QColor::fromRgba(schulteRed);
        }
        looks.append(look);
    }
    m_looks->setLooks(looks);
}

void SchulteGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = m_run.gridSize() >= 7 ? 8 : 12;
    // The second bound keeps cells without a look from being painted, as before the first round,
    // when the fades hold none.
    for (int position = 0; position < m_run.cellCount() && position < m_looks->count(); ++position) {
        const CellLook look = m_looks->shown(position);
        const SchulteCellStyle &style = m_run.styles().at(position);
        const QRectF cell = cellRect(position);
        painter.setPen(QPen(look.edge, 1.5));
        painter.setBrush(look.fill);
        painter.drawRoundedRect(cell, radius, radius);
        // Moving the origin to the cell's centre turns the label about its own middle while the
        // cell stays upright. The restore matters because the next cell's rectangle is in widget
        // coordinates.
        painter.save();
        painter.translate(cell.center());
        // The style's angle is in radians and QPainter takes degrees: 0.45 becomes about 25.8.
        painter.rotate(style.angle * 180 / std::numbers::pi);
        painter.setFont(Fonts::text(labelSize(position), 900));
        painter.setPen(look.ink);
        painter.drawText(QRectF(-cell.width() / 2, -cell.height() / 2, cell.width(), cell.height()), Qt::AlignCenter,
            m_run.sequence().at(std::size_t(m_run.layout().at(position))).label);
        painter.restore();
    }
}
