/*
 * Drives the quick note sheet through its widgets, looked up by object name, and checks both the
 * answer it gives and the notes that end up stored. The usual path is open() for the store,
 * openQuickNote() for the sheet, then typing, key presses and clicks, and a spin until quickDone
 * is set. Only then does quickResult count: it holds a note when one was kept and is empty when
 * the sheet ended without one. One test leaves out open() so that the sheet meets a store that is
 * not ready, and moves the test clock by hand.
 */
#include "notes_screens_fixture.h"

#include "screens/notes/note_editor_screen.h"
#include "widgets/notes/session_link_chip.h"

#include <cerrno>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// The start is built from local date and time, so the chip's "Mar 3" does not depend on the time
// zone of the machine.
NoteSessionLink sessionOfMarch3()
{
    return {u"sess_1"_s, QDateTime(QDate(2026, 3, 3), QTime(9, 0)).toMSecsSinceEpoch(), 25, std::nullopt};
}

// The title here is a prefill, which by itself does not count as content; the hint turns up as the
// placeholder of the body, not as its text.
QuickNoteOptions insteadOfSlack()
{
    return {.hint = u"Park the thought and get back to vorez."_s,
        .origin = NoteOrigin::distraction,
        .session = sessionOfMarch3(),
        .sourceApp = u"Slack"_s,
        .title = u"Instead of Slack"_s};
}

class QuickNoteSheetTest : public NotesScreensTest
{
protected:
    // The button is disabled both while the sheet has no content and while a save is running, so
    // the tests read either state from it.
    bool saveEnabled() const { return top<QAbstractButton>(u"quick-note-save"_s)->isEnabled(); }
};

TEST_F(QuickNoteSheetTest, WriteItDownInsteadNeedsContentBeyondThePrefilledTitle)
{
    open();
    ASSERT_TRUE(openQuickNote(insteadOfSlack()));
    EXPECT_EQ(topText(u"quick-note-heading"_s), u"Write it down instead"_s);
    EXPECT_EQ(topText(u"quick-note-title"_s), u"Instead of Slack"_s);
    EXPECT_EQ(topText(u"quick-note-body"_s), QString());
    EXPECT_EQ(
        top<QPlainTextEdit>(u"quick-note-body"_s)->placeholderText(), u"Park the thought and get back to vorez."_s);
    EXPECT_EQ(top<SessionLinkChip>(u"session_link_chip"_s)->text(), u"From your 25-min session · Mar 3"_s);
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(QApplication::focusWidget(), top<QWidget>(u"quick-note-body"_s)) << "the body takes the focus";

    struct Case
    {
        QString title;
        QString body;
        bool content;
    };
    // Content means a body that is more than white space, or a title that differs from the
    // prefilled one after trimming. "  Instead of Slack " trims to the prefill and gives false,
    // while "Instead of Slack, again" gives true. An emptied title differs from the prefill too,
    // but there is nothing in it to save.
    const QList<Case> cases{
        {u"Instead of Slack"_s, u"   \n "_s, false},
        {u"  Instead of Slack "_s, QString(), false},
        {u"Instead of Slack, again"_s, QString(), true},
        {QString(), QString(), false},
        {u"Instead of Slack"_s, u"call Bo"_s, true},
    };
    for (const Case &each : cases) {
        top<QLineEdit>(u"quick-note-title"_s)->setText(each.title);
        top<QPlainTextEdit>(u"quick-note-body"_s)->setPlainText(each.body);
        EXPECT_EQ(saveEnabled(), each.content) << each.title.toStdString() << " / " << each.body.toStdString();
    }

    // Without content the close button and Escape close at once, asking nothing.
    top<QPlainTextEdit>(u"quick-note-body"_s)->clear();
    // The last case left "call Bo" in the body. Both fields must be back at their opening state
    // here, or the close button would raise the confirmation and quickDone would not be set.
    top<QLineEdit>(u"quick-note-title"_s)->setText(u"Instead of Slack"_s);
    click(u"quick-note-close"_s);
    spinUntil([this] { return quickDone; });
    EXPECT_FALSE(quickResult);
    // One route means that only the page under the sheet is left.
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_TRUE(storedNotes().isEmpty());
}

// Saves once with failing writes and once with working ones from the same sheet, which must keep
// both the text and the draft between the attempts.
TEST_F(QuickNoteSheetTest, AFullDiskKeepsTheTextAndTheNextSaveMakesOneNote)
{
    open();
    openQuickNote(insteadOfSlack());
    typeText(u"Reply to Bo later   "_s);
    // Plain Return adds a line break in the body and only Control+Return saves. With the three
    // spaces typed before, this leaves trailing white space for the save to trim.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    // ENOSPC is what leads to the message about full storage. It has to be set before the save is
    // started.
    failWrites(ENOSPC);
    press(Qt::Key_Return, Qt::ControlModifier);
    spinUntil([this] { return !topText(u"quick-note-message"_s).isEmpty(); });
    EXPECT_EQ(
        topText(u"quick-note-message"_s), u"Not saved: phone storage is full. Free up some space and try again."_s);
    // Trimming applies to the stored note alone: the field keeps its spaces and line breaks even
    // after a save was tried.
    EXPECT_EQ(topText(u"quick-note-body"_s), u"Reply to Bo later   \n\n"_s) << "the text stays";
    EXPECT_TRUE(saveEnabled());

    stopFailing();
    click(u"quick-note-save"_s);
    spinUntil([this] { return quickDone; });
    ASSERT_TRUE(quickResult);
    EXPECT_EQ(navigator->routes().size(), 1);

    reopen();
    const QList<Note> stored = storedNotes();
    ASSERT_EQ(stored.size(), 1) << "the second save wrote the same draft note";
    const Note &note = stored.first();
    EXPECT_EQ(note.id, quickResult->id);
    EXPECT_EQ(note.title, u"Instead of Slack"_s);
    EXPECT_EQ(note.body, u"Reply to Bo later"_s) << "trailing white space is not saved";
    EXPECT_EQ(note.origin, NoteOrigin::distraction);
    EXPECT_EQ(note.sourceApp, u"Slack"_s);
    // The session link is compared by value, so every part of it has to survive the storing.
    EXPECT_EQ(note.session, sessionOfMarch3());
    EXPECT_EQ(note.kind, NoteKind::text);
    EXPECT_FALSE(note.folderId);
}

TEST_F(QuickNoteSheetTest, BackWithContentAsksAndEnterInTheTitleMovesToTheBody)
{
    open();
    // With neither origin nor title given the heading is "Quick note"; a distraction gets "Write
    // it down instead" and a session capture "Capture a thought".
    openQuickNote({.hint = u"Write it down and get back to it later."_s});
    EXPECT_EQ(topText(u"quick-note-heading"_s), u"Quick note"_s);
    // The body has the focus when the sheet opens, so the title must be focused by hand to try
    // Return there.
    top<QLineEdit>(u"quick-note-title"_s)->setFocus();
    typeText(u"Groceries"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), top<QWidget>(u"quick-note-body"_s));

    press(Qt::Key_Escape);
    ASSERT_TRUE(top<QWidget>(u"notes_confirm_ok"_s)) << "Escape with content asks first";
    EXPECT_EQ(topText(u"notes_confirm_message"_s), u"What you wrote will not be saved."_s);
    click(u"notes_confirm_cancel"_s);
    // Waits for the sheet to be the top route again, because topText reads from the top route and
    // would otherwise look in the closing dialog.
    spinUntil([this] { return qobject_cast<QuickNoteSheet *>(topContent()) != nullptr; });
    EXPECT_EQ(topText(u"quick-note-title"_s), u"Groceries"_s) << "Keep writing keeps the sheet";

    // A tap outside asks too; Discard closes without a note.
    navigator->maybePop();
    // maybePop lets the sheet hold the request back and ask first. The Discard button can be
    // clicked once the event loop has brought the dialog up.
    settle();
    click(u"notes_confirm_ok"_s);
    spinUntil([this] { return quickDone; });
    EXPECT_FALSE(quickResult);
    EXPECT_TRUE(storedNotes().isEmpty());

    // Ctrl+Enter in an empty sheet closes it.
    openQuickNote({.hint = u"Write it down and get back to it later."_s});
    // Key_Enter is the keypad key, while the other tests press Key_Return; the sheet takes both
    // together with Control.
    press(Qt::Key_Enter, Qt::ControlModifier);
    spinUntil([this] { return quickDone; });
    EXPECT_EQ(navigator->routes().size(), 1);
}

// The store is never opened before the sheet here, so the sheet runs through its whole wait on the
// test clock, first on opening and then again for a save.
TEST_F(QuickNoteSheetTest, AStoreNotReadyWithinFiveSecondsShowsTheUnavailableTextUntilItOpens)
{
    openQuickNote({.hint = u"hint"_s, .origin = NoteOrigin::sessionCapture, .session = sessionOfMarch3()});
    EXPECT_EQ(topText(u"quick-note-heading"_s), u"Capture a thought"_s);
    EXPECT_EQ(topText(u"quick-note-message"_s), QString()) << "the sheet waits for the store first";
    clock->advance(QuickNoteSheet::readyWaitMs);
    settle();
    const QString unavailable = u"Notes are not available right now. Keep this sheet open and try again in a moment."_s;
    EXPECT_EQ(topText(u"quick-note-message"_s), unavailable);

    typeText(u"an idea"_s);
    click(u"quick-note-save"_s);
    EXPECT_FALSE(saveEnabled()) << "saving";
    // The save's wait is a full readyWaitMs of its own, counted from the click. One millisecond
    // short of it the button is still disabled; the next millisecond ends the wait and brings the
    // message back.
    clock->advance(QuickNoteSheet::readyWaitMs - 1);
    settle();
    EXPECT_FALSE(saveEnabled()) << "still waiting for the store";
    clock->advance(1);
    settle();
    EXPECT_EQ(topText(u"quick-note-message"_s), unavailable);
    EXPECT_EQ(topText(u"quick-note-body"_s), u"an idea"_s) << "the text stays";
    EXPECT_FALSE(quickDone);

    // The store starts opening; the next save waits for it and then saves.
    auto opening = notes->openAccount(u"user@example.com"_s);
    // openAccount has been started but not awaited, so this save is asked for before the test
    // knows the store to be ready. The task is kept in a variable and awaited only after the sheet
    // is done.
    click(u"quick-note-save"_s);
    spinUntil([this] { return quickDone; });
    awaitOrFail(std::move(opening));
    ASSERT_TRUE(quickResult);
    reopen();
    ASSERT_EQ(storedNotes().size(), 1);
    EXPECT_EQ(storedNotes().first().origin, NoteOrigin::sessionCapture);
}

// The prefilled title goes along into the editor, but since it is not content no note is stored,
// neither on the way in nor on the way back.
TEST_F(QuickNoteSheetTest, OpenFullEditorOnAnEmptySheetStoresNothingWhenLeftUnchanged)
{
    open();
    openQuickNote(insteadOfSlack());
    click(u"quick-note-open-editor"_s);
    spinUntil([this] { return editor() != nullptr; });
    EXPECT_EQ(top<QPlainTextEdit>(u"note-title"_s)->toPlainText(), u"Instead of Slack"_s);
    EXPECT_TRUE(topText(u"note_editor_info"_s).startsWith(u"New note"_s));
    click(u"note_editor_back"_s);
    spinUntil([this] { return quickDone; });
    EXPECT_FALSE(quickResult);
    reopen();
    EXPECT_TRUE(storedNotes().isEmpty());
}

TEST_F(QuickNoteSheetTest, OpenFullEditorSavesTheNoteAndShowAnswersTheEditedNote)
{
    open();
    openQuickNote({.hint = u"hint"_s});
    typeText(u"first line"_s);
    click(u"quick-note-open-editor"_s);
    spinUntil([this] { return editor() != nullptr; });
    ASSERT_EQ(storedNotes().size(), 1) << "a sheet with content is saved before the editor opens";
    // Focus and cursor go to the end of the body so that the typed text is appended: "first line"
    // becomes "first line and more".
    top<QPlainTextEdit>(u"note-body"_s)->setFocus();
    top<QPlainTextEdit>(u"note-body"_s)->moveCursor(QTextCursor::End);
    typeText(u" and more"_s);
    press(Qt::Key_Escape);
    spinUntil([this] { return quickDone; });
    ASSERT_TRUE(quickResult);
    // The answer is the note as the editor left it, not the "first line" that the sheet had saved
    // before.
    EXPECT_EQ(quickResult->body, u"first line and more"_s);
    reopen();
    EXPECT_EQ(notes->noteById(quickResult->id)->body, u"first line and more"_s);
}

// The sheet has already saved a note when the editor opens, so it has one it could answer with;
// trashing that note must still give an empty answer.
TEST_F(QuickNoteSheetTest, ANoteTrashedInTheFullEditorIsNoAnswer)
{
    open();
    openQuickNote({.hint = u"hint"_s});
    typeText(u"never mind"_s);
    click(u"quick-note-open-editor"_s);
    spinUntil([this] { return editor() != nullptr; });
    click(u"note_editor_more"_s);
    spinUntil([this] { return top<QAbstractButton>(u"note_menu_trash"_s) != nullptr; });
    click(u"note_menu_trash"_s);
    spinUntil([this] { return quickDone; });
    EXPECT_FALSE(quickResult);
    EXPECT_EQ(snackText(), u"Note moved to trash"_s);
}

} // namespace
