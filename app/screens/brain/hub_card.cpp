/*
 * Paints a rounded card and turns a click anywhere on it into one callback, while the layout
 * placed inside supplies the content and the size. The fill and the tint are optional and picked
 * up at the next paint; a fill takes precedence over a tint, and with neither the card shows the
 * plain surface of the theme.
 */
#include "screens/brain/hub_card.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "ui/app_colors.h"
#include "widgets/icon_view.h"

#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

HubCard::HubCard(std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A button keeps the size it prefers; a card gives up the width its wrapping text can spare,
    // as a narrow window needs, and grows as tall as that text then is.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Calling an empty std::function throws, so the check is what lets a card be built with no
    // action.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

HubCard *HubCard::iconButton(const QString &key, char16_t icon, double iconSize, std::function<void()> onTap)
{
    auto *button = new HubCard(std::move(onTap));
    button->setObjectName(key);
    button->setFixedSize(40, 40);
    auto *layout = new QVBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconView(icon, iconSize, gameTextColor()), 0, Qt::AlignCenter);
    return button;
}

void HubCard::setTint(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

void HubCard::setFill(std::optional<QColor> fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

// The size follows the layout, and a card without one falls back to 100 by 60.
QSize HubCard::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(100, 60);
}

QSize HubCard::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

void HubCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A filled card has no border and tighter corners, and returns before the tint is looked at.
    if (m_fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_fill);
        painter.drawRoundedRect(box, 14, 14);
        return;
    }
    if (m_tint) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        QColor from = *m_tint;
        from.setAlphaF(0.22);
        QColor to = *m_tint;
        to.setAlphaF(0.06);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        // The gradient is translucent, so an opaque base goes under it; otherwise the page would
        // show through.
        painter.setBrush(AppColors::pick(0xFF111827, 0xFFFFFFFF));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(box, 18, 18);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(AppColors::pick(0xFF111827, 0xFFFFFFFF));
    }
    QColor border = m_tint ? *m_tint : AppColors::pick(0xFF1F2937, 0xFFE2E8F0);
    if (m_tint)
        border.setAlphaF(0.45);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(box, 18, 18);
}
