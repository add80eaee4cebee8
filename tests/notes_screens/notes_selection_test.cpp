/*
 * Tests selecting entries on the notes home screen and acting on them together: by long press,
 * held mouse button and tap, then through the selection bar and its menu to move, trash, undo and
 * share. The store is opened first, entries are put in it, and the home screen is shown before the
 * bar is used. An operation's confirmation can appear before its write has finished, so stored
 * state is awaited with waitUntil, and some tests reopen to see that the change lasted. Failures
 * are judged by the text left in the snack bar.
 */
#include "notes_home_fixture.h"

#include "screens/notes/notes_home_screen.h"
#include "services/notes/notes_state_error.h"
#include "ui/app_colors.h"
#include "widgets/long_press.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/vault_entry_slivers.h"

#include <cerrno>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NotesSelectionTest : public NotesHomeTest
{
protected:
    // Looked up afresh on every call, so it follows a home screen that a test has rebuilt. The
    // helpers below use the result unchecked and need the home screen shown first.
    QWidget *bar() const { return find(u"notes_selection_bar"_s); }
    bool barShows(const QString &key) const
    {
        QWidget *button = bar()->findChild<QWidget *>(key);
        // Visibility is asked relative to the bar, so a hidden bar doesn't hide the answer. A
        // button that doesn't exist counts as not shown.
        return button && button->isVisibleTo(bar());
    }
    QString barTitle() const { return bar()->findChild<QLabel *>(u"selection_title"_s)->text(); }
    void openMore() { click(bar()->findChild<QWidget *>(u"selection_more"_s)); }
};

TEST_F(NotesSelectionTest, MoveIsInTheMenuBelow360AndOnTheBarFrom360)
{
    open();
    const Note note = saved(u"Alpha"_s);
    // The two widths on either side of the switch: at 359 Move is found only in the menu, at 360
    // only on the bar.
    for (const int width : {359, 360}) {
        SCOPED_TRACE(width);
        showHome(width);
        longPress(note.id);
        ASSERT_TRUE(bar()->isVisibleTo(home));
        EXPECT_EQ(barTitle(), u"1 selected"_s);
        EXPECT_FALSE(find(u"notes_create"_s)->isVisibleTo(home));
        EXPECT_EQ(barShows(u"selection_move"_s), width == 360);
        openMore();
        EXPECT_EQ(onTop(u"selection_menu_move"_s) != nullptr, width == 359);
        EXPECT_TRUE(onTop(u"selection_menu_archive"_s));
        EXPECT_TRUE(onTop(u"selection_menu_share"_s));
        QTest::keyClick(navigator->topRoute()->content(), Qt::Key_Escape);
        settle();
        // The window is dropped so that the next width starts from a new one with nothing
        // selected.
        window.reset();
        settle();
    }
}

// The left button held as long as a touch long press selects the entry, and its release opens
// nothing; a shorter hold, or a press that wanders off before the time, is a tap.
TEST_F(NotesSelectionTest, TheLeftButtonHeldDownSelectsAnEntry)
{
    open();
    const Note alpha = saved(u"Alpha"_s);
    const Note beta = saved(u"Beta"_s);
    showHome();
    QWidget *viewport = list()->viewport();
    // Presses in the middle of an entry, drifts if asked to, and lets the test clock run for the
    // given time. The button is still down on return; the caller releases it at the returned
    // point.
    const auto hold = [&](const QString &id, int ms, QPoint drift = {}) {
        const QPoint at = list()->entryRect(id).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        if (!drift.isNull()) {
            // No button changes in a move, but the left one is listed as held, which makes this a
            // drag and not a hover.
            QMouseEvent move(QEvent::MouseMove, at + drift, viewport->mapToGlobal(at + drift), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        clock->advance(ms);
        settle();
        return at;
    };

    // One millisecond short of the limit, nothing is selected; the further advance by 1 below
    // reaches holdMs exactly and selects.
    QPoint at = hold(alpha.id, LongPress::holdMs - 1);
    EXPECT_FALSE(bar()->isVisibleTo(home)) << "held too briefly";
    clock->advance(1);
    settle();
    ASSERT_TRUE(bar()->isVisibleTo(home));
    EXPECT_EQ(barTitle(), u"1 selected"_s);
    // Were this release taken as a tap, it would toggle alpha off again and end the selection.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(barTitle(), u"1 selected"_s) << "the release is no tap";
    EXPECT_EQ(navigator->routes().size(), 1) << "nothing opened";

    // One pixel beyond the drag distance cancels the long press, so the count stays at 1 although
    // the full time passes. The release then counts as a tap and adds beta, making 2.
    at = hold(beta.id, LongPress::holdMs, QPoint(QApplication::startDragDistance() + 1, 0));
    EXPECT_EQ(barTitle(), u"1 selected"_s) << "a press that moved is no long press";
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(barTitle(), u"2 selected"_s) << "its release taps";

    // Alpha is already selected, so this short press takes it out and the count drops from 2 to 1.
    at = hold(alpha.id, 100);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(barTitle(), u"1 selected"_s) << "a short press toggles while selecting";

    // A long press also works during a selection: alpha comes back, making 2, and the release
    // leaves it there.
    at = hold(alpha.id, LongPress::holdMs);
    EXPECT_EQ(barTitle(), u"2 selected"_s);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(barTitle(), u"2 selected"_s);
}

TEST_F(NotesSelectionTest, MovingEntriesFromSeveralFoldersToTheTopLevel)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    // This local hides the fixture's home widget, hence this->home further down.
    const NoteFolder home = folder(u"Home"_s);
    const Note a = saved(u"A"_s, {}, work.id);
    const Note b = saved(u"B"_s, {}, home.id);
    const Note c = saved(u"C"_s);
    showHome();
    // The long press starts the selection; after that plain taps add to it instead of opening the
    // entry.
    longPress(a.id);
    tap(b.id);
    tap(c.id);
    EXPECT_EQ(barTitle(), u"3 selected"_s);
    // A file and a note selected together: no colour button.
    click(bar()->findChild<QWidget *>(u"selection_move"_s));
    ASSERT_TRUE(onTop(u"folder-picker-none"_s));
    click(onTop(u"folder-picker-none"_s));
    // C was in no folder to begin with and is still counted among the 3.
    EXPECT_EQ(snackText(), u"Moved 3 items out of folders"_s);
    EXPECT_FALSE(bar()->isVisibleTo(this->home));
    // The message is shown before the store has caught up, so the folders are awaited, then
    // checked again after reopening.
    ASSERT_TRUE(waitUntil([&] { return !notes->noteById(a.id)->folderId && !notes->noteById(b.id)->folderId; }));
    reopen();
    EXPECT_FALSE(notes->noteById(a.id)->folderId);
    EXPECT_FALSE(notes->noteById(b.id)->folderId);

    settle();
    longPress(c.id);
    click(bar()->findChild<QWidget *>(u"selection_move"_s));
    // The picker's rows are keyed by folder id. With a single entry moved, the message names the
    // folder and gives no count.
    click(onTop(u"folder-picker-"_s + work.id));
    EXPECT_EQ(snackText(), u"Moved to Work"_s);
}

TEST_F(NotesSelectionTest, UndoPutsATrashedPinnedNoteBackPinnedInItsFolder)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    const Note note = saved(u"Pinned plan"_s, u"body"_s, work.id);
    awaitOk(notes->setPinned({note.id}, true));
    showHome();
    EXPECT_EQ(list()->sectionTitles(), QStringList{u"Pinned"_s});
    longPress(note.id);
    // The selected note is pinned already, so the same button offers the opposite action.
    EXPECT_EQ(bar()->findChild<QWidget *>(u"selection_pin"_s)->toolTip(), u"Unpin"_s);
    click(bar()->findChild<QWidget *>(u"selection_trash"_s));
    EXPECT_EQ(snackText(), u"Moved to Trash"_s);
    // A trashed note can still be found by id; only the list stops showing it.
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(note.id)->trashedAt.has_value(); }));
    EXPECT_TRUE(list()->entries().isEmpty());

    QTest::mouseClick(find(u"snack_bar_action"_s), Qt::LeftButton);
    // Both conditions have to hold together: a note that came back from the trash without its pin
    // would time out here.
    ASSERT_TRUE(waitUntil([&] { return !notes->noteById(note.id)->trashedAt && notes->noteById(note.id)->pinned; }));
    reopen();
    EXPECT_FALSE(notes->noteById(note.id)->trashedAt);
    EXPECT_TRUE(notes->noteById(note.id)->pinned);
    EXPECT_EQ(notes->noteById(note.id)->folderId, work.id);
}

TEST_F(NotesSelectionTest, AFailingOperationsTextReplacesTheConfirmationAndAClosedStoreEndsTheSelection)
{
    open();
    const Note note = saved(u"Keep"_s, u"body"_s);
    const Note other = saved(u"Other"_s, u"body"_s);
    showHome();
    // The disk is full: the write fails after the confirmation was shown.
    failWrites(ENOSPC);
    longPress(note.id);
    click(bar()->findChild<QWidget *>(u"selection_trash"_s));
    // The confirmation may be in the snack bar first, so the test waits for the error text to take
    // its place.
    ASSERT_TRUE(
        waitUntil([&] { return snackText() == u"Your phone is out of space. Free some space and try again."_s; }));
    // Writes work again from here, so the part below is about the closed store alone.
    stopFailing();

    // The store is closed: the operation fails before it waits for anything.
    longPress(other.id);
    // Closing the store under an open selection is enough to end it; no button on the bar is
    // pressed.
    awaitOk(notes->close());
    settle();
    EXPECT_FALSE(bar()->isVisibleTo(home));
}

TEST_F(NotesSelectionTest, AnOperationThatFailsAtOnceStillReplacesTheConfirmation)
{
    open();
    showHome();
    // The selection starts the operation, then shows its confirmation: a failure raised before the
    // operation waits for anything must still come last.
    NotesFeedback::run(home, []() -> QCoro::Task<void> {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine.
        // Without it the exception would escape at the call, before run had a task to watch; with
        // it the exception is kept in the task.
        throw NotesStateError("Notes are not loaded");
        co_return;
    }());
    NotesFeedback::show(home, u"Moved to Trash"_s, [] {});
    settle();
    // The user sees a sentence worded for them, not the exception's own text.
    EXPECT_EQ(snackText(), u"Notes are still loading. Try again in a moment."_s);
}

TEST_F(NotesSelectionTest, ShareFailsWithoutAnAnswererAndSendsTheTrimmedTitle)
{
    open();
    const Note titled = saved(u"  Groceries  "_s, u"milk"_s);
    showHome();
    longPress(titled.id);
    openMore();
    click(onTop(u"selection_menu_share"_s));
    // No handler has been installed yet, so the platform call fails and the message says so.
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Couldn't open the share menu"_s; }));

    QList<MethodCall> seen;
    // The handler keeps a reference to seen, which is therefore declared before it.
    answer([&](const MethodCall &call, MethodReply reply) {
        seen.append(call);
        reply.success(true);
    });
    longPress(titled.id);
    openMore();
    click(onTop(u"selection_menu_share"_s));
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.first().method, u"shareText"_s);
    // The stored title has two spaces at each end; the subject goes out without them.
    EXPECT_EQ(seen.first().arguments[u"subject"].asString(), u"Groceries"_s);
}

TEST_F(NotesSelectionTest, ShareHandsOverNoFileWhoseFolderLeadsOutOfTheVault)
{
    open();
    const QString staged = *notes->stagingDir() + u"/report.txt"_s;
    notes_files::write(staged, "Quarterly numbers");
    const ImportResult imported = awaitOk(notes->importFiles({IncomingFile{staged, u"report.txt"_s, {}}}, {},
        [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            co_return DuplicateChoice::skip;
        }));
    ASSERT_EQ(imported.saved.size(), 1);
    const VaultFile file = imported.saved.first();
    // Taken while the folder is still the vault's own; the swap below is made at this same place.
    const QString path = *notes->fileOnDisk(file);
    QList<MethodCall> seen;
    answer([&](const MethodCall &call, MethodReply reply) {
        seen.append(call);
        reply.success(true);
    });
    showHome();

    // The vault's own file goes out as it is.
    longPress(file.id);
    openMore();
    click(onTop(u"selection_menu_share"_s));
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    // A stored file goes out through shareFiles, where a note goes through shareText.
    EXPECT_EQ(seen.first().method, u"shareFiles"_s);

    // Its folder swapped for a link to a folder outside holding a file of the same name.
    QTemporaryDir outside;
    notes_files::write(outside.path() + u"/report.txt"_s, "Someone else's numbers");
    const QString folder = QFileInfo(path).absolutePath();
    // The real folder has to go first, since QFile::link doesn't replace something that exists.
    // Afterwards the old path still leads to a report.txt, so checking that the file exists would
    // not notice the swap.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(outside.path(), folder));
    // Forgets the first share, so that the final check speaks only of the second.
    seen.clear();
    longPress(file.id);
    openMore();
    click(onTop(u"selection_menu_share"_s));
    // Waiting for the message first means the share has ended by the time seen is checked; checked
    // earlier, it would be empty in any case.
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Nothing to share yet"_s; }));
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(NotesSelectionTest, Screenshots)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    saved(u"Plan the week"_s, u"Monday: write the report\nTuesday: call the bank"_s, work.id);
    // The body separates its lines both with a newline and with U+2029, the Unicode paragraph
    // separator.
    saved(u"Lines"_s, u"first line\nsecond line\u2029third line"_s);
    folder(u"Lecture notes and reading lists for the spring term"_s);
    const Note pinned = saved(u"Ideas"_s, u"A garden by the window"_s);
    awaitOk(notes->setPinned({pinned.id}, true));
    saved({}, u"A note without a title"_s);
    const QString staged = *notes->stagingDir() + u"/report.txt"_s;
    notes_files::write(staged, "Quarterly numbers");
    const ImportResult imported = awaitOk(notes->importFiles({IncomingFile{staged, u"report.txt"_s, {}}}, work.id,
        [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            co_return DuplicateChoice::skip;
        }));
    ASSERT_EQ(imported.saved.size(), 1);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        const QString theme = dark ? u"dark"_s : u"light"_s;
        for (const NotesViewMode mode : {NotesViewMode::grid, NotesViewMode::list}) {
            awaitOk(notes->updateSettings({.viewMode = mode}));
            showHome();
            saveScreenshot(*window, u"notes_home_"_s + (mode == NotesViewMode::grid ? u"grid_"_s : u"list_"_s) + theme);
        }
        // The loop above ends with the list mode, so the selection is pictured in the list and not
        // in the grid.
        longPress(pinned.id);
        saveScreenshot(*window, u"notes_home_selection_"_s + theme);
        // The theme changes under the open selection.
        AppColors::setDark(!dark);
        settle();
        // Named after the theme now showing, the opposite of the loop's: the dark pass writes the
        // file ending in switched_light.
        saveScreenshot(*window, u"notes_home_selection_switched_"_s + (dark ? u"light"_s : u"dark"_s));
        window.reset();
        settle();
    }
    // The colour theme outlives the test, so it is set back to dark for those that follow.
    AppColors::setDark(true);
}

TEST_F(NotesSelectionTest, ATapOpensAStoredFileUnlessSomethingIsSelected)
{
    open();
    const Note note = saved(u"Alpha"_s);
    const QString staged = *notes->stagingDir() + u"/report.txt"_s;
    notes_files::write(staged, "Quarterly numbers");
    const ImportResult imported = awaitOk(notes->importFiles({IncomingFile{staged, u"report.txt"_s, {}}}, std::nullopt,
        [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            co_return DuplicateChoice::skip;
        }));
    ASSERT_EQ(imported.saved.size(), 1);
    const QString fileId = imported.saved.first().id;
    showHome();
    longPress(note.id);
    tap(fileId);
    EXPECT_EQ(barTitle(), u"2 selected"_s);
    // One file among the selected entries is enough to take away the colour button, and Archive
    // from the menu below.
    EXPECT_FALSE(barShows(u"selection_color"_s));
    openMore();
    EXPECT_FALSE(onTop(u"selection_menu_archive"_s));
    QTest::keyClick(navigator->topRoute()->content(), Qt::Key_Escape);
    settle();
    click(bar()->findChild<QWidget *>(u"selection_cancel"_s));
    // Only the home route is left: the menu has closed, and the earlier tap on the file opened
    // nothing.
    EXPECT_EQ(navigator->routes().size(), 1);

    // The same tap with nothing selected opens the file, which adds a second route.
    tap(fileId);
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 2; }));
}

} // namespace
