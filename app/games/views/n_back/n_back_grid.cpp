/*
 * Draws the nine cells and the border from looks that two fade objects animate. showState() sets
 * the new target looks, and paintEvent() reads whatever look the fades show at that moment. The
 * child widgets paint nothing themselves, but their geometry, set in resizeEvent(), is where the
 * cells are painted. Layout and border both start from board(), so they stay aligned at any size.
 */
#include "games/views/n_back/n_back_grid.h"

#include "games/views/game_kit/cell_look_fades.h"
#include "ui/app_colors.h"

#include <algorithm>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb nBackLit = 0xFFA78BFA;
constexpr QRgb nBackLitEdge = 0xFFC4B5FD;
constexpr int nBackBoardInset = 10;
constexpr int nBackCellGap = 8;
// Below this a cell is too small a target to press on.
constexpr int nBackMinSide = 150;

// The unlit look leaves the glow unset and the edge transparent; paintEvent() tests for both and
// skips those parts.
CellLook nBackCellLook(bool lit)
{
    if (!lit)
        return {QColor(148, 163, 184, 31), QColor(Qt::transparent)};
    QColor glow = QColor::fromRgba(nBackLit);
    glow.setAlphaF(0.35f);
    return {QColor::fromRgba(nBackLit), QColor::fromRgba(nBackLitEdge), {}, glow};
}

} // namespace

NBackGrid::NBackGrid(QWidget *parent)
    : QWidget(parent)
    , m_cellLooks(new CellLookFades(cellFadeMs, this))
    , m_borderLook(new CellLookFades(borderFadeMs, this))
{
    setObjectName(u"n_back_grid"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (int i = 0; i < 9; ++i) {
        auto *cell = new QWidget(this);
        cell->setObjectName(u"n_back_cell_%1"_s.arg(i));
        m_cells.append(cell);
    }
    // Nine unlit looks and one border look are set here so that shown() has an entry for each
    // index paintEvent() asks for, even before the first showState().
    m_cellLooks->setLooks(QList<CellLook>(9, nBackCellLook(false)));
    m_borderLook->setLooks({CellLook{{}, AppColors::overlay(0.12)}});
}

void NBackGrid::showState(int lit, std::optional<QRgb> flash)
{
    QList<CellLook> looks;
    for (int i = 0; i < 9; ++i) {
        m_cells.at(i)->setObjectName(u"n_back_cell_%1"_s.arg(i) + (i == lit ? u"_lit"_s : QString()));
        looks.append(nBackCellLook(i == lit));
    }
    m_cellLooks->setLooks(looks);
    // The thicker flash border switches at once, while its colour fades through m_borderLook.
    m_flashing = flash.has_value();
    m_borderLook->setLooks({CellLook{{}, flash ? QColor::fromRgba(*flash) : AppColors::overlay(0.12)}});
    update();
}

// A 400 × 320 widget gives a side of 300 at (50, 10); the cap decides there, and in a smaller
// window the shorter edge does.
QRect NBackGrid::board() const
{
    const int side = std::min({width(), height(), maxSide});
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

QSize NBackGrid::sizeHint() const
{
    return {maxSide, maxSide};
}

QSize NBackGrid::minimumSizeHint() const
{
    return {nBackMinSide, nBackMinSide};
}

void NBackGrid::resizeEvent(QResizeEvent *)
{
    const QRect inside = board().adjusted(nBackBoardInset, nBackBoardInset, -nBackBoardInset, -nBackBoardInset);
    // A board of 300 leaves 280 inside the insets, so a cell is (280 - 16) / 3 = 88 and the
    // columns start 96 apart. The lower bound keeps a tiny widget from giving cells a negative
    // size.
    const int cell = std::max(0, (inside.width() - 2 * nBackCellGap) / 3);
    for (int i = 0; i < 9; ++i) {
        m_cells.at(i)->setGeometry(inside.left() + (i % 3) * (cell + nBackCellGap),
            inside.top() + (i / 3) * (cell + nBackCellGap), cell, cell);
    }
}

void NBackGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 9; ++i) {
        const CellLook look = m_cellLooks->shown(i);
        const QRectF cell = QRectF(m_cells.at(i)->geometry()).adjusted(1, 1, -1, -1);
        // The glow goes down first and reaches 3 px past the cell on each side, so the cell covers
        // its middle and only a rim stays visible.
        if (look.glow.isValid() && look.glow.alpha() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(look.glow);
            painter.drawRoundedRect(cell.adjusted(-3, -3, 3, 3), 15, 15);
        }
        painter.setPen(look.edge.alpha() > 0 ? QPen(look.edge, 2) : QPen(Qt::NoPen));
        painter.setBrush(look.fill);
        painter.drawRoundedRect(cell, 12, 12);
    }
    const double width = m_flashing ? 3 : 2;
    // The pen is centred on its path, so the rectangle is inset by half the pen width to keep the
    // whole stroke inside the board.
    painter.setPen(QPen(m_borderLook->shown(0).edge, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(board()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 16, 16);
}
