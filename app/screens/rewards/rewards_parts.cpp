#include "screens/rewards/rewards_parts.h"

#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

RewardsLevelBar::RewardsLevelBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rewards_level_bar"));
    setFixedHeight(7);
}

void RewardsLevelBar::setShare(double share)
{
    m_share = std::clamp(share, 0.0, 1.0);
    update();
}

void RewardsLevelBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::pick(0xFF1E293B, 0xFFE2E8F0));
    painter.drawRoundedRect(QRectF(rect()), 3.5, 3.5);
    if (m_share <= 0)
        return;
    painter.setBrush(QColor::fromRgba(0xFF0066FF));
    painter.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 3.5, 3.5);
}

RewardsDialog::RewardsDialog(const QString &title, const QString &text, const QString &action, const QString &actionKey,
    bool withCancel, QWidget *parent)
    : DialogSurface(400, parent)
{
    setObjectName(QStringLiteral("rewards_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(14);
    auto *heading = new DeskTextLabel(title, Fonts::text(18, 700), &Desk::text);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *body = new DeskTextLabel(text, Fonts::text(14), &Desk::mutedText);
    body->setObjectName(QStringLiteral("rewards_dialog_text"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    column->addWidget(body);
    auto *button = new DeskPrimaryButton(
        action, MaterialIcons::check,
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(true);
        },
        std::nullopt, 40, Desk::primary());
    button->setObjectName(actionKey);
    if (withCancel) {
        addActions(column, QStringLiteral("rewards_dialog_cancel"), button);
        return;
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    column->addLayout(row);
}
