/*
 * Paints a logo tile and the app's name side by side, without child widgets. The size hint and the
 * painting share the same measures and font, so the name fits the width the row asks for.
 */
#include "auth_brand_row.h"

#include "auth_style.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int logoSide = 40;
constexpr int brandGap = 10;
// Used both to measure and to draw the name; a different font in either place would clip it or
// leave a gap.
QFont nameFont()
{
    return Fonts::text(18, 700, -0.3);
}
} // namespace

AuthBrandRow::AuthBrandRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("auth_brand_row"));
    setAccessibleName(QStringLiteral("Stellwick"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize AuthBrandRow::sizeHint() const
{
    const int nameWidth = QFontMetrics(nameFont()).horizontalAdvance(QStringLiteral("Stellwick"));
    // The tile's 40, the gap of 10, the measured name and 2 spare, since glyphs can reach slightly
    // past their advance.
    return QSize(logoSide + brandGap + nameWidth + 2, logoSide);
}

void AuthBrandRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No logo image ships with the program: the kit's stand-in, a blue tile with a shield.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, logoSide, logoSide), 11, 11);
    painter.fillPath(tile, QColor::fromRgba(AuthColors::primary));
    MaterialIcons::paint(painter, QRectF(0, 0, logoSide, logoSide), AuthIcons::shield, 22, Qt::white);
    painter.setFont(nameFont());
    painter.setPen(AuthColors::titleColor());
    // The name is centred on the tile's height, not on the widget's, so both stay aligned if the
    // row is made taller.
    painter.drawText(QRectF(logoSide + brandGap, 0, width() - logoSide - brandGap, logoSide),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Stellwick"));
}
