#pragma once

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <utility>

class NotesService;
class QWidget;
struct VaultFile;
enum class VaultFileKind;

// One viewer-specific entry of the viewers' "More options" menu.
struct FileViewerMenuEntry
{
    QString label;
    char16_t icon = 0;
    std::function<void()> action;
};

// The one entry to a stored file: an in-app viewer by the file's kind, or another app through the
// notes channel; and what the viewers share: their top bar, the file info dialog and the hand-over
// to another app. Every step that waits checks afterwards that the calling screen is still shown.
class FileViewerScreen final
{
public:
    FileViewerScreen() = delete;

    // Text files above this open in another app.
    static constexpr qint64 maxTextBytes = 5'242'880;

    // Completes when the viewer page has been closed, or when the hand-over to another app ends.
    static QCoro::Task<void> open(QWidget *context, NotesService &service, VaultFile file);
    // A new viewer page for the file, or null when no viewer in the app shows its kind.
    static QWidget *viewerFor(NotesService &service, const VaultFile &file);
    // The file's path while it is on disk.
    static std::optional<QString> pathOf(const NotesService &service, const VaultFile &file);
    static QCoro::Task<void> openExternally(QWidget *context, NotesService &service, VaultFile file);
    static QCoro::Task<void> shareFile(QWidget *context, NotesService &service, VaultFile file);

    // The top bar of every viewer: the title, the leading controls, "Share" and "More options"
    // with the extra entries before "Open in another app" and "File info".
    static QWidget *appBar(QWidget *context, NotesService &service, const VaultFile &file,
        QList<QWidget *> leading = {}, QList<FileViewerMenuEntry> extra = {});

    static QCoro::Task<void> showInfo(QWidget *context, VaultFile file);
    // The info dialog's (label, value) rows.
    static QList<std::pair<QString, QString>> infoRows(const VaultFile &file);
    static QString kindLabel(VaultFileKind kind);
    // The title of the share offer after no app could open the file.
    static QString noAppTitle(const VaultFile &file);
};
