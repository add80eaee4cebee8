/*
 * Drives the notes page with mouse and key events and checks the result in the list's model, in
 * the texts on screen and in the notes store. Tests open the store first, save the notes they
 * need, and then build the window with showPage(). Time comes from the fixture's clock, so the
 * search pause and the order of edits are set by advance() and not by real waiting. Where a change
 * has to survive, reopen() comes before the last look at the store.
 */
#include "notes_page_fixture.h"

#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_list_pane.h"
#include "desktop/notes/desktop_note_editor.h"
#include "widgets/notes/notes_empty_state.h"

#include <cerrno>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

// Collects titles in row order, so comparing the result checks the sorting as well as which notes
// are listed.
QStringList titlesIn(const DeskNotesEntryModel &model)
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles.append(model.entryAt(row).note().title);
    return titles;
}

TEST_F(NotesPageTest, SearchFollowsTypingAfterAPause)
{
    open();
    saved(u"Apples"_qs, u"red fruit"_qs);
    saved(u"Pears"_qs, u"green fruit"_qs);
    showPage();
    int rebuilds = 0;
    // Connected after showPage(), so the resets that fill the list at first are not counted.
    QObject::connect(page->listPane()->model(), &QAbstractItemModel::modelReset, page, [&] { ++rebuilds; });
    auto *search = find<QLineEdit>(u"desk-notes-search"_qs);
    search->setFocus();
    QTest::keyClicks(search, u"red"_qs);
    // The space arrives 150 ms after "red" and restarts the pause. 199 ms later the query is still
    // empty, although 349 ms have passed since "red"; one more millisecond completes the 200 and
    // the search runs, with the trailing space trimmed.
    clock->advance(150);
    QTest::keyClicks(search, u" "_qs);
    clock->advance(199);
    EXPECT_TRUE(page->query().isEmpty());
    clock->advance(1);
    EXPECT_EQ(page->query(), u"red"_qs);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(titlesIn(*page->listPane()->model()), QStringList{u"Apples"_qs});
    EXPECT_EQ(page->listPane()->resultText(), u"1 result"_qs);
    // A second space changes the field but not the trimmed query, so the list must not be rebuilt
    // and the count stays at 1.
    QTest::keyClicks(search, u" "_qs);
    clock->advance(200);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(NotesPageTest, SortMenuReordersTheListAndIsKept)
{
    open();
    saved(u"Alpha"_qs);
    // Puts a second between the two saves, so that "beta" is clearly the later edit and comes
    // first in the default order.
    clock->advance(1000);
    saved(u"beta"_qs);
    showPage();
    EXPECT_EQ(titlesIn(*page->listPane()->model()), (QStringList{u"beta"_qs, u"Alpha"_qs}));
    EXPECT_EQ(find<QAbstractButton>(u"desk_notes_sort"_qs)->toolTip(), u"Sort: last edited"_qs);
    QTest::mouseClick(find(u"desk_notes_sort"_qs), Qt::LeftButton);
    // The menu counts as open either when its widget is found or when the top route is a menu.
    ASSERT_TRUE(waitUntil([&] {
        return inDialog(u"desk_notes_sort_menu"_qs) != nullptr || navigator->topRoute()->kind() == RouteKind::menu;
    }));
    // End jumps to the last entry and Return picks it, so this step relies on sorting by title
    // being last in the menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return notes->settings().sort == NotesSort::title; }));
    EXPECT_EQ(titlesIn(*page->listPane()->model()), (QStringList{u"Alpha"_qs, u"beta"_qs}));
    EXPECT_EQ(find<QAbstractButton>(u"desk_notes_sort"_qs)->toolTip(), u"Sort: title"_qs);
    reopen();
    EXPECT_EQ(notes->settings().sort, NotesSort::title);
}

TEST_F(NotesPageTest, EmptyListsSayWhyTheyAreEmpty)
{
    open();
    showPage();
    // Fetched once and read again in each case: the pane has to update this one widget rather than
    // replace it.
    NotesEmptyState *empty = page->listPane()->emptyState();
    struct Case
    {
        NotesView view;
        NotesFilter kind;
        QString title;
        QString message;
    };
    // A filter other than "all" decides the text even in a special view: parked with files speaks
    // of files, not of parked thoughts.
    for (const Case &row : {Case{NotesView::all, NotesFilter::all, u"Nothing here yet"_qs,
                                u"Write a note or make a checklist. Everything stays on this PC."_qs},
             Case{NotesView::all, NotesFilter::checklists, u"No checklists yet"_qs,
                 u"Make a list and tick things off as you go."_qs},
             Case{NotesView::parked, NotesFilter::files, u"Nothing here"_qs, u"No files here. Try another filter."_qs},
             Case{NotesView::sessions, NotesFilter::all, u"No session notes yet"_qs,
                 u"Notes you write during or after a vorez session show up here."_qs}}) {
        page->showView(row.view);
        page->setKind(row.kind);
        EXPECT_EQ(empty->title(), row.title);
        EXPECT_EQ(empty->message(), row.message);
    }
}

TEST_F(NotesPageTest, EditorCopiesArchivesAndMakesACopy)
{
    open();
    const Note note = saved(u"Recipe"_qs, u"flour"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    QTest::mouseClick(find(u"desk_note_copy_text"_qs), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), note.plainText());
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Copied to the clipboard"_qs; }));

    QTest::mouseClick(find(u"desk_note_more"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"desk_note_make_copy"_qs) != nullptr; }));
    QTest::mouseClick(inDialog(u"desk_note_make_copy"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Copy made. You are editing the copy."_qs; }));
    // Lets the editor finish switching to the copy, whose id is read next.
    settle();
    ASSERT_TRUE(editor());
    const QString copyId = editor()->noteId();
    EXPECT_NE(copyId, note.id);
    EXPECT_EQ(notes->noteById(copyId)->title, u"Recipe (copy)"_qs);

    // The editor now shows the copy, so this menu archives the copy. The original must stay
    // unarchived, which the last line checks.
    QTest::mouseClick(find(u"desk_note_more"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"desk_note_archive"_qs) != nullptr; }));
    QTest::mouseClick(inDialog(u"desk_note_archive"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Note archived"_qs; }));
    settle();
    EXPECT_FALSE(editor());
    reopen();
    EXPECT_TRUE(notes->noteById(copyId)->archived);
    EXPECT_FALSE(notes->noteById(note.id)->archived);
}

TEST_F(NotesPageTest, AnAutosaveKeepsTheListWhereItWas)
{
    open();
    const QList<Note> stored = savedInTurn(30);
    showPage();
    QListView *list = page->listPane()->list();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    const int scrolled = list->verticalScrollBar()->value();
    // Guards the final check: in a list too short to scroll, the position would stay at 0 whatever
    // the model did.
    ASSERT_GT(scrolled, 0);
    int resets = 0;
    QObject::connect(page->listPane()->model(), &QAbstractItemModel::modelReset, page, [&] { ++resets; });
    // With the newest edit first, stored[3] of 30 sits at row 26. Saving it moves it to row 0,
    // which must happen as a row move without a model reset.
    Note edited = stored[3];
    edited.body = u"typed"_qs;
    awaitOk(notes->saveNote(edited));
    EXPECT_EQ(page->listPane()->model()->entryAt(0).id(), edited.id);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
}

TEST_F(NotesPageTest, OpeningANoteMarksItsCardInPlace)
{
    open();
    const QList<Note> stored = savedInTurn(30);
    showPage();
    DeskNotesEntryModel &model = *page->listPane()->model();
    QListView *list = page->listPane()->list();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    const int scrolled = list->verticalScrollBar()->value();
    int resets = 0;
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, page, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, page, [&] { ++changes; });
    // Opening a note does not edit it, so the order holds and this row stays valid to the end of
    // the test.
    const int row = model.rowOf(stored[10].id);

    page->open(model.entryAt(row));
    settle();
    ASSERT_TRUE(editor());
    EXPECT_TRUE(model.isSelected(row));
    EXPECT_GT(changes, 0);
    page->closeEditor();
    settle();
    EXPECT_FALSE(model.isSelected(row));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
}

TEST_F(NotesPageTest, TheScopeButtonOpensFoldersOnlyWhenTheyAreHidden)
{
    open();
    saved(u"One"_qs);
    showPage(1200);
    auto *scope = find<QAbstractButton>(u"desk_notes_scope"_qs);
    EXPECT_FALSE(scope->isEnabled());
    EXPECT_EQ(scope->text(), u"All notes"_qs);
    // Starting from 1200, each width flips the layout. The last one, 700, leaves the page compact,
    // which the shortened label below depends on.
    for (const auto &[width, compact] : {std::pair{800, true}, std::pair{1200, false}, std::pair{700, true}}) {
        SCOPED_TRACE(width);
        navigator->resize(width, 800);
        settle();
        EXPECT_EQ(page->threePanes(), !compact);
        EXPECT_EQ(scope->isEnabled(), compact);
        EXPECT_EQ(scope->text(), compact ? u"All notes  ▾"_qs : u"All notes"_qs);
    }
    // The narrow list cuts the label before its arrow; a wide one shows it whole.
    page->showView(NotesView::parked);
    // The label gets the button's width less 12 pixels and less the arrow's own width; the arrow
    // is added after the cut, so it is never shortened itself.
    EXPECT_EQ(scope->text(),
        scope->fontMetrics().elidedText(u"Parked thoughts"_qs, Qt::ElideRight,
            scope->width() - 12 - scope->fontMetrics().horizontalAdvance(u"  ▾"_qs))
            + u"  ▾"_qs);
    navigator->resize(1200, 800);
    settle();
    EXPECT_EQ(scope->text(), u"Parked thoughts"_qs);
}

TEST_F(NotesPageTest, AFailedRestoreSaysWhyInsteadOfNoteRestored)
{
    open();
    const Note note = saved(u"Binned"_qs, u"text"_qs);
    awaitOk(notes->trash({note.id}));
    showPage();
    awaitOrFail(page->select(note.id));
    // Writes start failing only now, because saving and trashing the note before this had to
    // succeed.
    failWrites(ENOSPC);
    QTest::mouseClick(find(u"desk_note_restore"_qs), Qt::LeftButton);
    // Waits for any message, so a wrong one fails in the comparison below, where its text is
    // reported, and not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Your phone is out of space. Free some space and try again."_qs);
}

TEST_F(NotesPageTest, ATrashedNoteIsReadOnlyUntilRestored)
{
    open();
    const Note note = saved(u"Binned"_qs, u"text"_qs);
    awaitOk(notes->trash({note.id}));
    showPage();
    awaitOrFail(page->select(note.id));
    // The same widget is checked again after the restore: the open editor has to become editable
    // in place.
    auto *body = find<QPlainTextEdit>(u"desk-note-body"_qs);
    EXPECT_TRUE(body->isReadOnly());
    EXPECT_TRUE(find(u"desk_note_trash_banner"_qs)->isVisible());
    QTest::mouseClick(find(u"desk_note_restore"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Note restored"_qs; }));
    EXPECT_FALSE(body->isReadOnly());
    EXPECT_FALSE(find(u"desk_note_trash_banner"_qs)->isVisible());
    reopen();
    EXPECT_FALSE(notes->noteById(note.id)->trashedAt);
}

TEST_F(NotesPageTest, TheTitleLimitNeverSplitsASurrogatePair)
{
    open();
    showPage();
    page->newNote(NoteKind::text);
    settle();
    // The emoji takes two UTF-16 units, so the text has 1001. Cutting it at 1000 would leave half
    // a pair; the whole emoji has to go, leaving 999.
    QGuiApplication::clipboard()->setText(QString(999, QLatin1Char('a')) + u"😀"_qs);
    // The paste goes to whatever has the focus, so it also relies on a new text note starting in
    // its title field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    auto *title = find<QPlainTextEdit>(u"desk-note-title"_qs);
    EXPECT_EQ(title->toPlainText(), QString(999, QLatin1Char('a')));
    flushEditor();
    EXPECT_EQ(notes->noteById(editor()->noteId())->title.size(), 999);
}

} // namespace
