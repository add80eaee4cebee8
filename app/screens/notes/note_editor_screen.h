#pragma once

#include "models/notes/note.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class ChecklistEditor;
class Navigator;
class NoteDraftController;
class NoteTextStats;
class NoteTitleField;
struct NoteMove;
class NotesService;
class QLabel;
class QPlainTextEdit;
class NoteFolderChip;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Route;
class SessionLinkChip;

// The full-page editor of one note or checklist. Edits reach the store only through its autosave
// controller and the store's operations; a new note is stored once it holds something, and a
// stored note left empty is deleted for good on the way out.
class NoteEditorScreen final : public QWidget
{
    Q_OBJECT

public:
    NoteEditorScreen(
        NotesService &notes, std::optional<QString> noteId, std::optional<Note> draft, QWidget *parent = nullptr);
    ~NoteEditorScreen() override;

    // Pushes the editor as a page and completes when the page has closed.
    static QCoro::Task<void> open(
        QWidget *context, NotesService &notes, std::optional<QString> noteId, std::optional<Note> draft = {});
    // The navigator itself, or the one that holds the widget.
    static Navigator *navigatorFor(QWidget *context);

    // The note as the editor holds it now.
    Note compose() const;
    const NoteDraftController &draft() const { return *m_draft; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Finding, showing and editing the note (note_editor_screen.cpp).
    void attach(Route *route);
    std::optional<Note> resolve() const;
    QCoro::Task<void> start();
    void apply(const Note &note);
    void showMissing();
    void buildContent();
    void onTitleChanged();
    void onBodyChanged();
    void changed();
    void focusContent();
    void setBodyText(const QString &text);
    void refresh();
    void refreshFooter();
    // What an edit changes in the footer: the counts; the rest follows the store and the saves.
    void refreshCounts();
    void refreshColors();
    bool readOnly() const;
    bool stored() const;
    bool blocksPop() const;
    void updatePopGuard();
    void back();
    QCoro::Task<void> tryLeave();
    void closePage();
    void finishOnExit();
    void snack(const QString &text);

    // The app bar and its actions (note_editor_screen_actions.cpp).
    QWidget *buildAppBar();
    QWidget *buildTrashBanner();
    void refreshAppBar();
    void metaChanged(const Note &note);
    void togglePin();
    QCoro::Task<void> pickFolder();
    QCoro::Task<void> pickColor();
    QCoro::Task<void> openMenu();
    QCoro::Task<void> share();
    QCoro::Task<void> makeCopy();
    void convert();
    void toChecklist();
    void toText();
    QCoro::Task<void> archive();
    QCoro::Task<void> trash();
    QCoro::Task<void> leaveWith(NoteMove move, QString message);
    QCoro::Task<void> restoreFromTrash();

    NotesService &m_notes;
    std::optional<QString> m_noteId;
    std::optional<Note> m_draftInput;
    NoteDraftController *m_draft;
    QPointer<Route> m_route;
    std::optional<Note> m_note;
    QList<ChecklistItem> m_items;
    QString m_lastTitle;
    QString m_edited;
    bool m_settingBody = false;
    bool m_autofocusItem = false;
    bool m_loading = false;
    bool m_missing = false;
    bool m_closing = false;

    QStackedWidget *m_stack;
    QLabel *m_placeholder;
    QWidget *m_editing;
    QVBoxLayout *m_editingLayout;
    NoteFolderChip *m_folderChip = nullptr;
    QToolButton *m_pin = nullptr;
    QToolButton *m_more = nullptr;
    QWidget *m_trashBanner = nullptr;
    QWidget *m_textContent;
    NoteTitleField *m_title;
    QPlainTextEdit *m_body;
    NoteTextStats *m_bodyStats;
    ChecklistEditor *m_checklist = nullptr;
    QWidget *m_footer;
    QLabel *m_problem;
    QLabel *m_characters;
    QWidget *m_chipPlace;
    SessionLinkChip *m_chip = nullptr;
    QToolButton *m_undo;
    QToolButton *m_redo;
    QLabel *m_info;
    QLabel *m_saveState;
};
