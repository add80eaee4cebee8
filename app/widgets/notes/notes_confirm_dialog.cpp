/*
 * Asks a yes or no question in a dialog and hands the answer back as an awaited bool. show puts
 * the dialog up through the navigator found from the context widget, then waits. Each button pops
 * the dialog with its own value, false for cancel and true for confirm, and that value resumes
 * show. Whatever ends without a confirm counts as a no.
 */
#include "widgets/notes/notes_confirm_dialog.h"

#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *confirmDialogLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    // Titles and messages are shown literally; with QLabel's automatic format, text that looks
    // like markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

NotesConfirmDialog::NotesConfirmDialog(const QString &title, const QString &message, const QString &cancelLabel,
    const QString &confirmLabel, QWidget *parent)
    : DialogSurface(420, parent)
{
    setObjectName(QStringLiteral("notes_confirm_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto *heading = confirmDialogLabel(title, Fonts::text(18, 800), AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    heading->setObjectName(QStringLiteral("notes_confirm_title"));
    column->addWidget(heading);
    auto *body = confirmDialogLabel(message, Fonts::text(14), AppColors::pick(0xFF94A3B8, 0xFF64748B));
    body->setObjectName(QStringLiteral("notes_confirm_message"));
    column->addWidget(body);

    auto *cancel = new DeskButton(
        cancelLabel, std::nullopt,
        [this] {
            // The navigator is looked up at the click, from wherever the dialog sits then; without
            // one the click does nothing.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(false);
        },
        std::nullopt, std::nullopt, 40);
    cancel->setObjectName(QStringLiteral("notes_confirm_cancel"));
    auto *confirm = new QPushButton(confirmLabel);
    confirm->setObjectName(QStringLiteral("notes_confirm_ok"));
    confirm->setFont(Fonts::text(14, 700));
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setStyleSheet(QStringLiteral(
        "QPushButton { background: #EF4444; color: white; border: none; border-radius: 10px; padding: 9px 18px; }"));
    connect(confirm, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(true);
    });
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    // The stretch takes the spare width and pushes both buttons to the right edge.
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addLayout(actions);
}

QCoro::Task<bool> NotesConfirmDialog::show(
    QWidget *context, QString title, QString message, QString confirmLabel, QString cancelLabel)
{
    // Without a context or a navigator no dialog is built and the answer is false, so a caller
    // cannot tell this from a refusal.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return false;
    auto answered = navigator->showDialog<bool>(new NotesConfirmDialog(title, message, cancelLabel, confirmLabel));
    const std::optional<bool> answer = co_await std::move(answered);
    // The optional is empty when the dialog closed without either button's value; that must not
    // pass for consent, so it becomes false.
    co_return answer.value_or(false);
}
