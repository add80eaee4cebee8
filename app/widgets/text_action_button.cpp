/*
 * Sizes and paints a text button with an optional glyph before the label. The size hint and the
 * painting measure the text with the same font and the same glyph constants, so a change to one
 * must be matched in the other. The fixed size policy holds a layout to that hint, which is why a
 * new glyph also asks for a new layout.
 */
#include "widgets/text_action_button.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <cmath>
#include <QPainter>

namespace {
constexpr double actionPaddingX = 8;
constexpr double actionGlyphSize = 18;
constexpr double actionGlyphGap = 4;

QFont actionLabelFont()
{
    return Fonts::text(13, 600);
}
} // namespace

TextActionButton::TextActionButton(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TextActionButton::sizeHint() const
{
    const QFontMetricsF metrics(actionLabelFont());
    // A glyph adds 18 + 4 = 22. A text 50.3 wide needs 66.3 with its padding, rounded up to 67 so
    // that the label is not cut.
    const double glyph = m_glyph ? actionGlyphSize + actionGlyphGap : 0;
    return {static_cast<int>(std::ceil(glyph + metrics.horizontalAdvance(text()) + 2 * actionPaddingX)), 28};
}

void TextActionButton::setGlyph(std::optional<char16_t> glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    updateGeometry();
    update();
}

void TextActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        // A pressed button gets the stronger overlay even while the mouse is over it.
        painter.setBrush(AppColors::overlay(isDown() ? 0.1 : 0.05));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    QRectF label(rect());
    if (m_glyph) {
        // The glyph and the label stay together in the middle of the button.
        const double textWidth = QFontMetricsF(actionLabelFont()).horizontalAdvance(text());
        // In a button 100 wide with a text of 50, the glyph starts at (100 - 18 - 4 - 50) / 2 = 14
        // and the label at 36.
        const double left = (width() - actionGlyphSize - actionGlyphGap - textWidth) / 2;
        MaterialIcons::paint(painter, QRectF(left, (height() - actionGlyphSize) / 2, actionGlyphSize, actionGlyphSize),
            *m_glyph, actionGlyphSize, Desk::accentText());
        // Moving the left edge keeps the right one in place, so the width has to be set after it.
        label.setLeft(left + actionGlyphSize + actionGlyphGap);
        label.setWidth(textWidth + 1);
    }
    painter.setFont(actionLabelFont());
    painter.setPen(Desk::accentText());
    painter.drawText(label, Qt::AlignCenter, text());
}
