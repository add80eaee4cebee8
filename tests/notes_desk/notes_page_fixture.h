#pragma once

#include "desktop/notes/desktop_notes_page.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "notes_service_fixture.h"
#include "screens/notes/notes_filter_request.h"

#include <memory>
#include <QWidget>

class DesktopNoteEditor;
class QLabel;

// The Notes page on the real store in a window with a navigator, so dialogs, menus and message
// bars show as in the program.
class NotesPageTest : public NotesServiceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the page over the open store; the window's width decides the layout.
    void showPage(int width = 1200);
    // Notes titled "note 0" onwards, saved a second apart, so the newest is last.
    QList<Note> savedInTurn(int count);
    DesktopNoteEditor *editor() const { return page->editor(); }
    template <typename T = QWidget> T *find(const QString &key) const { return window->findChild<T *>(key); }
    QString labelText(const QString &key) const;
    // A widget of the dialog, sheet or menu on top; none when the page is on top.
    template <typename T = QWidget> T *inDialog(const QString &key) const
    {
        const Route *top = navigator->topRoute();
        return top && top->kind() != RouteKind::page && top->content() ? top->content()->findChild<T *>(key) : nullptr;
    }
    QString snackText() const { return navigator->currentSnackBarText(); }
    // Types into whatever has the focus, as the keyboard would.
    void typeText(const QString &text);
    void flushEditor();
    // Lets the queued work of this turn (deferred deletes, zero timers) run.
    static void settle();

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    DesktopNotesPage *page = nullptr;
    std::unique_ptr<NotesFilterRequest> filter;
};
