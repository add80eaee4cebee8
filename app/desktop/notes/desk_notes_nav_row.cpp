/*
 * Draws a clickable row from stored values and decides which part of it reacts to the mouse.
 * setValues takes the whole state at once and asks for a repaint, which paintEvent later carries
 * out from that state. An optional trailing control narrows the tile: tileWidth is the shared
 * measure, so fill, focus outline, text and click area end at the same place. placeTrailing keeps
 * the control at the right edge when it is attached and after a resize.
 */
#include "desktop/notes/desk_notes_nav_row.h"

#include "desktop/notes/desk_notes_texts.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/button_text.h"
#include "widgets/notes/vault_tile_look.h"

#include <QPainter>

DeskNotesNavRow::DeskNotesNavRow(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setLiteralText(this, label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
}

void DeskNotesNavRow::setValues(const QString &icon, std::optional<QColor> iconColor, const QString &label,
    std::optional<int> count, bool highlightCount, bool selected, bool muted, int indent)
{
    // Callers may pass unchanged values freely: nothing is stored or repainted then. A missing
    // count and a count of 0 differ here, although both paint no number.
    if (icon == m_icon && iconColor == m_iconColor && label == text() && count == m_count
        && highlightCount == m_highlightCount && selected == m_selected && muted == m_muted && indent == m_indent)
        return;
    m_icon = icon;
    m_iconColor = iconColor;
    setLiteralText(this, label);
    m_count = count;
    m_highlightCount = highlightCount;
    m_selected = selected;
    m_muted = muted;
    m_indent = indent;
    // The spoken name carries the count even when it is 0, which paintEvent leaves out.
    setAccessibleName(count ? label + QStringLiteral(", ") + itemCountLabel(*count) : label);
    update();
}

void DeskNotesNavRow::setTrailing(QWidget *control)
{
    if (control == m_trailing)
        return;
    m_trailing = control;
    if (control) {
        // Changing the parent hides a widget in Qt, so show() has to come after it, once the
        // control is in position.
        control->setParent(this);
        placeTrailing();
        control->show();
    }
    update();
}

qreal DeskNotesNavRow::tileWidth() const
{
    // With a row 200 wide and a control 28 wide, the tile is 200 - 28 - 2 = 170.
    return m_trailing ? width() - m_trailing->width() - 2 : width();
}

void DeskNotesNavRow::placeTrailing()
{
    if (m_trailing)
        m_trailing->move(width() - m_trailing->width(), (height() - m_trailing->height()) / 2);
}

void DeskNotesNavRow::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeTrailing();
}

bool DeskNotesNavRow::hitButton(const QPoint &pos) const
{
    // A press beside the tile, in the gap or around the trailing control, does not click the row.
    return pos.x() < tileWidth() && rect().contains(pos);
}

QSize DeskNotesNavRow::sizeHint() const
{
    return {200, 36};
}

void DeskNotesNavRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for the focus outline: its pen is 2 wide and centred on the path,
    // so half of it lies outside the box.
    const QRectF box = QRectF(0, 0, tileWidth(), height()).adjusted(1, 1, -1, -1);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::pick(0xFF1E293B, 0xFFF1F5F9));
        painter.drawRoundedRect(box, 9, 9);
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(0xFF0066FF), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 9, 9);
    }
    // Selection wins over muting, so a muted row that is selected gets the full text colour.
    const QColor textColor = m_selected ? AppColors::pick(0xFFFFFFFF, 0xFF0F172A)
        : m_muted                       ? AppColors::pick(0xFF94A3B8, 0xFF475569)
                                        : AppColors::pick(0xFFCBD5E1, 0xFF334155);
    const qreal left = 10 + m_indent;
    painter.setFont(Fonts::icons(18));
    painter.setPen(m_iconColor.value_or(textColor));
    painter.drawText(QRectF(left, 0, 18, height()), Qt::AlignCenter, m_icon);
    // Marks the end of the label's space; a drawn count moves it left.
    qreal right = tileWidth() - 10;
    if (m_count && *m_count >= 1) {
        const QString number = QString::number(*m_count);
        const QFont countFont = Fonts::text(12, m_highlightCount ? 700 : 400);
        const qreal countWidth = QFontMetricsF(countFont).horizontalAdvance(number);
        painter.setFont(countFont);
        if (m_highlightCount) {
            // The pill has 7 of padding on each side of the number. In a tile 200 wide with a
            // number 14 wide, it spans 162 to 190 and the label must end at 156.
            const QRectF pill(right - countWidth - 14, (height() - 20) / 2.0, countWidth + 14, 20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(0xFFFBBF24));
            painter.drawRoundedRect(pill, 10, 10);
            painter.setPen(QColor::fromRgba(0xFF1C1300));
            painter.drawText(pill, Qt::AlignCenter, number);
            right = pill.left() - 6;
        } else {
            painter.setPen(m_selected ? textColor : AppColors::pick(0xFF94A3B8, 0xFF475569));
            painter.drawText(
                QRectF(right - countWidth, 0, countWidth, height()), Qt::AlignVCenter | Qt::AlignRight, number);
            right -= countWidth + 8;
        }
    }
    const QFont labelFont = Fonts::text(14, m_selected ? 600 : 500);
    painter.setFont(labelFont);
    painter.setPen(textColor);
    // The icon's 18 plus a gap of 10. Without an indent the icon starts at 10 and the label at 38.
    const qreal textLeft = left + 28;
    painter.drawText(QRectF(textLeft, 0, right - textLeft, height()), Qt::AlignVCenter,
        QFontMetricsF(labelFont).elidedText(text(), Qt::ElideRight, right - textLeft));
}
