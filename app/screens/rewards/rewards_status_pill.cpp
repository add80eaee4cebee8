/*
 * Sizes and paints a one-line label on a rounded tint. The size hints, the maximum width and the
 * cutting of the label all measure with one font, so they agree with what is drawn. Text and tone
 * are fixed at construction, so a theme change needs only a repaint.
 */
#include "screens/rewards/rewards_status_pill.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <algorithm>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int sideRoom = 10;
constexpr int squeezedRoom = 4;
constexpr int verticalRoom = 4;
constexpr double pillRadius = 10;

QFont pillFont()
{
    return Fonts::text(11, 700);
}
} // namespace

RewardsStatusPill::RewardsStatusPill(const QString &text, bool owned, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_tone(owned ? 0xFF10B981 : 0xFF94A3B8)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMaximumWidth(sizeHint().width());
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

QSize RewardsStatusPill::sizeHint() const
{
    const QFontMetrics metrics(pillFont());
    return {std::min(maxWidth, metrics.horizontalAdvance(m_text) + 2 * sideRoom), metrics.height() + 2 * verticalRoom};
}

QSize RewardsStatusPill::minimumSizeHint() const
{
    const QFontMetrics metrics(pillFont());
    // Room for one wide letter and an ellipsis, capped by the hint so that a very short label
    // never asks for more than its maximum width.
    return {std::min(sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("M\u2026")) + 2 * sideRoom),
        sizeHint().height()};
}

QString RewardsStatusPill::shownText() const
{
    const QFontMetrics metrics(pillFont());
    // The room at the sides may shrink to nothing before the label is cut: a 140 wide label gets a
    // 150 wide pill and shows whole, while a 160 wide one is cut to 150 - 8 = 142.
    if (metrics.horizontalAdvance(m_text) <= width())
        return m_text;
    return metrics.elidedText(m_text, Qt::ElideRight, std::max(0, width() - 2 * squeezedRoom));
}

void RewardsStatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = QColor::fromRgba(m_tone);
    tint.setAlpha(36);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), pillRadius, pillRadius);
    // As text the colour takes its readable ink.
    painter.setFont(pillFont());
    painter.setPen(AppColors::ink(m_tone));
    painter.drawText(rect(), Qt::AlignCenter, shownText());
}
