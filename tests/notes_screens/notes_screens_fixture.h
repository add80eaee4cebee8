#pragma once

#include "navigation/navigator.h"
#include "navigation/route.h"
#include "notes_service_fixture.h"
#include "screens/notes/quick_note_sheet.h"

#include <functional>
#include <memory>
#include <QWidget>

class NoteEditorScreen;
class QAbstractButton;
class QuickNoteSheet;

// The notes screens over the real store, in a window whose navigator shows sheets, pages, dialogs,
// menus and message bars as in the program.
class NotesScreensTest : public NotesServiceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A widget of the route on top.
    template <typename T = QWidget> T *top(const QString &key) const
    {
        const Route *route = navigator->topRoute();
        return route && route->content() ? route->content()->findChild<T *>(key) : nullptr;
    }
    QWidget *topContent() const;
    QString topText(const QString &key) const; // a label's or a field's text
    void click(const QString &key);
    // A key press to whatever has the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeText(const QString &text);
    QString snackText() const { return navigator->currentSnackBarText(); }
    bool snackOffersUndo() const;
    // Runs the event loop until the condition holds; the deadline is only a safety net.
    void spinUntil(const std::function<bool()> &condition);
    static void settle();

    // Opens the sheet as its callers do; what show answers lands in quickResult.
    QuickNoteSheet *openQuickNote(QuickNoteOptions options);
    // Lets the loop run once the page is pushed, unless told not to.
    NoteEditorScreen *openEditor(std::optional<QString> noteId, std::optional<Note> draft = {}, bool settled = true);
    NoteEditorScreen *editor() const;
    // Moves the clock past the autosave's pause and waits for the save.
    void autosave();
    // Live and archived notes, as the store holds them.
    QList<Note> storedNotes() const;

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    bool quickDone = false;
    std::optional<Note> quickResult;
    bool editorDone = false;
};
