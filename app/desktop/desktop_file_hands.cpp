#include "desktop/desktop_file_hands.h"

#include "navigation/navigator.h"
#include "platform/phone_notes_stand_in.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The program's window, the one the picker opens in.
QWidget *programWindow()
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

// The file dialog is a dialog layer of the program's window, like every other dialog: it is drawn
// with the window from its first frame, where a window of its own would stay black until the
// system first showed it.
QCoro::Task<void> pickInLayer(Navigator *navigator, std::function<void(std::optional<QStringList>)> chosen)
{
    auto *dialog = new QFileDialog(nullptr, QStringLiteral("Import files"));
    dialog->setObjectName(QStringLiteral("import_file_dialog"));
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAutoFillBackground(true);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setDirectory(QDir::homePath());
    // Without a window of its own the dialog has no title bar: the layer carries its title.
    auto *frame = new QWidget;
    frame->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 14, 12, 4);
    auto *title = new QLabel(dialog->windowTitle());
    title->setObjectName(QStringLiteral("import_file_dialog_title"));
    title->setFont(Fonts::text(18, 700));
    column->addWidget(title);
    column->addWidget(dialog, 1);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog](int result) {
        Navigator *layers = Navigator::of(dialog);
        if (!layers || layers->topRoute() != layers->routeOf(dialog))
            return;
        if (result == QDialog::Accepted)
            layers->pop(dialog->selectedFiles());
        else
            layers->pop();
    });
    auto showing = navigator->showDialog<QStringList>(frame);
    const std::optional<QStringList> files = co_await std::move(showing);
    chosen(files);
}

void pickWithFileDialog(std::function<void(std::optional<QStringList>)> chosen)
{
    QWidget *window = programWindow();
    Navigator *navigator = window ? window->findChild<Navigator *>() : nullptr;
    if (!navigator) {
        chosen(std::nullopt);
        return;
    }
    pickInLayer(navigator, std::move(chosen));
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
