#include "widgets/text_action_button.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"

#include <cmath>
#include <QPainter>

namespace {
constexpr double actionPaddingX = 8;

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
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * actionPaddingX)), 28};
}

void TextActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(isDown() ? 0.1 : 0.05));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    painter.setFont(actionLabelFont());
    painter.setPen(Desk::accentText());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}
