/*
 * Builds a small dialog as one column of heading, body and buttons, and reports the outcome
 * through the navigator: the action button pops the route with true. A caller awaiting the dialog
 * treats that as consent.
 */
#include "screens/rewards/rewards_parts.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RewardsDialog::RewardsDialog(const QString &title, const QString &text, const QString &action, const QString &actionKey,
    bool withCancel, QWidget *parent)
    : DialogSurface(400, parent)
{
    setObjectName(QStringLiteral("rewards_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(14);
    // Plain text keeps markup characters in a caller's title literal, and word wrap lets a long
    // one grow downwards.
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
    // addActions places the button beside a cancel button; without one, the stretch below pushes
    // it to the right edge.
    if (withCancel) {
        addActions(column, QStringLiteral("rewards_dialog_cancel"), button);
        return;
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    column->addLayout(row);
}
