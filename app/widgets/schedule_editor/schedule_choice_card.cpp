/*
 * Draws a tappable card in one of two layouts: a bare glyph when the title is empty, otherwise a
 * glyph beside a title and a line. A tap runs the stored action but does not move the checked
 * state; the owner does that through setSelected. The fill, border and ink are derived from that
 * state and the current theme at each paint.
 */
#include "widgets/schedule_editor/schedule_choice_card.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int choiceGlyphSide = 44;
constexpr int choiceCardPadding = 14;
constexpr int choiceCardGlyph = 22;
constexpr int choiceCardGap = 8;

QFont choiceTitleFont()
{
    return Fonts::text(14, 700);
}

QFont choiceLineFont()
{
    return Fonts::text(12, 500);
}

} // namespace

ScheduleChoiceCard::ScheduleChoiceCard(
    char16_t glyph, const QString &title, const QString &line, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_line(line)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(line);
    // The layout is judged from text(), so the title has to be set before this line.
    setSizePolicy(glyphOnly() ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The empty nextCheckState keeps a click from checking the card, so clicked serves purely as
    // the trigger for the action.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ScheduleChoiceCard::setSelected(bool selected)
{
    // setChecked emits toggled and not clicked, so marking a card from code does not run its tap
    // action.
    setChecked(selected);
    update();
}

// On the dark theme the chosen card is tinted and its ink light indigo; on the light theme it is
// filled and its ink white, so the marking reads on both.
QColor ScheduleChoiceCard::fillColor() const
{
    if (!isSelected())
        return Desk::controlFill();
    QColor tint = QColor::fromRgba(Accent::indigo);
    if (AppColors::isDark())
        tint.setAlphaF(0.22F);
    return tint;
}

QColor ScheduleChoiceCard::inkColor() const
{
    if (!isSelected())
        return Desk::text();
    return AppColors::isDark() ? QColor::fromRgba(Accent::lightIndigo) : QColor(Qt::white);
}

QSize ScheduleChoiceCard::sizeHint() const
{
    if (glyphOnly())
        return {choiceGlyphSide, choiceGlyphSide};
    const int lines = QFontMetrics(choiceTitleFont()).height() + 2 + QFontMetrics(choiceLineFont()).height();
    // The wider of the two texts sets the width, so neither is cut at the preferred size.
    const int width = std::max(QFontMetrics(choiceTitleFont()).horizontalAdvance(text()),
        QFontMetrics(choiceLineFont()).horizontalAdvance(m_line));
    return {2 * choiceCardPadding + choiceCardGlyph + choiceCardGap + width, 2 * choiceCardPadding + lines};
}

// A text card may shrink until 60 px are left for its texts, which are then elided: 28 of padding,
// 22 of glyph and 8 of gap make 118 px in all. The height does not shrink.
QSize ScheduleChoiceCard::minimumSizeHint() const
{
    if (glyphOnly())
        return sizeHint();
    return {2 * choiceCardPadding + choiceCardGlyph + choiceCardGap + 60, sizeHint().height()};
}

void ScheduleChoiceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(isSelected() ? QColor::fromRgba(Accent::indigo) : Desk::controlBorder(), 1));
    painter.setBrush(fillColor());
    const double radius = glyphOnly() ? 12 : 16;
    painter.drawRoundedRect(box, radius, radius);
    const QColor ink = inkColor();
    const QColor glyphInk = isSelected() ? ink : Desk::mutedText();
    if (glyphOnly()) {
        MaterialIcons::paint(painter, QRectF(rect()), m_glyph, choiceCardGlyph, glyphInk);
        return;
    }
    const QFontMetrics titleMetrics(choiceTitleFont());
    const QFontMetrics lineMetrics(choiceLineFont());
    const double textTop = (height() - titleMetrics.height() - 2 - lineMetrics.height()) / 2.0;
    MaterialIcons::paint(painter, QRectF(choiceCardPadding, textTop, choiceCardGlyph, titleMetrics.height()), m_glyph,
        choiceCardGlyph - 2, glyphInk);
    const int left = choiceCardPadding + choiceCardGlyph + choiceCardGap;
    // At the minimum width of 118 px this gives 118 - 44 - 14 = 60. The floor of 0 covers a card
    // squeezed below its padding.
    const int room = std::max(0, width() - left - choiceCardPadding);
    painter.setPen(ink);
    painter.setFont(choiceTitleFont());
    painter.drawText(QRectF(left, textTop, room, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(text(), Qt::ElideRight, room));
    painter.setPen(isSelected() ? ink : Desk::mutedText());
    painter.setFont(choiceLineFont());
    painter.drawText(QRectF(left, textTop + titleMetrics.height() + 2, room, lineMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, lineMetrics.elidedText(m_line, Qt::ElideRight, room));
}
