/*
 * Draws a session link as a tinted pill with a timer icon and one line of text. The label is
 * worked out once, in the constructor, and then serves the tooltip, the accessible name, the size
 * hint and the painting, so these agree.
 */
#include "widgets/notes/session_link_chip.h"

#include "desktop/notes/desk_notes_texts.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <QPainter>

namespace {

constexpr int chipHeight = 28;
constexpr int chipIconSize = 15;

QColor chipInk()
{
    return AppColors::pick(0xFF38BDF8, 0xFF0066FF);
}

} // namespace

SessionLinkChip::SessionLinkChip(const NoteSessionLink &link, QWidget *parent)
    : QWidget(parent)
    , m_label(label(link))
{
    setObjectName(QStringLiteral("session_link_chip"));
    // A missing topic and one of blanks alone both count as none, which leaves no dangling
    // separator.
    const QString topic = link.topic.value_or(QString()).trimmed();
    setToolTip(topic.isEmpty() ? m_label : m_label + QStringLiteral(" · ") + topic);
    setAccessibleName(topic.isEmpty() ? m_label : m_label + QStringLiteral(", ") + topic);
    setFont(Fonts::text(12, 600));
    // The width may shrink below the hint but not grow past it; when it shrinks, paintEvent elides
    // the label.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString SessionLinkChip::label(const NoteSessionLink &link)
{
    return DeskNotesTexts::sessionLinkLabel(link);
}

QSize SessionLinkChip::sizeHint() const
{
    // A little room over the text's advance, so that rounding never elides it.
    return {12 + chipIconSize + 6 + fontMetrics().horizontalAdvance(m_label) + 4 + 12, chipHeight};
}

void SessionLinkChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(0xFF0066FF);
    fill.setAlphaF(AppColors::isDark() ? 0.18 : 0.10);
    QColor border = QColor::fromRgba(0xFF0066FF);
    border.setAlphaF(0.30);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // Half the height as radius gives round ends: at 28 high the inset pill is 27, its radius
    // 13.5.
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const QColor ink = chipInk();
    MaterialIcons::paint(painter, QRectF(12, (height() - chipIconSize) / 2.0, chipIconSize, chipIconSize),
        MaterialIcons::timer, chipIconSize, ink);
    painter.setPen(ink);
    painter.setFont(font());
    // Takes 45 off the width: 12 + 15 + 6 before the text and 12 after. A label 80 wide has a hint
    // of 129, so it gets 84 here, the 4 spare included.
    const QRectF textRect(12 + chipIconSize + 6, 0, width() - (12 + chipIconSize + 6) - 12, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(m_label, Qt::ElideRight, int(textRect.width())));
}
