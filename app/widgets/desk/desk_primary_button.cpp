#include "desk_primary_button.h"

#include "desk.h"
#include "desk_button_content.h"
#include "desk_text.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double paddingX = 20;
constexpr double radius = 14;
} // namespace

DeskPrimaryButton::DeskPrimaryButton(const QString &label, char16_t icon, std::function<void()> onPressed,
    std::optional<QString> keyHint, int height, QColor color, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_keyHint(std::move(keyHint))
    , m_height(height)
    , m_color(color)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLabel(label);
    setOnPressed(std::move(onPressed));
    connect(this, &QAbstractButton::clicked, this, [this]() {
        if (m_onPressed)
            m_onPressed();
    });
}

void DeskPrimaryButton::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
    updateGeometry();
}

void DeskPrimaryButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    setEnabled(static_cast<bool>(m_onPressed));
    updateGeometry();
}

QColor DeskPrimaryButton::fillColor() const
{
    return isEnabled() ? m_color : Desk::sunkenFill();
}

DeskButtonContent DeskPrimaryButton::content() const
{
    return {
        m_icon, 20, 10, text(), deskButtonText(700, 15), false, keyHintShown() ? m_keyHint : std::nullopt, 10, true};
}

QSize DeskPrimaryButton::sizeHint() const
{
    return QSize(static_cast<int>(std::ceil(content().naturalWidth() + 2 * paddingX)), m_height);
}

void DeskPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, fillColor());
    if (isDown())
        painter.fillPath(shape, QColor(255, 255, 255, 40));
    content().paint(painter, QRectF(rect()).adjusted(paddingX, 0, -paddingX, 0),
        isEnabled() ? QColor(Qt::white) : Desk::mutedText());
}
