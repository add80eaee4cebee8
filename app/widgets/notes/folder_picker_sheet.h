#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class NotesService;
class QLabel;
class QLineEdit;
class QPushButton;

// Where the picked items go; no folder id means the top level.
struct FolderChoice
{
    std::optional<QString> folderId;
};

// The bottom sheet in which the user picks where notes, files or a folder go. It lists the live
// folders, subfolders indented under their parents, and marks where the items are now. Its last
// row makes a new top-level folder on the spot, which is then the choice.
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
    QWidget *buildNewFolderField();
    void startCreating();
    void showNameError();
    QCoro::Task<void> create();
    bool isOpen() const;
    static QCoro::Task<std::optional<FolderChoice>> present(QWidget *context, FolderPickerSheet *sheet);

    NotesService &m_notes;
    QPushButton *m_newRow = nullptr;
    QWidget *m_newField = nullptr;
    QLineEdit *m_newName = nullptr;
    QPushButton *m_create = nullptr;
    QLabel *m_nameError = nullptr;
    bool m_busy = false;
    bool m_touched = false; // the name has been checked once, so its message shows
    std::optional<QString> m_error; // the message of a create that failed
};
