/*
 * Follows the notes page from the opening of its store through typing, saving, searching and
 * trashing, including a store that won't open and a disk that is full. Tests act through the
 * page's methods or through keys and clicks, then compare labels, message bars and stored notes.
 * Delays such as the one before a save or a search are stepped with clock->advance(), while
 * settle() runs work that is merely queued. Expected texts are compared word for word, so new
 * wording in the page has to be matched here.
 */
#include "notes_page_fixture.h"

#include "app_lifecycle.h"
#include "desktop/notes/desk_notes_chip.h"
#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_folder_pane.h"
#include "desktop/notes/desk_notes_list_pane.h"
#include "desktop/notes/desktop_note_editor.h"
#include "notes_files.h"
#include "screenshots.h"
#include "state/notes/note_draft_controller.h"
#include "text_contrast.h"
#include "ui/app_colors.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_notice_banner.h"
#include "widgets/notes/notes_opening_wait.h"

#include <cerrno>
#include <cstdlib>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

namespace {

TEST_F(NotesPageTest, StatusBodiesAndSubtitleFollowTheStore)
{
    // The page comes before the store on purpose: it has to show the waiting text first and pick
    // up the opened store later.
    showPage();
    EXPECT_EQ(labelText(u"desk_page_subtitle"_qs), u"Kept on this PC only"_qs);
    EXPECT_EQ(find<NotesEmptyState>(u"desk_notes_status"_qs)->title(), u"Opening your notes"_qs);
    open();
    saved(u"One"_qs);
    settle();
    EXPECT_EQ(labelText(u"desk_page_subtitle"_qs), u"1 item · kept on this PC only"_qs);
    saved(u"Two"_qs);
    // There is no settle() after the second save: the subtitle and the list must be right as soon
    // as saved() has returned. The count also changes from "1 item" to "2 items".
    EXPECT_EQ(labelText(u"desk_page_subtitle"_qs), u"2 items · kept on this PC only"_qs);
    EXPECT_EQ(page->listPane()->model()->rowCount(), 2);
}

TEST_F(NotesPageTest, AStoreNobodyOpensSaysSoOnceTheWaitRunsOut)
{
    showPage();
    auto *status = find<NotesEmptyState>(u"desk_notes_status"_qs);
    // Stops one millisecond short of the limit, so the next step of 1 shows that the text changes
    // exactly at waitMs.
    clock->advance(NotesOpeningWait::waitMs - 1);
    settle();
    EXPECT_EQ(status->title(), u"Opening your notes"_qs);
    clock->advance(1);
    settle();
    EXPECT_EQ(status->title(), u"Your notes couldn't be opened"_qs);
    EXPECT_EQ(status->message(), u"Nothing has been deleted. Try again, or restart Stellwick."_qs);
    // Giving up is not final: a store that opens late still replaces the failure text on the same
    // page.
    open();
    settle();
    EXPECT_EQ(labelText(u"desk_page_subtitle"_qs), u"0 items · kept on this PC only"_qs);
}

TEST_F(NotesPageTest, AStoreThatFailedOffersTryAgainWithItsKey)
{
    // A file where the notes folder belongs: the store cannot open.
    notes_files::write(notesRoot(), "not a folder");
    // The failure is reported through status() and not as a failed task, which is why awaitOk()
    // fits here.
    awaitOk(notes->openAccount(u"user@example.com"_qs));
    showPage();
    auto *status = find<NotesEmptyState>(u"desk_notes_status"_qs);
    ASSERT_EQ(notes->status(), NotesStatus::error);
    EXPECT_EQ(status->title(), u"Your notes couldn't be opened"_qs);
    EXPECT_EQ(status->message(), u"Nothing has been deleted. Try again, or restart Stellwick."_qs);
    auto *retry = status->findChild<QAbstractButton *>(u"notes_empty_action"_qs);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), u"Try again"_qs);
    // The obstacle has to go before the click, or the retry would meet the same file again.
    QFile::remove(notesRoot());
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notes->status() == NotesStatus::ready; }));
    EXPECT_EQ(labelText(u"desk_page_subtitle"_qs), u"0 items · kept on this PC only"_qs);
}

TEST_F(NotesPageTest, ANewNoteIsWrittenOnceItHoldsText)
{
    open();
    showPage();
    // This makes a draft that exists only in the editor; the store knows nothing of it until text
    // has been typed and the save delay has passed.
    page->newNote(NoteKind::text);
    settle();
    ASSERT_TRUE(editor());
    EXPECT_EQ(QApplication::focusWidget(), find(u"desk-note-title"_qs));
    EXPECT_EQ(labelText(u"note_save_status"_qs), u"Saved once you start writing"_qs);
    EXPECT_EQ(labelText(u"desk-note-meta"_qs), u"New note"_qs);
    // A second "New note" keeps the same untouched draft.
    const QString draftId = editor()->noteId();
    page->newNote(NoteKind::text);
    settle();
    EXPECT_EQ(editor()->noteId(), draftId);

    typeText(u"Plan"_qs);
    // Return in the title doesn't add a line but moves the focus to the body, so the next
    // typeText() lands there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), find(u"desk-note-body"_qs));
    typeText(u"buy milk"_qs);
    // A save runs 800 ms after the last key. At 799 the store must still be without the note, and
    // one more millisecond starts the write.
    clock->advance(799);
    EXPECT_FALSE(notes->noteById(draftId));
    clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return labelText(u"note_save_status"_qs) == u"Saved"_qs; }));
    // The time is that of the test's clock.
    EXPECT_EQ(labelText(u"desk-note-meta"_qs), u"Edited 9:00 AM"_qs);
    // The title counts too: "Plan" and "buy milk" make three words.
    EXPECT_EQ(labelText(u"note_word_count"_qs), u"3 words"_qs);
    // The saved tick is a glyph, which the screenshots' text check leaves out: it keeps 3:1 itself.
    auto *tick = find<QLabel>(u"note_save_icon"_qs);
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        settle();
        // The pixel in the tick's top left corner is taken as the background, since the glyph
        // itself lies further in.
        const QRgb behind = window->grab().toImage().pixel(tick->mapTo(window.get(), QPoint(0, 0)));
        // Dark comes last in this loop, so the theme is left dark without a further call.
        EXPECT_GE(contrastRatio(tick->palette().color(QPalette::WindowText).rgb(), behind), 3.0) << dark;
    }
    saveScreenshot(*window, u"notes_desk_saved"_qs);
    EXPECT_EQ(page->listPane()->model()->rowCount(), 1);
    // Reads the note back after reopening, so the title and body have to be in the store and not
    // just in the editor.
    reopen();
    EXPECT_EQ(notes->noteById(draftId)->title, u"Plan"_qs);
    EXPECT_EQ(notes->noteById(draftId)->body, u"buy milk"_qs);
}

TEST_F(NotesPageTest, AnUntouchedNewNoteIsNeverStored)
{
    open();
    showPage();
    page->newNote(NoteKind::text);
    settle();
    const QString untouched = editor()->noteId();
    // A draft of another kind replaces the untouched one, where asking for the same kind again
    // would have kept it.
    page->newNote(NoteKind::checklist);
    settle();
    EXPECT_NE(editor()->noteId(), untouched);
    page->closeEditor();
    settle();
    EXPECT_FALSE(notes->noteById(untouched));
    // Neither of the two drafts may leave anything behind, the replaced one or the closed one.
    EXPECT_EQ(notes->totalCount(), 0);
}

TEST_F(NotesPageTest, FooterCountsNearTheLimit)
{
    open();
    const Note note = saved(QString(), u"x"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    auto *body = find<QPlainTextEdit>(u"desk-note-body"_qs);
    ASSERT_TRUE(body);
    struct Case
    {
        // The number of characters put into the body, with the footer text expected for it; an
        // empty count means the footer shows none.
        int length;
        QString count;
    };
    // The rows sit on the edges: 179,999 shows nothing, 180,000 is the first length with a count,
    // 200,000 reaches the limit and 200,010 goes past it.
    for (const Case &row : {Case{179'999, QString()}, Case{180'000, u"180,000 / 200,000 characters"_qs},
             Case{200'000, u"Character limit reached (200,000)"_qs},
             Case{200'010, u"Character limit reached (200,000)"_qs}}) {
        body->setPlainText(QString(row.length, QLatin1Char('a')));
        EXPECT_EQ(labelText(u"note_character_count"_qs), row.count) << row.length;
    }
    // The last row put in 200,010 characters, so ten were cut off. The limit therefore holds for
    // text set in one go as well as for typed text.
    EXPECT_EQ(body->toPlainText().size(), 200'000);
    body->setPlainText(QString());
    EXPECT_EQ(labelText(u"note_word_count"_qs), u"0 words"_qs);
    // Zero takes the plural and one takes the singular.
    body->setPlainText(u"one"_qs);
    EXPECT_EQ(labelText(u"note_word_count"_qs), u"1 word"_qs);
}

TEST_F(NotesPageTest, AFullDiskKeepsTheNoteUntilItIsWritten)
{
    open();
    const Note first = saved(u"First"_qs, u"kept"_qs);
    const Note second = saved(u"Second"_qs);
    showPage();
    awaitOrFail(page->select(first.id));
    failWrites(ENOSPC);
    find(u"desk-note-body"_qs)->setFocus();
    // Moves the caret to the end, so that the typed words follow "kept".
    QTest::keyClick(find(u"desk-note-body"_qs), Qt::Key_End, Qt::ControlModifier);
    typeText(u" and more"_qs);
    // Forces the save now, without waiting for the delay, and it fails because writes are refused.
    flushEditor();
    settle();
    EXPECT_EQ(labelText(u"note_save_status"_qs), u"Not saved"_qs);
    EXPECT_EQ(labelText(u"note_save_problem"_qs),
        u"Not saved: this computer is out of space. Free up some space; Stellwick tries again when you keep typing."_qs);
    EXPECT_EQ(find<NotesNoticeBanner>(u"desk_notes_full_banner"_qs)->isVisible(), true);
    EXPECT_TRUE(find(u"note_save_problem_icon"_qs)->isVisible());
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        settle();
        saveScreenshot(*window, dark ? u"notes_desk_save_problem_dark"_qs : u"notes_desk_save_problem_light"_qs);
    }
    AppColors::setDark(true);

    // Switching notes tries once more, then asks.
    page->select(second.id);
    // select() is not awaited, because it can't finish before the question has been answered.
    // Waiting for it here would hold up the test.
    settle();
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"notes_confirm_ok"_qs) != nullptr; }));
    EXPECT_EQ(inDialog<QLabel>(u"notes_confirm_title"_qs)->text(), u"Leave without saving?"_qs);
    EXPECT_EQ(inDialog<QAbstractButton>(u"notes_confirm_cancel"_qs)->text(), u"Stay"_qs);
    EXPECT_EQ(inDialog<QAbstractButton>(u"notes_confirm_ok"_qs)->text(), u"Leave"_qs);
    QTest::mouseClick(inDialog(u"notes_confirm_cancel"_qs), Qt::LeftButton);
    settle();
    // "Stay" has to keep both the open note and the text that couldn't be written.
    EXPECT_EQ(editor()->noteId(), first.id);
    EXPECT_EQ(find<QPlainTextEdit>(u"desk-note-body"_qs)->toPlainText(), u"kept and more"_qs);

    stopFailing();
    // With writes working again, the text still held by the editor is saved without a new key
    // press.
    flushEditor();
    settle();
    EXPECT_EQ(labelText(u"note_save_status"_qs), u"Saved"_qs);
    reopen();
    EXPECT_EQ(notes->noteById(first.id)->body, u"kept and more"_qs);
}

TEST_F(NotesPageTest, LeavingAfterAFailedSaveAsksAndLeaveDropsTheChange)
{
    open();
    const Note first = saved(u"First"_qs, u"kept"_qs);
    const Note second = saved(u"Second"_qs);
    showPage();
    awaitOrFail(page->select(first.id));
    failWrites(ENOSPC);
    find(u"desk-note-body"_qs)->setFocus();
    typeText(u"lost "_qs);
    flushEditor();
    // Started without waiting, since the switch depends on the dialog answered below.
    page->select(second.id);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"notes_confirm_ok"_qs) != nullptr; }));
    QTest::mouseClick(inDialog(u"notes_confirm_ok"_qs), Qt::LeftButton);
    // Writes are still failing here, so the second note can open only if leaving no longer depends
    // on a successful save.
    ASSERT_TRUE(waitUntil([&] { return editor() && editor()->noteId() == second.id; }));
}

TEST_F(NotesPageTest, TextIsOnDiskWhenTheWindowLosesFocus)
{
    open();
    showPage();
    page->newNote(NoteKind::text);
    settle();
    typeText(u"quick thought"_qs);
    const QString id = editor()->noteId();
    // Neither the clock nor flushEditor() is used, so it is the change of state alone that has to
    // write the text.
    AppLifecycle::instance().setState(AppLifecycleState::inactive);
    // The lifecycle object is shared by the whole process, so it is put back before other tests
    // meet it.
    AppLifecycle::instance().setState(AppLifecycleState::resumed);
    // Looks for the file itself, because the store's copy in memory would not show that anything
    // was written.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(notePath(id)); }));
    awaitOk(notes->flush());
    reopen();
    EXPECT_EQ(notes->noteById(id)->title, u"quick thought"_qs);
}

TEST_F(NotesPageTest, CtrlFFocusesTheSearchOnlyWhenThePageIsInFront)
{
    open();
    saved(u"Alpha"_qs);
    showPage();
    auto *search = find<QLineEdit>(u"desk-notes-search"_qs);
    page->listPane()->list()->setFocus();
    // The shortcut must match exactly: with Shift added it must leave the focus alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(search->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(search->hasFocus());

    typeText(u"zzz"_qs);
    // The search starts 200 ms after the text changes, so the results can be checked only after
    // this step.
    clock->advance(200);
    EXPECT_EQ(page->listPane()->resultText(), u"No results"_qs);
    EXPECT_EQ(page->listPane()->emptyState()->message(), u"Nothing matches \"zzz\". Try other words."_qs);
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    // Clearing by Escape takes effect at once; the clock isn't moved before the single note is
    // back.
    EXPECT_EQ(page->listPane()->model()->rowCount(), 1);

    // Another shell page in front, or a store that is loading again, keeps Ctrl+F away too.
    page->listPane()->list()->setFocus();
    page->hide();
    // Hiding the page can take the focus away with it, so the key goes to the window.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(search->hasFocus());
    page->show();
    // The task is kept and not awaited, so the next key press arrives while the store is still
    // closing. It is waited for further down.
    auto closing = notes->close();
    // There may be no focused widget at this point, and keyClick() needs one to send to.
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(search->hasFocus());
    awaitOk(std::move(closing));
    // The store is ready again before the dialog case, so only the dialog can be the reason why
    // Ctrl+F is ignored there.
    open();

    // A dialog over the page takes Ctrl+F away from it.
    page->listPane()->list()->setFocus();
    // Nothing waits for the dialog's answer; it stays open until pop() takes it away.
    auto asking = navigator->showDialog<bool>(new QWidget);
    settle();
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(search->hasFocus());
    navigator->pop();
}

TEST_F(NotesPageTest, WidthDecidesThePanes)
{
    open();
    // The edge between the layouts: 1000 still gives three panes and 999 doesn't. The narrow case
    // has to come last, because the drawer steps after the loop use its page.
    for (auto [width, three] : {std::pair{1000, true}, std::pair{999, false}}) {
        showPage(width);
        // The panes take the window's width less 64, so 936 and 935 here, while the choice of
        // layout goes by the full width.
        EXPECT_EQ(find(u"desk_notes_panes"_qs)->width(), width - 64);
        EXPECT_EQ(page->threePanes(), three) << width;
        EXPECT_EQ(page->folderPane()->isVisible(), three);
    }
    page->openFolders();
    EXPECT_TRUE(find(u"desk_notes_drawer"_qs)->isVisible());
    EXPECT_TRUE(page->folderPane()->isVisible());
    // Escape goes to whatever has the focus, so opening the drawer must leave the focus where this
    // key closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(find(u"desk_notes_drawer"_qs)->isVisible());
}

TEST_F(NotesPageTest, TrashFromTheEditorOffersUndoOnlyWhenItWorked)
{
    open();
    const Note note = saved(u"Ideas"_qs, u"body"_qs);
    showPage();
    // Used once with writes failing and once with them working, so both attempts take the same
    // path through the menu.
    const auto trashFromMenu = [&] {
        QTest::mouseClick(find(u"desk_note_more"_qs), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return find(u"desk_note_trash"_qs) != nullptr; }));
        QTest::mouseClick(find(u"desk_note_trash"_qs), Qt::LeftButton);
        settle();
    };
    awaitOrFail(page->select(note.id));
    failWrites(ENOSPC);
    trashFromMenu();
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Your phone is out of space. Free some space and try again."_qs);
    // A trash that failed leaves nothing to undo, so the message must come without its button.
    EXPECT_FALSE(find<QAbstractButton>(u"snack_bar_action"_qs)->isVisible());
    EXPECT_TRUE(loggedStartingWith(u"[DesktopNoteEditor] trash failed: "_qs));
    stopFailing();

    // Selects the note again, so the second attempt starts from an open editor whatever the failed
    // one left behind.
    awaitOrFail(page->select(note.id));
    settle();
    trashFromMenu();
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Note moved to Trash"_qs; }));
    EXPECT_FALSE(editor());
    // The note is still in the store with a date on it, which is what lets Undo bring it back.
    EXPECT_TRUE(notes->noteById(note.id)->trashedAt);
    QTest::mouseClick(find(u"snack_bar_action"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !notes->noteById(note.id)->trashedAt; }));
    reopen();
    EXPECT_FALSE(notes->noteById(note.id)->trashedAt);
}

// A note deleted for good elsewhere while open leaves the empty editor with its actions, and the
// text that was being typed is never written back.
TEST_F(NotesPageTest, ANoteDeletedForGoodElsewhereLeavesTheEmptyEditor)
{
    open();
    const Note note = saved(u"Ideas"_qs, u"body"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    settle();
    ASSERT_TRUE(editor());
    // The empty editor is found while a note is open: it is hidden and not destroyed, so the same
    // pointer can be checked again after the deletion.
    QWidget *empty = find(u"desk_notes_empty_editor"_qs);
    EXPECT_FALSE(empty->isVisibleTo(page));
    find(u"desk-note-body"_qs)->setFocus();
    typeText(u" more"_qs);

    // Goes straight to the service while " more" is still waiting to be saved.
    awaitOrFail(notes->deleteForever({note.id}));
    settle();
    EXPECT_FALSE(editor());
    EXPECT_TRUE(empty->isVisibleTo(page));
    EXPECT_EQ(empty->findChild<NotesEmptyState *>()->title(), u"No note open"_qs);
    // Far beyond the 800 ms save delay, so a save left over from the deleted note would have run
    // by now and brought it back.
    clock->advance(5000);
    settle();
    EXPECT_FALSE(notes->noteById(note.id));

    // Its actions still start a note.
    page->newNote(NoteKind::text);
    settle();
    ASSERT_TRUE(editor());
    EXPECT_FALSE(empty->isVisibleTo(page));
}

TEST_F(NotesPageTest, ChecklistKeysAndPastes)
{
    open();
    showPage();
    page->newNote(NoteKind::checklist);
    settle();
    typeText(u"Groceries"_qs);
    // Return in the title leads to the first item, and Return in an item starts the next one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    typeText(u"milk"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    // The pastes cover the three kinds of line break: CR, LF and CRLF. Each has to split into two
    // items, with no empty item between the two halves of CRLF.
    for (const QString &paste : {u"eggs\rbread"_qs, u"tea\ncoffee"_qs, u"jam\r\nhoney"_qs}) {
        QGuiApplication::clipboard()->setText(paste);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        settle();
        // Opens an empty item for the next paste, so that it doesn't join the text of the last
        // one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    }
    flushEditor();
    const Note stored = *notes->noteById(editor()->noteId());
    QStringList texts;
    for (const ChecklistItem &item : stored.items)
        texts.append(item.text);
    // One typed item and three pastes of two make seven; the eighth is the empty one opened by the
    // last Return.
    EXPECT_EQ(texts,
        (QStringList{u"milk"_qs, u"eggs"_qs, u"bread"_qs, u"tea"_qs, u"coffee"_qs, u"jam"_qs, u"honey"_qs, QString()}));
    EXPECT_EQ(stored.title, u"Groceries"_qs);
}

TEST_F(NotesPageTest, DeletingAFolderAsksAndUndoBringsEverythingBack)
{
    open();
    const NoteFolder ideas = folder(u"Ideas"_qs);
    showPage();
    // While the folder is empty, the question names it instead of counting what is inside.
    page->folderPane()->deleteFolder(ideas);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"notes_confirm_ok"_qs) != nullptr; }));
    EXPECT_EQ(inDialog<QLabel>(u"notes_confirm_message"_qs)->text(),
        u"Move \"Ideas\" to Trash? You can restore it for 30 days."_qs);
    // Closing the dialog without an answer must leave the folder in place, as the next steps fill
    // it.
    navigator->pop();
    settle();

    const NoteFolder child = folder(u"Sub"_qs, ideas.id);
    const Note a = saved(u"a"_qs, {}, ideas.id);
    saved(u"b"_qs, {}, ideas.id);
    const Note c = saved(u"c"_qs, {}, child.id);
    // The folder is on show when it is trashed, so the page has to fall back to all notes.
    page->showFolder(ideas.id);
    page->folderPane()->deleteFolder(ideas);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"notes_confirm_ok"_qs) != nullptr; }));
    // The count goes into subfolders: "a" and "b" lie in Ideas and "c" in Sub, which makes 3 items
    // and 1 subfolder.
    EXPECT_EQ(inDialog<QLabel>(u"notes_confirm_message"_qs)->text(),
        u"Move folder and its 3 items and 1 subfolder to Trash? You can restore them for 30 days."_qs);
    QTest::mouseClick(inDialog(u"notes_confirm_ok"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Folder moved to Trash"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(a.id)->trashedAt.has_value(); }));
    EXPECT_EQ(page->view(), NotesView::all);
    QTest::mouseClick(find(u"snack_bar_action"_qs), Qt::LeftButton);
    // Waits for the note deepest down, which has to come back along with Sub and Ideas.
    ASSERT_TRUE(waitUntil([&] { return !notes->noteById(c.id)->trashedAt; }));
    reopen();
    EXPECT_FALSE(notes->folderById(child.id)->trashedAt);
    EXPECT_FALSE(notes->noteById(a.id)->trashedAt);
    EXPECT_EQ(notes->noteById(c.id)->folderId, child.id);
}

TEST_F(NotesPageTest, FilterRequestsPickTheView)
{
    open();
    showPage();
    page->setSearchText(u"word"_qs);
    clock->advance(200);
    EXPECT_EQ(page->query(), u"word"_qs);
    // Parked is a view of its own, so the kind stays at all. A request also ends the search, which
    // could otherwise hide what was asked for.
    filter->request(NotesFilter::parked);
    EXPECT_EQ(page->view(), NotesView::parked);
    EXPECT_EQ(page->kind(), NotesFilter::all);
    EXPECT_TRUE(page->query().isEmpty());
    // Asking again for the view already shown still ends a search.
    page->setSearchText(u"word"_qs);
    clock->advance(200);
    // Makes sure that the search is running again; without it the next check for an empty query
    // would prove nothing.
    ASSERT_EQ(page->query(), u"word"_qs);
    filter->request(NotesFilter::parked);
    EXPECT_TRUE(page->query().isEmpty());
    EXPECT_EQ(page->view(), NotesView::parked);
    // Checklists are a kind within all notes, so this request changes the view back as well as the
    // kind.
    filter->request(NotesFilter::checklists);
    EXPECT_EQ(page->view(), NotesView::all);
    EXPECT_EQ(page->kind(), NotesFilter::checklists);
}

TEST_F(NotesPageTest, KindChipsShowTheChosenKindWholeAndAClickChangesIt)
{
    open();
    // Covers both layouts, with three panes at 1200 and without them at 900.
    for (const int width : {1200, 900}) {
        showPage(width);
        const QWidget *pane = page->listPane();
        for (const QString &label : {u"All"_qs, u"Notes"_qs, u"Checklists"_qs, u"Files"_qs}) {
            const auto *chip = find<DeskNotesChip>(u"desk_notes_chip_"_qs + label.toLower());
            ASSERT_NE(chip, nullptr) << label.toStdString();
            EXPECT_TRUE(chip->isVisible());
            EXPECT_EQ(chip->accessibleName(), label);
            EXPECT_GE(chip->height(), 32);
            // Leaves room for the whole label and 24 pixels besides, so no label can be cut short.
            EXPECT_GE(chip->width(), QFontMetrics(chip->font()).horizontalAdvance(label) + 24) << width;
            // Maps the chip's right edge into the pane, so that a chip pushed out at the side is
            // caught.
            EXPECT_LE(chip->mapTo(pane, QPoint(chip->width(), 0)).x(), pane->width()) << width;
            EXPECT_EQ(chip->isSelected(), label == u"All"_qs);
        }
    }
    page->setSearchText(u"word"_qs);
    clock->advance(200);
    auto *checklists = find<DeskNotesChip>(u"desk_notes_chip_checklists"_qs);
    QTest::mouseClick(checklists, Qt::LeftButton);
    EXPECT_EQ(page->kind(), NotesFilter::checklists);
    // A chip narrows the running search and leaves its text alone, unlike a filter request, which
    // clears it.
    EXPECT_EQ(page->query(), u"word"_qs);
    EXPECT_TRUE(checklists->isSelected());
    EXPECT_FALSE(find<DeskNotesChip>(u"desk_notes_chip_all"_qs)->isSelected());
    // A click on the chosen chip keeps it chosen.
    QTest::mouseClick(checklists, Qt::LeftButton);
    EXPECT_EQ(page->kind(), NotesFilter::checklists);
    EXPECT_TRUE(checklists->isSelected());
}

TEST_F(NotesPageTest, AnEmptyListShowsItsEmptyStateAtItsOwnHeightInTheMiddle)
{
    open();
    showPage(1200);
    settle();
    const NotesEmptyState *empty = page->listPane()->emptyState();
    ASSERT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), u"Nothing here yet"_qs);
    const QWidget *area = empty->parentWidget();
    // The widget has just the height its text needs at this width and is not stretched to fill the
    // list.
    EXPECT_EQ(empty->height(), empty->heightForWidth(empty->width()));
    EXPECT_LT(empty->height(), area->height());
    const int above = empty->y();
    // bottom() is the last row inside the rectangle, hence the extra 1. In an area 500 high, a
    // widget of 201 at y 149 has its bottom at 349, which leaves 150 below.
    const int below = area->height() - empty->geometry().bottom() - 1;
    // An odd remainder can't be split evenly, so 149 above and 150 below still counts as the
    // middle.
    EXPECT_LE(std::abs(above - below), 1);
}

} // namespace
