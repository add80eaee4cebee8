/*
 * Asks for a folder name in a modal dialog and hands the answer back to a coroutine. The static
 * ask() builds the dialog, shows it through the Navigator found from the caller's widget and
 * awaits the result. Inside, Save and Enter both lead to submit(), which runs the caller's check
 * and either shows its refusal or pops the dialog with the trimmed name.
 */
#include "desktop/notes/folder_name_dialog.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FolderNameDialog::FolderNameDialog(const QString &title, const QString &name, Check check, QWidget *parent)
    : DialogSurface(400, parent)
    , m_check(std::move(check))
    , m_name(new QLineEdit(name))
    , m_problem(new QLabel)
{
    setObjectName(QStringLiteral("folder_name_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto *heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(Fonts::text(18, 800));
    column->addWidget(heading);
    m_name->setObjectName(QStringLiteral("folder_name_field"));
    m_name->setPlaceholderText(QStringLiteral("Folder name"));
    m_name->setMinimumHeight(38);
    column->addWidget(m_name);
    m_problem->setObjectName(QStringLiteral("folder_name_problem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    QPalette palette = m_problem->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFFEF4444));
    m_problem->setPalette(palette);
    m_problem->hide();
    column->addWidget(m_problem);
    auto *save = new DeskPrimaryButton(
        QStringLiteral("Save"), MaterialIcons::check, [this] { submit(); }, std::nullopt, 40,
        QColor::fromRgba(0xFF0066FF));
    save->setObjectName(QStringLiteral("folder_name_save"));
    addActions(column, QStringLiteral("folder_name_cancel"), save);
    connect(m_name, &QLineEdit::returnPressed, this, &FolderNameDialog::submit);
    // Any edit hides the last refusal, since it spoke of the earlier text. The check is not run
    // here but at the next submit.
    connect(m_name, &QLineEdit::textChanged, m_problem, &QWidget::hide);
    m_name->setFocus();
}

// The trimmed text is both what the check sees and what the caller receives: " Work " is checked
// and returned as "Work". A refusal leaves the dialog open with the typed text untouched.
void FolderNameDialog::submit()
{
    const QString name = m_name->text().trimmed();
    if (const std::optional<QString> problem = m_check(name)) {
        m_problem->setText(*problem);
        m_problem->show();
        return;
    }
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(name);
}

// The strings and the check are taken by value, so the coroutine owns them whatever the caller's
// variables do while it is suspended. An empty result also covers a null context and a widget
// without a Navigator.
QCoro::Task<std::optional<QString>> FolderNameDialog::ask(QWidget *context, QString title, QString name, Check check)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto asking = navigator->showDialog<QString>(new FolderNameDialog(title, name, std::move(check)));
    co_return co_await std::move(asking);
}
