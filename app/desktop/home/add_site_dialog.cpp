/*
 * Runs the dialog as one awaited question: show() opens it and waits, and submit() ends the wait
 * by popping a domain. Return in the field and the Add button both lead to submit(), so the two
 * ways share one check. The result is the normalised domain, not the text as typed.
 */
#include "desktop/home/add_site_dialog.h"

#include "navigation/navigator.h"
#include "platform/desktop/extension_bridge.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Passed to the label as a function rather than a colour, so it can be evaluated again when the
// palette changes.
QColor errorColor()
{
    return AppColors::pick(0xFFF87171, 0xFFB91C1C);
}
} // namespace

AddSiteDialog::AddSiteDialog(QWidget *parent)
    : DialogSurface(428, parent)
    , m_field(new QLineEdit)
    , m_error(
          new DeskTextLabel(QStringLiteral("Enter a website like ") + exampleDomain, Fonts::text(12.5), &errorColor))
{
    setObjectName(QStringLiteral("add_site_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(makeDeskHeading(QStringLiteral("Block a website"), 18));
    m_field->setObjectName(QStringLiteral("add_site_field"));
    m_field->setPlaceholderText(exampleDomain);
    m_field->setFont(Fonts::text(14));
    m_field->setFixedWidth(380);
    m_field->setMinimumHeight(38);
    connect(m_field, &QLineEdit::returnPressed, this, &AddSiteDialog::submit);
    column->addWidget(m_field);
    m_error->setObjectName(QStringLiteral("add_site_error"));
    // A hidden widget takes no room in the layout, so the dialog grows only once the error
    // appears.
    m_error->hide();
    column->addWidget(m_error);

    auto *add = new DeskPrimaryButton(
        QStringLiteral("Add"), MaterialIcons::add, [this] { submit(); }, std::nullopt, 40, Desk::primary());
    add->setObjectName(QStringLiteral("add_site_add"));
    addActions(column, QStringLiteral("add_site_cancel"), add);
}

QCoro::Task<std::optional<QString>> AddSiteDialog::show(QWidget *context)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    // A null context or one without a navigator gives the same result as a cancelled dialog.
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new AddSiteDialog;
    auto answered = navigator->showDialog<QString>(dialog);
    dialog->field()->setFocus();
    const std::optional<QString> domain = co_await std::move(answered);
    co_return domain;
}

bool AddSiteDialog::errorShown() const
{
    // Asks for the label's own hidden flag; isVisible() would also be false whenever the dialog
    // itself is not on screen.
    return !m_error->isHidden();
}

void AddSiteDialog::submit()
{
    const std::optional<QString> domain = ExtensionBridge::normalizeDomain(m_field->text());
    if (!domain) {
        m_error->show();
        return;
    }
    // The popped type must match the QString that show() asked showDialog() for.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(*domain);
}
