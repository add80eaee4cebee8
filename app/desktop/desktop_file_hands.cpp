#include "desktop/desktop_file_hands.h"

#include "platform/phone_notes_stand_in.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

namespace {

// The program's window, so the dialog opens over it and keeps it waiting.
QWidget *fileDialogParent()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *largest = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible()
            && (!largest || window->width() * window->height() > largest->width() * largest->height()))
            largest = window;
    }
    return largest;
}

void pickWithFileDialog(std::function<void(std::optional<QStringList>)> chosen)
{
    auto *dialog = new QFileDialog(fileDialogParent(), QStringLiteral("Import files"));
    dialog->setObjectName(QStringLiteral("import_file_dialog"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setDirectory(QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen](int result) {
        chosen(result == QDialog::Accepted ? std::optional(dialog->selectedFiles()) : std::nullopt);
    });
    dialog->open();
}

bool openWithDesktopProgram(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool copyToClipboard(const QString &text, const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!text.isEmpty())
        data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

} // namespace

DesktopFileHands DesktopFileHandsKit::make()
{
    return {pickWithFileDialog, openWithDesktopProgram, copyToClipboard};
}
