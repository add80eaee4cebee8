/*
 * Walks through folder tiles, folder pages, their menus and dialogs by clicking widgets found by
 * object name, then compares what is shown with what the store holds. The tests fill the store
 * between open() and showHome(), so home is first shown with the folders in place. The helpers
 * read the navigator's stack to tell which folder page is on top and how many are open. Changes
 * made through the screens are stored later than the click, so the tests wait for the store before
 * they reopen it and look again.
 */
#include "notes_home_fixture.h"

#include "screens/notes/folder_screen.h"
#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"
#include "widgets/notes/folder_strip.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/vault_entry_slivers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NotesFolderTest : public NotesHomeTest
{
protected:
    // Null while a menu, a dialog or another screen is on top, so a widget of the page has to be
    // fetched before one of these opens or after it has closed.
    FolderScreen *page() const
    {
        const Route *top = navigator->topRoute();
        return top ? qobject_cast<FolderScreen *>(top->content()) : nullptr;
    }
    // Counts the covered pages too, so a subfolder opened from its parent gives 2.
    int folderPages() const
    {
        int count = 0;
        for (const Route *route : navigator->routes())
            count += qobject_cast<FolderScreen *>(route->content()) ? 1 : 0;
        return count;
    }
    // The fatal checks leave only this helper, not the test that calls it, which runs on after a
    // failure.
    void openFolder(const QString &id)
    {
        click(find(u"folder-tile-"_s + id));
        ASSERT_TRUE(page());
        ASSERT_EQ(page()->folderId(), id);
    }
    // Leaves the question open, so the caller must answer it with cancel or ok before using the
    // page again. An empty text means that no question came up.
    QString askDelete()
    {
        click(page()->findChild<QWidget *>(u"folder_menu"_s));
        click(onTop(u"folder_menu_delete"_s));
        auto *message = onTop<QLabel>(u"notes_confirm_message"_s);
        return message ? message->text() : QString();
    }
};

TEST_F(NotesFolderTest, DeleteQuestionsNameAnEmptyFolderOrCountWhatGoesWithIt)
{
    open();
    const NoteFolder empty = folder(u"Ideas"_s);
    const NoteFolder full = folder(u"Work"_s);
    folder(u"2026"_s, full.id);
    folder(u"2027"_s, full.id);
    saved(u"Report"_s, u"body"_s, full.id);
    showHome();

    openFolder(empty.id);
    EXPECT_EQ(askDelete(), u"Move \"Ideas\" to Trash? You can restore it for 30 days."_s);
    click(onTop(u"notes_confirm_cancel"_s));
    ASSERT_TRUE(page());

    click(page()->findChild<QWidget *>(u"folder_back"_s));
    openFolder(full.id);
    EXPECT_EQ(
        askDelete(), u"Move folder and its 1 item and 2 subfolders to Trash? You can restore them for 30 days."_s);
    click(onTop(u"notes_confirm_ok"_s));
    // Page and snack bar are checked before the test waits for the store: they must not depend on
    // the folder already being marked as trashed.
    EXPECT_EQ(folderPages(), 0);
    EXPECT_EQ(snackText(), u"Folder moved to Trash"_s);
    ASSERT_TRUE(waitUntil([&] { return notes->folderById(full.id)->trashedAt.has_value(); }));
    QTest::mouseClick(find(u"snack_bar_action"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !notes->folderById(full.id)->trashedAt; }));
    reopen();
    EXPECT_FALSE(notes->folderById(full.id)->trashedAt);
    EXPECT_EQ(notes->itemCount(full.id), 1);
}

TEST_F(NotesFolderTest, ASubfolderMovesOutAndItsBreadcrumbReturnsInOneStep)
{
    open();
    const NoteFolder parent = folder(u"Work"_s);
    const NoteFolder child = folder(u"Reports"_s, parent.id);
    saved(u"Q1"_s, u"numbers"_s, child.id);
    showHome();
    openFolder(parent.id);
    // A top-level folder offers subfolders and no "Move"; its subfolder the other way round.
    EXPECT_TRUE(page()->findChild<QWidget *>(u"folder_subfolders"_s)->isVisibleTo(page()));
    click(page()->findChild<QWidget *>(u"folder_menu"_s));
    EXPECT_FALSE(onTop(u"folder_menu_move"_s));
    // The menu is a route of its own, above the page, so it is closed before page() is used again.
    QTest::keyClick(navigator->topRoute()->content(), Qt::Key_Escape);
    settle();
    // The only note lies in the subfolder, so the parent shows its empty state although it has a
    // subfolder tile.
    EXPECT_TRUE(page()->findChild<NotesEmptyState *>(u"folder_empty"_s)->isVisibleTo(page()));

    click(page()->findChild<QWidget *>(u"folder-tile-"_s + child.id));
    ASSERT_EQ(page()->folderId(), child.id);
    EXPECT_FALSE(page()->findChild<QWidget *>(u"folder_subfolders"_s)->isVisibleTo(page()));
    EXPECT_EQ(folderPages(), 2);
    click(page()->findChild<QWidget *>(u"folder_crumb_root"_s));
    EXPECT_EQ(folderPages(), 0);
    // That one click closed both folder pages; just the home route is left.
    EXPECT_EQ(navigator->routes().size(), 1);

    openFolder(parent.id);
    click(page()->findChild<QWidget *>(u"folder-tile-"_s + child.id));
    click(page()->findChild<QWidget *>(u"folder_menu"_s));
    click(onTop(u"folder_menu_move"_s));
    // Choosing the current parent does nothing and says nothing.
    click(onTop(u"folder-picker-"_s + parent.id));
    EXPECT_EQ(notes->folderById(child.id)->parentId, parent.id);
    EXPECT_EQ(snackText(), QString());
    click(page()->findChild<QWidget *>(u"folder_menu"_s));
    click(onTop(u"folder_menu_move"_s));
    click(onTop(u"folder-picker-none"_s));
    EXPECT_EQ(snackText(), u"Moved out to Notes"_s);
    ASSERT_TRUE(waitUntil([&] { return !notes->folderById(child.id)->parentId; }));
    settle();
    // The page was open during the move and must change in place: it now offers subfolders, and
    // the crumb of the old parent is gone.
    EXPECT_TRUE(page()->findChild<QWidget *>(u"folder_subfolders"_s)->isVisibleTo(page()));
    EXPECT_EQ(page()->findChild<QWidget *>(u"folder_crumb_"_s + parent.id), nullptr);
    reopen();
    EXPECT_FALSE(notes->folderById(child.id)->parentId);
}

TEST_F(NotesFolderTest, AFolderTrashedElsewhereClosesItsPageOnce)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    const NoteFolder other = folder(u"Other"_s);
    showHome();
    openFolder(other.id);
    FolderScreen::open(page(), *notes, work.id);
    settle();
    ASSERT_EQ(folderPages(), 2);
    // Turns null when the page is deleted, which a plain pointer could not show.
    const QPointer<FolderScreen> workPage(page());

    awaitOk(notes->trashFolder(work.id));
    awaitOk(notes->setPinned({}, true)); // another notification before the page has gone
    settle();
    EXPECT_FALSE(workPage);
    // Two notifications may close one page only: a second pop would have taken the page of Other
    // as well and left 0.
    ASSERT_EQ(folderPages(), 1);
    EXPECT_EQ(page()->folderId(), other.id);
}

TEST_F(NotesFolderTest, EntriesOfSubfoldersStayOnTheirOwnPages)
{
    open();
    const NoteFolder parent = folder(u"Work"_s);
    const NoteFolder child = folder(u"Reports"_s, parent.id);
    const Note own = saved(u"Plan"_s, u"body"_s, parent.id);
    saved(u"Q1"_s, u"numbers"_s, child.id);
    showHome();
    // The tile says 2 items while the page below lists one entry, since the note Q1 shows only on
    // the page of Reports.
    EXPECT_EQ(find<QAbstractButton>(u"folder-tile-"_s + parent.id)->accessibleName(), u"Work, 2 items"_s);
    openFolder(parent.id);
    ASSERT_EQ(list()->entries().size(), 1);
    EXPECT_EQ(list()->entries().first().id(), own.id);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // Leaving and opening again builds the page under the theme just set; the switch after the
        // loop is the one that meets an open page.
        click(page()->findChild<QWidget *>(u"folder_back"_s));
        openFolder(parent.id);
        saveScreenshot(*window, u"notes_folder_page_"_s + (dark ? u"dark"_s : u"light"_s));
    }
    // The theme changes under the open page.
    AppColors::setDark(true);
    settle();
    saveScreenshot(*window, u"notes_folder_page_switched_dark"_s);
}

// A folder name too long for its tile ends with "…" on the tile's last line; a short one shows whole.
TEST_F(NotesFolderTest, ALongFolderNameEndsWithAnEllipsisOnItsTile)
{
    open();
    const NoteFolder longName = folder(u"Lecture notes and reading lists for the spring term"_s);
    const NoteFolder shortName = folder(u"Work"_s);
    showHome();
    auto *tile = find<FolderTile>(u"folder-tile-"_s + longName.id);
    ASSERT_TRUE(tile);
    const QStringList lines = tile->titleLines();
    // A fatal check, since last() and first() below need a list that isn't empty.
    ASSERT_EQ(lines.size(), 2) << "two lines above the item count";
    EXPECT_TRUE(lines.last().endsWith(u"…"_s)) << lines.last().toStdString();
    EXPECT_TRUE(lines.first().startsWith(u"Lecture"_s));
    EXPECT_EQ(find<FolderTile>(u"folder-tile-"_s + shortName.id)->titleLines(), QStringList{u"Work"_s});
    auto *newTile = find<NewFolderTile>(u"folder-tile-new"_s);
    ASSERT_TRUE(newTile);
    EXPECT_EQ(newTile->titleLines(), QStringList{u"New folder"_s});
}

} // namespace
