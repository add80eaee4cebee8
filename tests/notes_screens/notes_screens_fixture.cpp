/*
 * Gives each test a 420 by 860 window holding a Navigator and drives the notes screens in it with
 * synthetic mouse and key events. Lookups go through the route on top, so a helper works on
 * whichever page, sheet or menu covers the rest. Clicks, key presses and typing end by settling
 * the event loop, so a test can check the outcome on its next line. The open helpers start
 * coroutines that outlive the call and report their end through quickDone, quickResult and
 * editorDone.
 */
#include "notes_screens_fixture.h"

#include "screens/notes/note_editor_screen.h"
#include "state/notes/note_draft_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

void NotesScreensTest::SetUp()
{
    NotesServiceTest::SetUp();
    // The default locale is process-wide, so it is pinned before any widget exists and put back to
    // C in TearDown.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window = std::make_unique<QWidget>();
    window->resize(420, 860);
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    auto *home = new QWidget;
    home->setObjectName(QStringLiteral("test_home"));
    navigator->setHome(home);
    window->show();
    // Without an active window QApplication::focusWidget() is null, and press and typeText would
    // fail.
    QApplication::setActiveWindow(window.get());
    settle();
}

void NotesScreensTest::TearDown()
{
    // The navigator is a child of the window and dies with it, so the raw pointer must not be used
    // from here on.
    window.reset();
    settle();
    QLocale::setDefault(QLocale::c());
    NotesServiceTest::TearDown();
}

QWidget *NotesScreensTest::topContent() const
{
    const Route *route = navigator->topRoute();
    return route ? route->content() : nullptr;
}

QString NotesScreensTest::topText(const QString &key) const
{
    // A hidden label reads as empty, while the fields below are read whether visible or not.
    if (const auto *label = top<QLabel>(key))
        return label->isVisibleTo(window.get()) ? label->text() : QString();
    if (const auto *line = top<QLineEdit>(key))
        return line->text();
    if (const auto *text = top<QPlainTextEdit>(key))
        return text->toPlainText();
    return {};
}

void NotesScreensTest::click(const QString &key)
{
    auto *button = top<QAbstractButton>(key);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(button) << "no button " << key.toStdString() << " on top";
    ASSERT_TRUE(button->isEnabled()) << key.toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void NotesScreensTest::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused) << "nothing has the keyboard focus";
    QTest::keyClick(focused, Qt::Key(key), modifiers);
    settle();
}

void NotesScreensTest::typeText(const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused) << "nothing has the keyboard focus";
    QTest::keyClicks(focused, text);
    settle();
}

bool NotesScreensTest::snackOffersUndo() const
{
    const auto *action = navigator->findChild<QAbstractButton *>(QStringLiteral("snack_bar_action"));
    return action && action->isVisible() && action->text() == QStringLiteral("Undo");
}

void NotesScreensTest::spinUntil(const std::function<bool()> &condition)
{
    QElapsedTimer safety;
    safety.start();
    while (!condition()) {
        ASSERT_LT(safety.elapsed(), 20'000) << "the condition never held";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves objects passed to deleteLater alive, so their deletion is sent by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void NotesScreensTest::settle()
{
    // Handling one event may post another, so a single pass could stop halfway through a chain.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QuickNoteSheet *NotesScreensTest::openQuickNote(QuickNoteOptions options)
{
    quickDone = false;
    quickResult.reset();
    // The lambda captures nothing because its closure is gone after this statement, while
    // parameters live on in the coroutine's frame.
    [](NotesScreensTest *test, NotesService *service, QuickNoteOptions options) -> QCoro::Task<void> {
        auto showing = QuickNoteSheet::show(test->navigator, *service, std::move(options));
        test->quickResult = co_await std::move(showing);
        // Set after quickResult, so a true flag with an empty result means the sheet closed
        // without a note.
        test->quickDone = true;
    }(this, notes.get(), std::move(options));
    settle();
    return qobject_cast<QuickNoteSheet *>(topContent());
}

NoteEditorScreen *NotesScreensTest::openEditor(std::optional<QString> noteId, std::optional<Note> draft, bool settled)
{
    editorDone = false;
    [](NotesScreensTest *test, NotesService *service, std::optional<QString> noteId,
        std::optional<Note> draft) -> QCoro::Task<void> {
        auto opening = NoteEditorScreen::open(test->navigator, *service, std::move(noteId), std::move(draft));
        co_await std::move(opening);
        test->editorDone = true;
    }(this, notes.get(), std::move(noteId), std::move(draft));
    if (settled)
        settle();
    return editor();
}

NoteEditorScreen *NotesScreensTest::editor() const
{
    return qobject_cast<NoteEditorScreen *>(topContent());
}

void NotesScreensTest::autosave()
{
    clock->advance(NoteDraftController::debounceMs);
    NoteEditorScreen *screen = editor();
    ASSERT_TRUE(screen);
    // Advancing the clock only starts the save; the write itself still needs the event loop.
    spinUntil([screen] { return screen->draft().savesInFlight() == 0; });
    settle();
}

QList<Note> NotesScreensTest::storedNotes() const
{
    QList<Note> out;
    for (const VaultEntry &entry : notes->entries({.allFolders = true})) {
        if (entry.isNote())
            out.append(entry.note());
    }
    out.append(notes->archived());
    return out;
}
