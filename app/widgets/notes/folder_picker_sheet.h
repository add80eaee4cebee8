#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class FolderPickerRow;
class NotesService;
struct NoteFolder;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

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

    // The largest share of the window's height the sheet takes; a longer list scrolls under the
    // heading.
    static constexpr double maxHeightShare = 0.85;

    // As tall as the heading and the whole list at this width; the sheet's host caps it.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addFolderRow(const NoteFolder &folder, bool current, bool indent);
    void addChoiceRow(FolderPickerRow *row, std::optional<QString> folderId);
    QWidget *buildNewFolderField();
    void startCreating();
    void showNameError();
    QCoro::Task<void> create();
    bool isOpen() const;
    static QCoro::Task<std::optional<FolderChoice>> present(QWidget *context, FolderPickerSheet *sheet);

    NotesService &m_notes;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_rows = nullptr;
    FolderPickerRow *m_newRow = nullptr;
    QWidget *m_newField = nullptr;
    QLineEdit *m_newName = nullptr;
    QPushButton *m_create = nullptr;
    QLabel *m_nameError = nullptr;
    bool m_busy = false;
    bool m_touched = false; // the name has been checked once, so its message shows
    std::optional<QString> m_error; // the message of a create that failed
};
