/*
 * Draws the pieces of the onboarding questions: two checkable tiles and a flow of summary chips.
 * The tiles keep no selection of their own; the checked state of the button base class decides the
 * frame, fill and mark at each paint, and both share one frame routine. The chip flow works out
 * its rows from the current width whenever it is measured or painted, so the height it reports and
 * the chips it draws come from the same calculation.
 */
#include "onboarding_tiles.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/auth/auth_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
// The outline is centred on the path, so the box shrinks by half the pen width to keep the stroke
// inside the widget: 0.75 on each side when selected, 0.5 otherwise.
void paintTileFrame(QPainter &painter, const QRectF &box, bool selected, double radius)
{
    const double width = selected ? 1.5 : 1;
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
    painter.fillPath(shape, selected ? AuthColors::selectedFill() : AuthColors::fieldFill());
    painter.setPen(QPen(selected ? QColor::fromRgba(AuthColors::primary) : AuthColors::emptyBorder(), width));
    painter.drawPath(shape);
}

constexpr double chipPadX = 12;
constexpr double tileChipHeight = 30;
constexpr double chipGap = 8;
// Measuring and painting both take the font from here; a different font in one of them would make
// the text miss its chip.
QFont tileChipFont()
{
    return Fonts::text(13, 600);
}
} // namespace

AgeOptionTile::AgeOptionTile(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(58);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AgeOptionTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    paintTileFrame(painter, box, isChecked(), 14);
    painter.setFont(Fonts::text(16, 600));
    painter.setPen(AuthColors::titleColor());
    // The 50 kept free on the right covers the dot (22), its margin (18) and a gap of 10.
    painter.drawText(box.adjusted(18, 0, -50, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    const QRectF dot(box.right() - 18 - 22, box.center().y() - 11, 22, 22);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(AuthColors::primary));
        painter.drawEllipse(dot);
        painter.setBrush(Qt::white);
        painter.drawEllipse(dot.center(), 5, 5);
    } else {
        painter.setPen(QPen(AuthColors::fieldBorder(), 2));
        painter.setBrush(Qt::NoBrush);
        // The 2-wide ring is inset by 1, so its outer edge matches the 22-wide disc of the checked
        // state and the dot does not change size on a click.
        painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
    }
}

GoalOptionTile::GoalOptionTile(char16_t icon, const QString &title, const QString &description, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_description(description)
{
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(76);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GoalOptionTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const bool selected = isChecked();
    paintTileFrame(painter, box, selected, 16);
    const QRectF square(16, box.center().y() - 22, 44, 44);
    QPainterPath iconBox;
    iconBox.addRoundedRect(square, 12, 12);
    painter.fillPath(iconBox, selected ? AuthColors::withAlpha(AuthColors::primary, 0.2) : AppColors::overlay(0.06));
    MaterialIcons::paint(
        painter, square, m_icon, 22, selected ? QColor::fromRgba(AuthColors::primary) : AuthColors::secondary());
    // On a tile 300 wide the icon square ends at 60, so the text runs from 74 for 170 and stops at
    // 244, 16 short of the check box at 260.
    const QRectF textBox(square.right() + 14, 12, box.width() - square.right() - 14 - 56, box.height() - 24);
    painter.setFont(Fonts::text(16, 700));
    painter.setPen(AuthColors::titleColor());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop, text());
    painter.setFont(Fonts::text(13));
    painter.setPen(AuthColors::secondary());
    // The description starts 22 below the title's top, which leaves it 30 of the fixed 76 height.
    painter.drawText(textBox.adjusted(0, 22, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_description);
    const QRectF check(box.right() - 16 - 24, box.center().y() - 12, 24, 24);
    QPainterPath checkBox;
    checkBox.addRoundedRect(check.adjusted(1, 1, -1, -1), 7, 7);
    if (selected) {
        painter.fillPath(checkBox, QColor::fromRgba(AuthColors::primary));
        MaterialIcons::paint(painter, check, AuthIcons::check, 18, Qt::white);
    } else {
        painter.setPen(QPen(AuthColors::fieldBorder(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(checkBox);
    }
}

ChipFlow::ChipFlow(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and wrapped rows would get
    // no extra height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChipFlow::setChips(const QStringList &chips)
{
    m_chips = chips;
    setAccessibleName(chips.join(QStringLiteral(", ")));
    // New chips can change the number of rows, so the parent layout must ask for the height again;
    // the repaint covers the case where the size stays the same.
    updateGeometry();
    update();
}

// Fills rows from left to right first, then centres them once their final widths are known. The
// rectangles come back in the order of m_chips, which paintEvent relies on to pair them by index.
// Chips of 100, 120 and 90 in a width of 300: the first two need 228, the third would need 326 and
// wraps to y 38; the rows then shift by 36 and 105.
QList<QRectF> ChipFlow::layoutChips(double width) const
{
    const QFontMetricsF metrics(tileChipFont());
    QList<QList<QRectF>> rows{{}};
    QList<double> rowWidths{0};
    for (const QString &chip : m_chips) {
        const double chipWidth = metrics.horizontalAdvance(chip) + 2 * chipPadX;
        const double needed = rowWidths.last() == 0 ? chipWidth : rowWidths.last() + chipGap + chipWidth;
        // A chip wider than the whole width stays in a row that is still empty; without the second
        // test a blank row would be left above it.
        if (needed > width && !rows.last().isEmpty()) {
            rows.append(QList<QRectF>());
            rowWidths.append(0);
        }
        const double x = rowWidths.last() == 0 ? 0 : rowWidths.last() + chipGap;
        rows.last().append(QRectF(x, (rows.size() - 1) * (tileChipHeight + chipGap), chipWidth, tileChipHeight));
        rowWidths.last() = x + chipWidth;
    }
    QList<QRectF> placed;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // A row wider than the widget would give a negative shift, so it is held at 0 and starts
        // at the left edge.
        const double shift = std::max(0.0, (width - rowWidths.at(r)) / 2);
        for (const QRectF &chip : rows.at(r))
            placed.append(chip.translated(shift, 0));
    }
    return placed;
}

int ChipFlow::heightForWidth(int width) const
{
    const QList<QRectF> placed = layoutChips(width);
    // The last chip is in the lowest row, so its bottom is the full height: 30 for one row, 68 for
    // two.
    return placed.isEmpty() ? 0 : static_cast<int>(placed.last().bottom());
}

QSize ChipFlow::sizeHint() const
{
    return QSize(300, heightForWidth(300));
}

void ChipFlow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(tileChipFont());
    const QList<QRectF> placed = layoutChips(width());
    for (qsizetype i = 0; i < placed.size(); ++i) {
        QPainterPath chip;
        chip.addRoundedRect(placed.at(i), tileChipHeight / 2, tileChipHeight / 2);
        painter.fillPath(chip, AuthColors::selectedFill());
        painter.setPen(QColor::fromRgba(AuthColors::primary));
        painter.drawText(placed.at(i), Qt::AlignCenter, m_chips.at(i));
    }
}
