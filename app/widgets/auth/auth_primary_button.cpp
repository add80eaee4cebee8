/*
 * Paints a button whose appearance and response both come from look(), which derives one of three
 * states from the stored action and the loading flag. The setters for these two store their value
 * and call refreshLook(), which brings the enabled flag, the glow and the turning animation in
 * line and asks for a repaint. The paint and click code then ask look() again, so no separate
 * state has to be kept in step.
 */
#include "auth_primary_button.h"

#include "auth_progress_ring.h"
#include "auth_style.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int primaryButtonHeight = 54;
QFont primaryLabelFont()
{
    return Fonts::text(16, 700);
}
} // namespace

AuthPrimaryButton::AuthPrimaryButton(const QString &label, char16_t icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_glow(new QGraphicsDropShadowEffect(this))
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_glow->setColor(AuthColors::withAlpha(AuthColors::primary, 0.28));
    m_glow->setOffset(0, 8);
    m_glow->setBlurRadius(24);
    setGraphicsEffect(m_glow);
    m_turn.setStartValue(0);
    m_turn.setEndValue(360);
    m_turn.setDuration(900);
    // Repeats until stopped; each new value repaints the button, which reads the angle back from
    // the animation.
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this]() {
        // A loading button is still enabled as a widget, so its clicks arrive here and have to be
        // filtered.
        if (look() == Look::enabled && m_onPressed) {
            // The action may replace it; run a copy.
            const std::function<void()> action = m_onPressed;
            action();
        }
    });
    refreshLook();
}

void AuthPrimaryButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    refreshLook();
}

void AuthPrimaryButton::setLoading(bool loading)
{
    m_loading = loading;
    refreshLook();
}

void AuthPrimaryButton::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
    update();
}

AuthPrimaryButton::Look AuthPrimaryButton::look() const
{
    // Loading wins over a missing action, so clearing the action while loading keeps the ring.
    if (m_loading)
        return Look::loading;
    return m_onPressed ? Look::enabled : Look::disabled;
}

bool AuthPrimaryButton::hasGlow() const
{
    return m_glow->isEnabled();
}

QColor AuthPrimaryButton::fillColor() const
{
    return look() == Look::disabled ? AuthColors::disabledBg() : QColor::fromRgba(AuthColors::primary);
}

QColor AuthPrimaryButton::textColor() const
{
    return look() == Look::disabled ? AuthColors::muted() : QColor(Qt::white);
}

void AuthPrimaryButton::refreshLook()
{
    const Look current = look();
    setEnabled(current != Look::disabled);
    m_glow->setEnabled(current == Look::enabled);
    // Starting an animation that already runs does nothing, so a repeated refresh does not make
    // the ring jump.
    if (current == Look::loading)
        m_turn.start();
    else
        m_turn.stop();
    update();
}

QSize AuthPrimaryButton::sizeHint() const
{
    const double label = QFontMetricsF(primaryLabelFont()).horizontalAdvance(text());
    // The icon adds 28, which is a gap of 8 and a side of 20, as in the painting below.
    return QSize(static_cast<int>(label) + 48 + (m_icon ? 28 : 0), primaryButtonHeight);
}

QSize AuthPrimaryButton::minimumSizeHint() const
{
    return QSize(80, primaryButtonHeight);
}

void AuthPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, 14, 14);
    painter.fillPath(shape, fillColor());
    if (look() == Look::loading) {
        const QRectF ring(box.center().x() - 11, box.center().y() - 11, 22, 22);
        AuthProgressRing::paintRing(painter, ring, 2.5, Qt::white, m_turn.currentValue().toInt());
        return;
    }
    const QFont font = primaryLabelFont();
    const QFontMetricsF metrics(font);
    const double iconWidth = m_icon ? 28 : 0;
    // A button 300 wide with an icon leaves 300 - 32 - 28 = 240 for the text; a longer one ends in
    // an ellipsis.
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, box.width() - 32 - iconWidth);
    const double textWidth = metrics.horizontalAdvance(shown);
    // Centres text and icon as one group: with a text 80 wide in that button, it starts at 150 -
    // 54 = 96 and the icon at 184.
    const double left = box.center().x() - (textWidth + iconWidth) / 2;
    painter.setFont(font);
    painter.setPen(textColor());
    painter.drawText(QRectF(left, 0, textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (m_icon)
        MaterialIcons::paint(
            painter, QRectF(left + textWidth + 8, box.center().y() - 10, 20, 20), m_icon, 20, textColor());
}
