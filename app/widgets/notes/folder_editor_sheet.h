#pragma once

#include "models/notes/note_folder.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class NotesService;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The bottom sheet that creates a folder or edits one: its name, one of the folder icons and one
// of the note colours. It saves through the notes service and gives back the folder it saved.
class FolderEditorSheet final : public QWidget
{
    Q_OBJECT

public:
    FolderEditorSheet(NotesService &notes, std::optional<NoteFolder> folder, std::optional<QString> parentId,
        QWidget *parent = nullptr);

    static QCoro::Task<std::optional<NoteFolder>> show(QWidget *context, NotesService &notes,
        std::optional<NoteFolder> folder = std::nullopt, std::optional<QString> parentId = std::nullopt);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> save();
    void showError(const std::optional<QString> &message);
    void refreshChoices();
    QColor accent() const;

    NotesService &m_notes;
    std::optional<NoteFolder> m_folder;
    std::optional<QString> m_parentId;
    QString m_iconKey;
    QString m_colorKey;
    bool m_busy = false;
    QLineEdit *m_name;
    QLabel *m_error;
    QLabel *m_preview;
    QList<QAbstractButton *> m_icons;
    QList<QAbstractButton *> m_colors;
    QPushButton *m_save;
};

// Every new-folder action: the sheet while the store is ready, else the loading message.
QCoro::Task<std::optional<NoteFolder>> createFolderFlow(
    QWidget *context, NotesService &notes, std::optional<QString> parentId = std::nullopt);
