/*
 * Drives the notes page with key presses, clicks and direct service calls, and checks that moves,
 * pins, trashing and changes made behind the page's back reach both the screen and the store. A
 * test opens the store, fills it and only then shows the page. Menus and sheets come up later than
 * the click that asks for them, so a test waits for them, or for the message bar's text, before it
 * goes on. Where a result has to last, reopen() comes before the final checks.
 */
#include "notes_page_fixture.h"

#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_folder_pane.h"
#include "desktop/notes/desk_notes_list_pane.h"
#include "desktop/notes/desk_notes_nav_row.h"
#include "desktop/notes/desktop_note_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Opens the menu of the list's first card from the keyboard and picks a row.
class NotesPageMovesTest : public NotesPageTest
{
protected:
    // Rows are positions in the list's model and items are widget names in the menu. A failed
    // ASSERT_TRUE leaves only this helper, not the test that called it, so callers follow up with
    // a check of their own.
    void chooseFromCardMenu(int row, const QString &item)
    {
        QListView *list = page->listPane()->list();
        list->setFocus();
        list->setCurrentIndex(list->model()->index(row, 0));
        // Shift+F10 is the keyboard's way to a context menu and acts on the current card, so focus
        // and current index have to be set first.
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(waitUntil([&] { return inDialog(item) != nullptr; })) << item.toStdString();
        QTest::mouseClick(inDialog(item), Qt::LeftButton);
        // Lets the closing menu finish, because inDialog() looks only at the topmost route and the
        // caller may expect the next sheet there.
        settle();
    }
};

TEST_F(NotesPageMovesTest, CardMenuMovesPinsAndTrashesWithUndo)
{
    open();
    const NoteFolder work = folder(u"Work"_qs);
    const Note note = saved(u"Draft"_qs, u"text"_qs);
    showPage();
    chooseFromCardMenu(0, u"entry_move"_qs);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-"_qs + work.id) != nullptr; }));
    QTest::mouseClick(inDialog(u"folder-picker-"_qs + work.id), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Moved to Work"_qs; }));
    EXPECT_EQ(notes->noteById(note.id)->folderId, work.id);

    // The note is still at row 0 although it now sits in Work: the page shows all notes, so a move
    // takes nothing off the list.
    chooseFromCardMenu(0, u"entry_pin"_qs);
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(note.id)->pinned; }));

    // Trashing the open note saves it and empties the editor; Undo brings it back to the list.
    awaitOrFail(page->select(note.id));
    auto *body = find<QPlainTextEdit>(u"desk-note-body"_qs);
    body->setFocus();
    typeText(u" more"_qs);
    // Nothing flushes the editor before this, so the later check for "more" rests on the page
    // saving the pending text itself.
    chooseFromCardMenu(0, u"entry_trash"_qs);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Note moved to Trash"_qs; }));
    EXPECT_FALSE(editor());
    EXPECT_EQ(page->listPane()->model()->rowCount(), 0);
    QTest::mouseClick(find(u"snack_bar_action"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->listPane()->model()->rowCount() == 1; }));
    EXPECT_FALSE(editor());
    reopen();
    const Note stored = *notes->noteById(note.id);
    EXPECT_TRUE(stored.body.contains(u"more"_qs));
    // Undo has to clear the trash mark and leave the earlier move and pin as they were.
    EXPECT_FALSE(stored.trashedAt);
    EXPECT_EQ(stored.folderId, work.id);
    EXPECT_TRUE(stored.pinned);
}

// Names must be unique within one parent, not across the store: "Plans" may exist in both Home and
// Work, but Home's copy can't join the one in Work.
TEST_F(NotesPageMovesTest, SubfolderMovesRespectNames)
{
    open();
    const NoteFolder home = folder(u"Home"_qs);
    const NoteFolder work = folder(u"Work"_qs);
    const NoteFolder plans = folder(u"Plans"_qs, home.id);
    folder(u"Plans"_qs, work.id);
    showPage();
    page->folderPane()->moveFolder(plans);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-"_qs + work.id) != nullptr; }));
    // A folder is not offered as a destination for itself.
    EXPECT_FALSE(inDialog(u"folder-picker-"_qs + plans.id));
    QTest::mouseClick(inDialog(u"folder-picker-"_qs + work.id), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"A folder with this name already exists here"_qs; }));
    EXPECT_EQ(notes->folderById(plans.id)->parentId, home.id);

    // At the top level there are only Home and Work, so the same folder now moves without a clash.
    page->folderPane()->moveFolder(plans);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-none"_qs) != nullptr; }));
    QTest::mouseClick(inDialog(u"folder-picker-none"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Moved out to Notes"_qs; }));
    reopen();
    EXPECT_FALSE(notes->folderById(plans.id)->parentId);
}

TEST_F(NotesPageMovesTest, AShownFolderTrashedElsewhereFallsBackToAllNotes)
{
    open();
    const NoteFolder work = folder(u"Work"_qs);
    saved(u"Inside"_qs, {}, work.id);
    saved(u"Outside"_qs);
    showPage();
    QTest::mouseClick(page->folderPane()->folderRow(work.id), Qt::LeftButton);
    EXPECT_EQ(page->view(), NotesView::folder);
    EXPECT_EQ(page->listPane()->model()->rowCount(), 1);
    EXPECT_TRUE(page->folderPane()->folderRow(work.id)->isSelectedRow());
    // Goes through the service and not the page, so the page has to notice by itself. The row
    // count is 1 before and after, but for different notes: first "Inside", then "Outside", as
    // "Inside" went to Trash with its folder.
    awaitOk(notes->trashFolder(work.id));
    EXPECT_EQ(page->view(), NotesView::all);
    EXPECT_EQ(page->listPane()->model()->rowCount(), 1);
}

TEST_F(NotesPageMovesTest, AStoredCopyChangedElsewhereLoadsOnlyWithoutPendingEdits)
{
    open();
    Note note = saved(u"Title"_qs, u"first"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    auto *body = find<QPlainTextEdit>(u"desk-note-body"_qs);
    // The local copy stands in for another part of the program: it is changed and saved without
    // the editor taking part.
    note.body = u"changed elsewhere"_qs;
    awaitOk(notes->saveNote(note));
    ASSERT_TRUE(waitUntil([&] { return body->toPlainText() == u"changed elsewhere"_qs; }));

    body->setFocus();
    // Ctrl+End puts the caret behind the loaded text, so the typed "!" gives "changed elsewhere!".
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    typeText(u"!"_qs);
    note.body = u"changed again"_qs;
    awaitOk(notes->saveNote(note));
    settle();
    EXPECT_EQ(body->toPlainText(), u"changed elsewhere!"_qs);
    // The editor's text is written last and so replaces "changed again" in the store.
    flushEditor();
    reopen();
    EXPECT_EQ(notes->noteById(note.id)->body, u"changed elsewhere!"_qs);
}

TEST_F(NotesPageMovesTest, ClearingAStoredNoteDiscardsItOnLeaving)
{
    open();
    const Note note = saved(u"Gone soon"_qs);
    const Note other = saved(u"Other"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    // The note has a title and no body, so deleting the title leaves it with no content at all.
    find(u"desk-note-title"_qs)->setFocus();
    QTest::keyClick(find(u"desk-note-title"_qs), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(find(u"desk-note-title"_qs), Qt::Key_Delete);
    awaitOrFail(page->select(other.id));
    settle();
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Empty note discarded"_qs; }));
    EXPECT_FALSE(notes->noteById(note.id));
    reopen();
    EXPECT_FALSE(notes->noteById(note.id));
}

TEST_F(NotesPageMovesTest, EditorFolderChipMovesTheOpenNote)
{
    open();
    const NoteFolder work = folder(u"Work"_qs);
    const Note note = saved(u"Filed"_qs, {}, work.id);
    showPage();
    awaitOrFail(page->select(note.id));
    QTest::mouseClick(find(u"desk_note_folder"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-none"_qs) != nullptr; }));
    QTest::mouseClick(inDialog(u"folder-picker-none"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Moved out of folders"_qs; }));
    // Moving the note out of its folder must not close it in the editor.
    EXPECT_EQ(editor()->noteId(), note.id);
    reopen();
    EXPECT_FALSE(notes->noteById(note.id)->folderId);
}

} // namespace
