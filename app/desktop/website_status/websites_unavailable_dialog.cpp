/*
 * Builds and shows the dialog that explains why websites aren't blocked. The coroutine looks up
 * the navigator, reads the blocker's reason, hands a new dialog to the navigator and then stays
 * suspended until the dialog closes. The OK button ends that wait by popping the navigator it
 * finds around the dialog.
 */
#include "desktop/website_status/websites_unavailable_dialog.h"

#include "navigation/navigator.h"
#include "platform/desktop/website_blocker.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/dialog_surface.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Returns the dialog without a parent; the caller passes it straight to the navigator. Labels and
// button become its children through the layout.
QWidget *makeDialog(const QString &reason)
{
    auto *dialog = new DialogSurface(468);
    dialog->setObjectName(QStringLiteral("websites_unavailable_dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    auto *title = new DeskTextLabel(QStringLiteral("Websites aren't blocked"), Fonts::text(19, 700), &Desk::text);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *body = new DeskTextLabel(websitesUnavailableText(reason), Fonts::text(14), &Desk::mutedText);
    body->setObjectName(QStringLiteral("websites_unavailable_body"));
    body->setWordWrap(true);
    body->setMaximumWidth(420);
    column->addWidget(body);
    // The navigator is looked up at the click, because the dialog isn't placed inside one yet. The
    // QPointer turns null if the dialog is gone, and then nothing is popped.
    auto *ok = new DeskPrimaryButton(
        QStringLiteral("OK"), MaterialIcons::check,
        [dialog = QPointer<QWidget>(dialog)] {
            if (Navigator *navigator = dialog ? Navigator::of(dialog) : nullptr)
                navigator->pop();
        },
        std::nullopt, 40, Desk::primary());
    ok->setObjectName(QStringLiteral("websites_unavailable_ok"));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(ok);
    column->addLayout(actions);
    return dialog;
}

} // namespace

QString websitesUnavailableText(const QString &reason)
{
    return reason + QStringLiteral("\n\nPrograms are still blocked as usual.");
}

QCoro::Task<void> showWebsitesUnavailable(QWidget *context)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    // Taken once: the text stays as it was while the dialog is open.
    const QString reason = WebsiteBlocker::instance().unavailableReason().value_or(QString());
    auto closing = navigator->showDialog(makeDialog(reason));
    co_await std::move(closing);
}
