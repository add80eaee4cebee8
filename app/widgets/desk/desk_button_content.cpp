/*
 * Measures, breaks and paints the row of icon, label and key cap. naturalWidth is the base of the
 * rest: taking the label's own width from it leaves the fixed part, meaning the icon, the cap and
 * their gaps, and what remains of the row is the label's room. textHeight and paint both get their
 * lines from lines(), so a button sized by the one has the height the other needs. Nothing is
 * cached, so the fields may change between calls.
 */
#include "desk_button_content.h"

#include "key_cap.h"
#include "ui/material_icons.h"
#include "ui/tabular_figures.h"

#include <algorithm>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace {

// The label must be measured the way it is painted, with tabular figures or without, or the row
// would sit off centre.
double textWidth(const QFont &font, const QString &text, bool tabular)
{
    return tabular ? TabularFigures::width(font, text) : QFontMetricsF(font).horizontalAdvance(text);
}

// The text broken between words at `width`, each line without its trailing space; a word wider
// than `width` stands alone on a line wider than `width`, for the caller to cut.
QStringList wordLines(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up. A line has no extent until its
    // width is set, so setLineWidth must come before textStart and textLength are read.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// The width is checked as well as the count, because word wrapping lets a single long word stick
// out past the width.
bool linesFit(const QStringList &lines, const QFont &font, double width, int maxLines)
{
    if (lines.size() > maxLines)
        return false;
    const QFontMetricsF metrics(font);
    return std::all_of(
        lines.begin(), lines.end(), [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; });
}

} // namespace

double DeskButtonContent::naturalWidth() const
{
    // With an icon of 18, a gap of 8 and a label of 60 the row is 86 wide; a key cap adds its own
    // width and keyGap.
    double width = textWidth(font, label, tabular);
    // An icon alone stays centred.
    if (icon)
        width += iconSize + (label.isEmpty() ? 0 : iconGap);
    if (keyHint)
        width += keyGap + KeyCap::sizeFor(*keyHint).width();
    return width;
}

QStringList DeskButtonContent::lines(double width) const
{
    // A row 120 wide with an icon of 18 and a gap of 8 leaves the label 94. A row narrower than
    // its fixed part leaves 0, not a negative width.
    const double room = qMax(0.0, width - (naturalWidth() - textWidth(font, label, tabular)));
    if (textWidth(font, label, tabular) <= room)
        return {label};
    const QFontMetricsF metrics(font);
    QStringList widest = maxLines > 1 ? wordLines(label, font, room) : QStringList{label};
    if (!linesFit(widest, font, room, maxLines)) {
        // Too long even broken up: the lines that fit stay whole, and the last one takes the rest
        // from the first that does not (a word wider than the room), cut with an ellipsis.
        qsizetype whole = 0;
        // Stops at maxLines - 1 to keep one line for the rest. With two lines allowed and three
        // needed, the first stays whole and the second gets the other two joined by a space, then
        // cut. With one line allowed nothing is kept whole and the full label is cut.
        while (whole < maxLines - 1 && whole < widest.size() && metrics.horizontalAdvance(widest.at(whole)) <= room)
            ++whole;
        QStringList shown = widest.mid(0, whole);
        shown.append(metrics.elidedText(widest.mid(whole).join(u' '), Qt::ElideRight, room));
        return shown;
    }
    // The narrowest width that still holds the label in as many lines: lines of even length.
    int low = int(room / maxLines);
    int high = int(room);
    // A binary search that must not add lines, so it compares with the count found at full room
    // and not with maxLines. With a room of 100 and two lines it looks between 50 and 100; if 58
    // is the least width that still gives two lines, it ends there.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (linesFit(wordLines(label, font, middle), font, middle, int(widest.size())))
            high = middle;
        else
            low = middle + 1;
    }
    return wordLines(label, font, high);
}

double DeskButtonContent::textHeight(double width) const
{
    return double(lines(width).size()) * QFontMetricsF(font).lineSpacing();
}

void DeskButtonContent::paint(QPainter &painter, const QRectF &room, const QColor &color) const
{
    const double fixed = naturalWidth() - textWidth(font, label, tabular);
    const double labelRoom = qMax(0.0, room.width() - fixed);
    const QStringList shown = lines(room.width());
    // False for a broken or cut label, which is then drawn as plain text without tabular figures.
    const bool whole = shown.size() == 1 && shown.first() == label;
    double labelWidth = 0;
    if (whole) {
        labelWidth = textWidth(font, label, tabular);
    } else {
        for (const QString &line : shown)
            labelWidth = qMax(labelWidth, QFontMetricsF(font).horizontalAdvance(line));
        // A line can still be wider than a tiny room, for the ellipsis itself takes space; the cap
        // keeps the row centred by the room it really has.
        labelWidth = qMin(labelWidth, labelRoom);
    }
    // Centres icon, label and cap as one group: in a room of 200 with a fixed part of 26 and a
    // label of 60, it starts 57 from the left.
    double x = room.left() + (room.width() - fixed - labelWidth) / 2;
    const double midY = room.center().y();

    if (icon) {
        MaterialIcons::paint(painter, QRectF(x, midY - iconSize / 2, iconSize, iconSize), *icon, iconSize, color);
        x += iconSize + (label.isEmpty() ? 0 : iconGap);
    }
    // The label's pen and font are undone before the key cap is painted and before the caller goes
    // on with the painter.
    painter.save();
    painter.setPen(color);
    if (whole && tabular) {
        TabularFigures::paint(
            painter, QRectF(x, room.top(), labelWidth, room.height()), Qt::AlignLeft | Qt::AlignVCenter, font, label);
    } else {
        painter.setFont(font);
        const double lineHeight = QFontMetricsF(font).lineSpacing();
        // The block of lines is centred as a whole: two lines of 16 start 16 above the middle.
        const double top = midY - lineHeight * double(shown.size()) / 2;
        for (qsizetype index = 0; index < shown.size(); ++index) {
            painter.drawText(QRectF(x, top + lineHeight * double(index), labelWidth, lineHeight),
                Qt::AlignHCenter | Qt::AlignVCenter, shown.at(index));
        }
    }
    painter.restore();
    x += labelWidth;
    if (keyHint) {
        const QSizeF cap = KeyCap::sizeFor(*keyHint);
        KeyCap::paint(painter, QPointF(x + keyGap, midY - cap.height() / 2), *keyHint, keyOnAccent);
    }
}
