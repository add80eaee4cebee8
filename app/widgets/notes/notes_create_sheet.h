#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class NotesService;

enum class NotesCreateAction { note, checklist, importFile, folder };

// The bottom sheet behind the "Create" buttons of the phone notes screens: a new note, a new
// checklist, a file import and, where folders may be made, a new folder or subfolder.
class NotesCreateSheet final : public QWidget
{
    Q_OBJECT

public:
    NotesCreateSheet(bool allowFolder, const QString &folderLabel, QWidget *parent = nullptr);

    // Picks an action for the folder the user is in and runs it.
    static QCoro::Task<void> show(QWidget *context, NotesService &notes, std::optional<QString> folderId);
    static QCoro::Task<std::optional<NotesCreateAction>> pick(QWidget *context, bool allowFolder, QString folderLabel);
    // Runs the action's flow in that folder; also the empty states' action chips.
    static QCoro::Task<void> run(
        QWidget *context, NotesService &notes, NotesCreateAction action, std::optional<QString> folderId);

protected:
    void paintEvent(QPaintEvent *event) override;
};
