#include "games/views/n_back/n_back_grid.h"

#include "games/views/game_kit/cell_look_fades.h"
#include "ui/app_colors.h"

#include <QGridLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb nBackLit = 0xFFA78BFA;
constexpr QRgb nBackLitEdge = 0xFFC4B5FD;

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
    auto *cells = new QGridLayout(this);
    cells->setContentsMargins(10, 10, 10, 10);
    cells->setSpacing(8);
    for (int i = 0; i < 9; ++i) {
        auto *cell = new QWidget(this);
        cell->setObjectName(u"n_back_cell_%1"_s.arg(i));
        cells->addWidget(cell, i / 3, i % 3);
        m_cells.append(cell);
    }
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
    m_flashing = flash.has_value();
    m_borderLook->setLooks({CellLook{{}, flash ? QColor::fromRgba(*flash) : AppColors::overlay(0.12)}});
    update();
}

void NBackGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 9; ++i) {
        const CellLook look = m_cellLooks->shown(i);
        const QRectF cell = QRectF(m_cells.at(i)->geometry()).adjusted(1, 1, -1, -1);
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
    painter.setPen(QPen(m_borderLook->shown(0).edge, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 16, 16);
}
