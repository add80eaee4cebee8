#pragma once

#include "models/notes/note.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class ChecklistEditor;
class DeskNoteTopBar;
class NoteBodyField;
class NoteDraftController;
class NoteEditorFooter;
class NotesService;
class QLabel;
class NoteTextColumn;
class NoteTextStats;
class NoteTitleField;
struct NoteMove;
class NoteFolderChip;
class QStackedWidget;
class QVBoxLayout;
class QToolButton;

// The editor pane of the desktop Notes page: one note or checklist from start to end, saved by
// its own draft controller. Built once per opened note; a change of the store refreshes it in
// place and reloads a stored copy changed elsewhere only when nothing here is pending.
class DesktopNoteEditor final : public QWidget
{
    Q_OBJECT

public:
    DesktopNoteEditor(NotesService &notes, const QString &noteId, const std::optional<Note> &draft,
        std::function<void()> onClose, std::function<void(QString)> onOpen, QWidget *parent = nullptr);
    ~DesktopNoteEditor() override;

    QString noteId() const { return m_noteId; }
    NoteDraftController &draft() const { return *m_draft; }
    // Saves what is pending; never fails.
    QCoro::Task<void> flushNow();
    // True when the editor may be left; after a failed save it tries once more, then asks.
    QCoro::Task<bool> confirmLeave();
    void focusTitle();
    // The note as the editor holds it now: stored metadata, this editor's text.
    Note compose() const;
    // Its note was in the store and has been deleted for good since.
    bool gone() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeContent();
    void apply(const Note &note);
    void buildContent();
    void rebuildContent();
    void onTitleChanged();
    void onBodyChanged();
    void recordEdit();
    void focusContent();
    void saveShortcut();
    void checkSavedCopy();
    void reloadStoredCopy();
    void refresh();
    void refreshMeta();
    std::optional<Note> meta() const;
    bool readOnly() const;
    bool blocksLeaving() const;
    void finishOnDispose();
    void leave(); // gives up the note: no more edits or saves
    static bool sameText(const Note &a, const Note &b);

    // The top bar and its actions.
    QWidget *buildTopBar();
    void refreshTopBar();
    void updateMeta(const std::function<void(Note &)> &change);
    void togglePin();
    QCoro::Task<void> pickFolder();
    QCoro::Task<void> pickColor();
    void convert();
    void toChecklist();
    void toText();
    void copyText();
    void openMenu();
    QCoro::Task<void> makeCopy();
    QCoro::Task<void> archive();
    QCoro::Task<void> trash();
    QCoro::Task<void> leaveWith(NoteMove move, QString name, QString message);
    QCoro::Task<void> restoreFromTrash();

    NotesService &m_notes;
    QString m_noteId;
    std::function<void()> m_onClose;
    std::function<void(QString)> m_onOpen;
    NoteDraftController *m_draft;
    std::optional<Note> m_note;
    QList<ChecklistItem> m_items;
    QString m_lastTitle;
    bool m_wasSaved = false;
    bool m_leaving = false;
    bool m_reloadPending = false;
    bool m_loading = false;

    QStackedWidget *m_stack;
    QWidget *m_editing;
    QVBoxLayout *m_editingLayout;
    QWidget *m_content = nullptr;
    DeskNoteTopBar *m_topBar;
    NoteFolderChip *m_folderChip;
    QToolButton *m_pin;
    QToolButton *m_convert;
    QToolButton *m_color;
    QToolButton *m_more;
    QWidget *m_trashBanner;
    NoteTitleField *m_title;
    QLabel *m_meta;
    NoteBodyField *m_body;
    NoteTextColumn *m_textColumn;
    NoteTextStats *m_bodyStats;
    ChecklistEditor *m_checklist = nullptr;
    NoteEditorFooter *m_footer;
};
