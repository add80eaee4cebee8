/*
 * Shows how much space the notes take, in a dialog that is on screen before the figure is known.
 * The static show() pushes the dialog with a placeholder line, awaits the byte total from the
 * service and then replaces the line through setSummary(). The dialog can be closed during that
 * wait, so show() holds it through a QPointer.
 */
#include "screens/notes/notes_storage_dialog.h"

#include "data/vault_file_types.h"
#include "navigation/navigator.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/notes/vault_tile_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString storageFootnote = QStringLiteral("\n\nNotes and files are kept on this phone only.");

} // namespace

NotesStorageDialog::NotesStorageDialog(QWidget *parent)
    : DialogSurface(380, parent)
{
    setObjectName(QStringLiteral("notes_storage_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Storage used"));
    title->setFont(Fonts::text(18, 800));
    column->addWidget(title);
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("notes_storage_text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(Fonts::text(14));
    column->addWidget(m_text);
    auto *done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("notes_storage_done"));
    done->setCursor(Qt::PointingHandCursor);
    connect(done, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(done);
    column->addLayout(actions);
    setSummary(QStringLiteral("Working it out…"));
}

void NotesStorageDialog::setSummary(const QString &summary)
{
    // The footnote is added here so that the placeholder, the result and the failure text all end
    // with it.
    m_text->setText(summary + storageFootnote);
}

QCoro::Task<void> NotesStorageDialog::show(QWidget *context, NotesService &notes)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    const QPointer<NotesStorageDialog> dialog(new NotesStorageDialog);
    // Counted before the wait, so the count is that of the moment the dialog opened.
    const int count = notes.totalCount();
    navigator->pushRoute(RouteKind::dialog, dialog);
    QString summary;
    try {
        auto summing = notes.usedBytes();
        const qint64 bytes = co_await std::move(summing);
        summary
            = VaultFileTypes::formatSize(bytes) + QStringLiteral(" for ") + itemCountLabel(count) + QStringLiteral(".");
    } catch (...) {
        // A failed sum becomes text in the dialog; the exception does not leave the task.
        summary = QStringLiteral("The size couldn't be worked out right now.");
    }
    // Null if the dialog was destroyed during the wait; the result is then dropped.
    if (dialog)
        dialog->setSummary(summary);
}
