#pragma once

#include "models/notes/note.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class NotesService;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Where a quick note comes from and what it starts with.
struct QuickNoteOptions
{
    QString hint;
    NoteOrigin origin = NoteOrigin::manual;
    std::optional<NoteSessionLink> session;
    std::optional<QString> sourceApp;
    std::optional<QString> title;
};

// The small sheet in which a thought is written down without leaving what the user does. It
// makes one text note, stamped with its origin, session and program; repeated saves after a
// failure write the same note. It can hand the note over to the full editor.
class QuickNoteSheet final : public QWidget
{
    Q_OBJECT

public:
    // What the sheet closes with: the stored note, or the way into the full editor.
    struct Result
    {
        std::optional<Note> saved;
        std::optional<QString> editorNoteId;
        std::optional<Note> editorDraft;
    };

    static constexpr int readyWaitMs = 5000;

    QuickNoteSheet(NotesService &notes, QuickNoteOptions options, QWidget *parent = nullptr);

    // The stored note, or none when the sheet was dismissed or the edited note is gone.
    static QCoro::Task<std::optional<Note>> show(QWidget *context, NotesService &notes, QuickNoteOptions options);
    static QString heading(NoteOrigin origin);

    bool hasContent() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColors();
    void refresh();
    void showMessage();
    Note compose();
    QCoro::Task<void> checkReady();
    QCoro::Task<void> save();
    QCoro::Task<void> openFullEditor();
    QCoro::Task<void> close();
    void onBack();
    // Closes the sheet; no result: dismissed.
    void finish(std::optional<Result> result);

    NotesService &m_notes;
    QuickNoteOptions m_options;
    QLineEdit *m_title;
    QPlainTextEdit *m_body;
    QLabel *m_message;
    QPushButton *m_openEditor;
    QPushButton *m_save;
    bool m_saving = false;
    bool m_unavailable = false;
    bool m_finished = false;
    std::optional<QString> m_error;
    std::optional<Note> m_draftNote;
};
