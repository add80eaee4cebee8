/*
 * Decides how a stored file is opened and carries out the actions the viewers share: opening in
 * another app, sharing and showing file details. open picks a built-in viewer through viewerFor
 * and falls back to openExternally when there is none; if no app takes the file, the user is
 * offered shareFile instead. Both ways out of the app first resolve the file through pathOf and
 * report a missing one in a snack bar. The coroutines can outlast the calling screen, so after
 * waiting on the platform they check that it is still shown before touching the interface.
 */
#include "screens/file_viewer/file_viewer_screen.h"

#include "data/vault_file_types.h"
#include "desktop/notes/desk_notes_texts.h"
#include "models/notes/vault_file.h"
#include "navigation/navigator.h"
#include "platform/clock_format.h"
#include "screens/file_viewer/file_viewer_dialog.h"
#include "screens/file_viewer/image_viewer_screen.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/text_file_viewer_screen.h"
#include "services/notes/notes_service.h"
#include "services/notes/stored_file.h"
#include "services/notes/vault_platform.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/notes/notes_feedback.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString missingFromPhone = QStringLiteral("This file is missing from the phone.");

// The calling screen is still on its navigator's stack.
bool viewerHostShown(const QPointer<QWidget> &host)
{
    // Both the widget and its route must still be there: a host that is alive but whose route has
    // gone counts as not shown.
    const Navigator *navigator = host ? Navigator::of(host) : nullptr;
    return navigator && navigator->routeOf(host);
}

// A plain bar with the default duration, replacing the one showing.
void viewerSnack(QWidget *host, const QString &text)
{
    NotesFeedback::showBar(host, SnackBar{text});
}

// The stamp is a courtesy: the viewer opens whatever becomes of it.
QCoro::Task<void> stampOpened(NotesService &service, QString fileId)
{
    // open does not await this task, so a failure has to end here. The id is taken by value
    // because the coroutine can outlive the caller's string.
    try {
        auto marking = service.markOpened(fileId);
        co_await std::move(marking);
    } catch (...) { }
}

QString infoInstant(qint64 ms)
{
    const QLocale locale;
    // Milliseconds since the Unix epoch become local time, so the same stamp can show another
    // hour, or even another date, in another time zone.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms);
    return locale.toString(when.date(), DeskNotesTexts::monthDayYearPattern(locale)) + u' '
        + ClockFormat::text(when.time());
}

QLabel *infoLabel(const QString &text, const QFont &font, QRgb dark, QRgb light)
{
    auto *label = new QLabel(text);
    // File names are shown through these labels; as plain text, a name such as "<b>a</b>.txt"
    // appears literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::pick(dark, light));
    label->setPalette(palette);
    return label;
}

// Returns the button it names, so that creating and naming it fit in one expression.
QWidget *keyedViewerButton(QWidget *button, const QString &key)
{
    button->setObjectName(key);
    return button;
}

// Yes only through "Share".
QCoro::Task<bool> offerShare(QPointer<QWidget> host, VaultFile file)
{
    // Checked before any widget is built, since only showing the dialog would give it a place to
    // live.
    Navigator *navigator = host ? Navigator::of(host) : nullptr;
    if (!navigator)
        co_return false;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *message
        = infoLabel(QStringLiteral("You can still share it, for example to a messaging app or to your computer."),
            Fonts::text(14), 0xFF94A3B8, 0xFF64748B);
    message->setObjectName(QStringLiteral("file_share_offer_message"));
    column->addWidget(message);
    auto *dialog = new FileViewerDialog(FileViewerScreen::noAppTitle(file), body);
    dialog->setObjectName(QStringLiteral("file_share_offer"));
    // The buttons belong to the dialog, so the raw pointer is valid whenever one of them is
    // pressed. The popped value becomes the answer awaited below.
    const auto answer = [dialog](bool yes) {
        if (Navigator *shown = Navigator::of(dialog))
            shown->pop(yes);
    };
    auto *cancel = keyedViewerButton(
        new DeskButton(
            QStringLiteral("Cancel"), std::nullopt, [answer] { answer(false); }, std::nullopt, std::nullopt, 40),
        QStringLiteral("file_share_offer_cancel"));
    auto *share = keyedViewerButton(
        new DeskPrimaryButton(
            QStringLiteral("Share"), 0, [answer] { answer(true); }, std::nullopt, 40, QColor::fromRgba(Accent::blue)),
        QStringLiteral("file_share_offer_share"));
    dialog->setButtons({cancel, share});
    auto asking = navigator->showDialog<bool>(dialog);
    const std::optional<bool> yes = co_await std::move(asking);
    // A dialog closed without either button gives no value, which counts as no.
    co_return yes.value_or(false);
}

} // namespace

QCoro::Task<void> FileViewerScreen::open(QWidget *context, NotesService &service, VaultFile file)
{
    QPointer<QWidget> host(context);
    // The caller's copy may predate the last opening (its stamp and the PDF's last page): the viewer
    // and its file info start from the record as it is before this opening stamps it.
    if (std::optional<VaultFile> stored = service.fileById(file.id))
        file = std::move(*stored);
    // Started but not awaited, so a slow or failing stamp does not hold up the viewer.
    stampOpened(service, file.id);
    QWidget *viewer = viewerFor(service, file);
    // No built-in viewer takes this file, so opening it means handing it to another app.
    if (!viewer) {
        auto handing = openExternally(host, service, file);
        co_await std::move(handing);
        co_return;
    }
    // The viewer has no parent until it is pushed, so without a navigator it must be deleted here
    // or it would leak.
    Navigator *navigator = host ? Navigator::of(host) : nullptr;
    if (!navigator) {
        delete viewer;
        co_return;
    }
    auto showing = navigator->push(viewer);
    co_await std::move(showing);
}

QWidget *FileViewerScreen::viewerFor(NotesService &service, const VaultFile &file)
{
    // Text is the only kind with a size limit: a file of exactly maxTextBytes still opens here,
    // one byte more gives null. Null tells the caller to open the file elsewhere; otherwise the
    // caller owns the new widget.
    switch (file.kind) {
    case VaultFileKind::pdf:
        return new PdfViewerScreen(service, file);
    case VaultFileKind::image:
        return new ImageViewerScreen(service, file);
    case VaultFileKind::text:
        return file.sizeBytes <= maxTextBytes ? new TextFileViewerScreen(service, file) : nullptr;
    default:
        return nullptr;
    }
}

std::optional<QString> FileViewerScreen::pathOf(const NotesService &service, const VaultFile &file)
{
    // A path counts only if something exists there now, so a record whose file has vanished from
    // the disk gives the same empty result as one with no path.
    const std::optional<QString> path = service.fileOnDisk(file);
    if (!path || !QFileInfo::exists(*path))
        return std::nullopt;
    return path;
}

QCoro::Task<void> FileViewerScreen::openExternally(QWidget *context, NotesService &service, VaultFile file)
{
    QPointer<QWidget> host(context);
    const std::optional<QString> path = StoredFile::handOver(FileViewerScreen::pathOf(service, file));
    if (!path) {
        viewerSnack(host, missingFromPhone);
        co_return;
    }
    auto opening = VaultPlatform::instance().openFile(*path, file.mimeType);
    const OpenFileResult result = co_await std::move(opening);
    // The user may have left the screen while the platform was working; then there is nowhere to
    // show the outcome.
    if (!viewerHostShown(host))
        co_return;
    if (result == OpenFileResult::noApp) {
        auto asking = offerShare(host, file);
        const bool share = co_await std::move(asking);
        // The offer was another wait, so the host is checked a second time. shareFile resolves the
        // path again, and a file removed in the meantime is reported there.
        if (share && viewerHostShown(host)) {
            auto sharing = shareFile(host, service, file);
            co_await std::move(sharing);
        }
    } else if (result == OpenFileResult::error) {
        viewerSnack(host, QStringLiteral("Could not open this file."));
    }
}

QCoro::Task<void> FileViewerScreen::shareFile(QWidget *context, NotesService &service, VaultFile file)
{
    QPointer<QWidget> host(context);
    const std::optional<QString> path = StoredFile::handOver(FileViewerScreen::pathOf(service, file));
    if (!path) {
        viewerSnack(host, missingFromPhone);
        co_return;
    }
    // Paths and MIME types are two lists, here with one entry each for the same file.
    auto sharing = VaultPlatform::instance().shareFiles({*path}, {file.mimeType});
    const bool ok = co_await std::move(sharing);
    // Success needs no message, and a failure is reported only while the calling screen is still
    // shown.
    if (!ok && viewerHostShown(host))
        viewerSnack(host, QStringLiteral("Could not open the share menu."));
}

QCoro::Task<void> FileViewerScreen::showInfo(QWidget *context, VaultFile file)
{
    // The context is used only before the first wait, so a plain pointer is enough here. Leaving
    // early also avoids building a dialog that nothing would own.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Each caption sits 2 above its value, while the pairs are 14 apart, so the two read as one
    // block.
    for (const auto &[label, value] : infoRows(file)) {
        auto *block = new QVBoxLayout;
        block->setSpacing(2);
        block->addWidget(infoLabel(label, Fonts::text(12, 700), 0xFF94A3B8, 0xFF64748B));
        auto *valueLabel = infoLabel(value, Fonts::text(15), 0xFFFFFFFF, 0xFF0F172A);
        valueLabel->setObjectName(QStringLiteral("file_info_value"));
        valueLabel->setAccessibleName(label);
        // Values can be selected, for example to copy a long file name; the captions cannot.
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        block->addWidget(valueLabel);
        column->addLayout(block);
    }
    auto *dialog = new FileViewerDialog(QStringLiteral("File info"), body);
    dialog->setObjectName(QStringLiteral("file_info_dialog"));
    auto *close = new DeskButton(
        QStringLiteral("Close"), std::nullopt,
        [dialog] {
            if (Navigator *shown = Navigator::of(dialog))
                shown->pop();
        },
        std::nullopt, std::nullopt, 40);
    close->setObjectName(QStringLiteral("file_info_close"));
    dialog->setButtons({close});
    auto showing = navigator->showDialog(dialog);
    co_await std::move(showing);
}

QList<std::pair<QString, QString>> FileViewerScreen::infoRows(const VaultFile &file)
{
    const QString extension = file.extension();
    // The extension is added only when there is one: a PDF with extension "pdf" reads "PDF
    // document (.pdf)", and a file of kind other without an extension reads just "File".
    QString type = kindLabel(file.kind);
    if (!extension.isEmpty())
        type += QStringLiteral(" (.") + extension + u')';
    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Name"), file.displayName},
        {QStringLiteral("Size"), VaultFileTypes::formatSize(file.sizeBytes)},
        {QStringLiteral("Type"), type},
        {QStringLiteral("Imported"), infoInstant(file.createdAt)},
    };
    // Optional rows come last and are left out when there is no value, so the list has four to six
    // rows. A last page is shown only for PDFs, even if a record of another kind carries one.
    if (file.lastOpenedAt)
        rows.append({QStringLiteral("Last opened"), infoInstant(*file.lastOpenedAt)});
    if (file.kind == VaultFileKind::pdf && file.lastPage)
        rows.append({QStringLiteral("Last page read"), QString::number(*file.lastPage)});
    return rows;
}

QString FileViewerScreen::kindLabel(VaultFileKind kind)
{
    // There is no default case, so a compiler with switch warnings on can point out a kind added
    // later without a label. Until it gets one, such a kind falls through to "File".
    switch (kind) {
    case VaultFileKind::pdf:
        return QStringLiteral("PDF document");
    case VaultFileKind::image:
        return QStringLiteral("Image");
    case VaultFileKind::text:
        return QStringLiteral("Text file");
    case VaultFileKind::document:
        return QStringLiteral("Document");
    case VaultFileKind::spreadsheet:
        return QStringLiteral("Spreadsheet");
    case VaultFileKind::presentation:
        return QStringLiteral("Presentation");
    case VaultFileKind::audio:
        return QStringLiteral("Audio");
    case VaultFileKind::video:
        return QStringLiteral("Video");
    case VaultFileKind::archive:
        return QStringLiteral("Archive");
    case VaultFileKind::other:
        break;
    }
    return QStringLiteral("File");
}

QString FileViewerScreen::noAppTitle(const VaultFile &file)
{
    const QString extension = file.extension();
    // An extension of "dwg" gives "No app on this phone can open .dwg files"; without one the
    // sentence speaks of this file instead.
    return extension.isEmpty()
        ? QStringLiteral("No app on this phone can open this file")
        : QStringLiteral("No app on this phone can open .") + extension + QStringLiteral(" files");
}
