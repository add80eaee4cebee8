#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class NotesService;

// Where the picked items go; no folder id means the top level.
struct FolderChoice
{
    std::optional<QString> folderId;
};

// The bottom sheet in which the user picks where notes, files or a folder go. It lists the live
// folders, subfolders indented under their parents, and marks where the items are now.
class FolderPickerSheet final : public QWidget
{
    Q_OBJECT

public:
    FolderPickerSheet(NotesService &notes, std::optional<QString> currentFolderId, bool topLevelOnly,
        std::optional<QString> excludeFolderId, const QString &title, QWidget *parent = nullptr);

    // "Move to": every live folder, for notes and files.
    static QCoro::Task<std::optional<FolderChoice>> show(
        QWidget *context, NotesService &notes, std::optional<QString> currentFolderId);
    // "Move folder to": top-level folders other than the moving one.
    static QCoro::Task<std::optional<FolderChoice>> showTopLevel(
        QWidget *context, NotesService &notes, std::optional<QString> parentId, QString folderId);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addRow(const QString &key, const QString &label, std::optional<QString> folderId, bool current, bool indent);
    static QCoro::Task<std::optional<FolderChoice>> present(QWidget *context, FolderPickerSheet *sheet);
};
