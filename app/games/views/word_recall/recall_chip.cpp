/*
 * Draws one choice as a rounded button with an item's word or its picture glyph, and optionally a
 * coloured border, a tint and a numbered badge. set() replaces the whole state and asks for a new
 * layout and repaint; sizeHint() and paintEvent() only read it.
 */
#include "games/views/word_recall/recall_chip.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/word_recall/recall_pictures.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QPainter>

namespace {

constexpr double recallChipScale = 0.85;
constexpr QRgb recallTeal = 0xFF14B8A6;

} // namespace

RecallChip::RecallChip(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void RecallChip::set(const QString &item, bool picture, QColor border, bool fill, std::optional<int> place)
{
    m_item = item;
    m_picture = picture;
    m_border = border;
    m_fill = fill;
    m_place = place;
    setText(item);
    setAccessibleName(item);
    setObjectName(QStringLiteral("recall_choice_") + item);
    // The size hint depends on the item and on the picture flag, so the layout has to ask again.
    updateGeometry();
    update();
}

QSize RecallChip::sizeHint() const
{
    // The same for each picture: 34 * 0.85 truncates to 28, which gives 72 by 52.
    if (m_picture)
        return {int(34 * recallChipScale) + 44, int(34 * recallChipScale) + 24};
    // Must match the font in paintEvent(), or the measured width would not suit the drawn word.
    const QFontMetrics metrics(Fonts::text(17 * recallChipScale, 900, 1.2));
    return {metrics.horizontalAdvance(m_item) + 44, metrics.height() + 24};
}

void RecallChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 2 px pen, so the border is not clipped.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // An invalid border colour means the neutral look, and the fill flag then has no effect.
    const QColor border = m_border.isValid() ? m_border : AppColors::overlay(0.16);
    QColor fill = m_border.isValid() && m_fill ? m_border : AppColors::overlay(0.05);
    if (m_border.isValid() && m_fill)
        fill.setAlphaF(0.15);
    painter.setPen(QPen(border, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 12, 12);
    const QColor ink = gameTextColor();
    painter.setPen(ink);
    if (m_picture) {
        painter.setFont(Fonts::icons(34 * recallChipScale));
        painter.drawText(box, Qt::AlignCenter, QString(QChar(recallPictureGlyph(m_item))));
    } else {
        painter.setFont(Fonts::text(17 * recallChipScale, 900, 1.2));
        painter.drawText(box, Qt::AlignCenter, m_item);
    }
    // Drawn last, so the badge lies over the border's top right corner.
    if (m_place) {
        const QRectF disc(box.right() - 18, box.top() - 1, 18, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(recallTeal));
        painter.drawEllipse(disc);
        painter.setPen(Qt::white);
        painter.setFont(Fonts::text(10, 800));
        painter.drawText(disc, Qt::AlignCenter, QString::number(*m_place));
    }
}
