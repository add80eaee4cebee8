/*
 * Covers the notes home's main behaviour: the delayed search, filter chips, banners, opening
 * messages, and how the list draws its cells and pictures. Tests change the store or act on
 * widgets, move the test clock where a wait is involved, and call settle so that the page catches
 * up before it is read. Waits are checked on both sides of their limit, one millisecond short and
 * then exactly on it. The order of open and showHome matters, since some tests need a page built
 * on a store that is still closed.
 */
#include "notes_home_fixture.h"

#include "notes_files.h"
#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"
#include "widgets/notes/folder_strip.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_notice_banner.h"
#include "widgets/notes/notes_opening_wait.h"
#include "widgets/notes/vault_entry_slivers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NotesHomeScreenTest : public NotesHomeTest
{
protected:
    QString resultCount() const
    {
        auto *label = find<QLabel>(u"notes_result_count"_s);
        // A hidden label counts as no text, so one comparison covers both wording and visibility.
        // isVisibleTo asks about the widget's state within the home, whether or not the window
        // itself is shown.
        return label && label->isVisibleTo(home) ? label->text() : QString();
    }
    QString emptyMessage() const
    {
        auto *empty = find<NotesEmptyState>(u"notes_home_empty"_s);
        return empty && empty->isVisibleTo(home) ? empty->message() : QString();
    }
};

TEST_F(NotesHomeScreenTest, SearchWaitsForAPauseAndCountsResults)
{
    open();
    const Note plan = saved(u"Trip plan"_s, u"pack the tent"_s);
    const Note shop = saved(u"Shopping"_s, u"tent pegs"_s);
    const Note hidden = saved(u"Old tent"_s);
    awaitOk(notes->setArchived({hidden.id}, true));
    showHome();
    // Three notes were saved, but the archived one is left out while no search is on.
    EXPECT_EQ(list()->entries().size(), 2);

    // Typing and deleting within the wait changes nothing.
    typeSearch(u"zz"_s);
    clock->advance(150);
    QTest::keyClick(find<QLineEdit>(u"notes-search"_s), Qt::Key_Backspace);
    QTest::keyClick(find<QLineEdit>(u"notes-search"_s), Qt::Key_Backspace);
    // By now 349 ms have passed since "zz" was typed but only 199 since the last deletion. One
    // more millisecond completes the pause, and the query must be empty on both sides of it.
    clock->advance(199);
    settle();
    EXPECT_EQ(home->query(), QString());
    clock->advance(1);
    settle();
    EXPECT_EQ(home->query(), QString());
    EXPECT_TRUE(find(u"notes_filter_chips"_s)->isVisibleTo(home));

    typeSearch(u" zzz "_s);
    clock->advance(199);
    settle();
    EXPECT_EQ(resultCount(), QString());
    clock->advance(1);
    settle();
    EXPECT_EQ(resultCount(), u"NO RESULTS"_s);
    // The spaces typed around the word are gone from the message, so the search text is trimmed.
    EXPECT_EQ(emptyMessage(), u"Nothing matches \"zzz\". Try other words."_s);
    EXPECT_FALSE(find(u"notes_filter_chips"_s)->isVisibleTo(home));
    EXPECT_FALSE(find(u"notes_home_folders"_s)->isVisibleTo(home));

    // typeSearch adds to what the field holds, so the old words have to go first.
    find<QLineEdit>(u"notes-search"_s)->clear();
    typeSearch(u"pegs"_s);
    clock->advance(200);
    settle();
    EXPECT_EQ(resultCount(), u"1 RESULT"_s);
    ASSERT_EQ(list()->entries().size(), 1);
    EXPECT_EQ(list()->entries().first().id(), shop.id);

    // Archived notes are found; results are one section even with a pinned one.
    awaitOk(notes->setPinned({plan.id}, true));
    find<QLineEdit>(u"notes-search"_s)->clear();
    typeSearch(u"tent"_s);
    clock->advance(200);
    settle();
    // The word is in the body of "Trip plan", the body of "Shopping" and the title of the archived
    // "Old tent", which makes three.
    EXPECT_EQ(resultCount(), u"3 RESULTS"_s);
    EXPECT_TRUE(list()->sectionTitles().isEmpty());

    click(find(u"notes_search_clear"_s));
    EXPECT_EQ(home->query(), QString());
    // Leaving the search brings the sections back: "Trip plan" is pinned, "Shopping" is not.
    EXPECT_EQ(list()->sectionTitles(), (QStringList{u"Pinned"_s, u"Others"_s}));
}

TEST_F(NotesHomeScreenTest, AFilterRequestFromTheShellEndsASearch)
{
    open();
    const Note note = saved(u"Parked?"_s);
    showHome();
    typeSearch(u"park"_s);
    clock->advance(200);
    settle();
    // Starts a selection on top of the search, so that the request below has both to end.
    longPress(note.id);
    ASSERT_TRUE(find(u"notes_selection_bar"_s)->isVisibleTo(home));

    filterRequests->request(NotesFilter::parked);
    settle();
    EXPECT_EQ(home->query(), QString());
    EXPECT_TRUE(find<QLineEdit>(u"notes-search"_s)->text().isEmpty());
    EXPECT_EQ(home->filter(), NotesFilter::parked);
    EXPECT_FALSE(find(u"notes_selection_bar"_s)->isVisibleTo(home));
    EXPECT_TRUE(find<QAbstractButton>(u"notes-filter-parked"_s)->isChecked());
    // The note has "Parked" only in its title and was never parked, so the filter finds nothing.
    EXPECT_EQ(find<NotesEmptyState>(u"notes_home_empty"_s)->title(), u"No parked thoughts"_s);
    // The debounce that was running does not bring the search back.
    clock->advance(500);
    settle();
    EXPECT_EQ(home->query(), QString());

    // A request naming the filter already shown still ends a search, also one under another chip.
    const auto searchThenAskForParked = [&] {
        typeSearch(u"park"_s);
        clock->advance(200);
        settle();
        // Makes sure a search is really running; otherwise the empty query after the request would
        // prove nothing.
        EXPECT_EQ(home->query(), u"park"_s);
        filterRequests->request(NotesFilter::parked);
        settle();
        EXPECT_EQ(home->query(), QString());
    };
    // From the "all" chip the first round changes the filter as well as ending the search; the
    // second round asks for the filter already chosen.
    click(find(u"notes-filter-all"_s));
    searchThenAskForParked();
    EXPECT_EQ(home->filter(), NotesFilter::parked);
    searchThenAskForParked();
    EXPECT_TRUE(find<QLineEdit>(u"notes-search"_s)->text().isEmpty());
}

TEST_F(NotesHomeScreenTest, TappingTheChosenChipKeepsItChosen)
{
    open();
    showHome();
    auto *parked = find<QAbstractButton>(u"notes-filter-parked"_s);
    // The second tap is the one that matters: a plain checkable button would switch itself off and
    // leave no chip chosen.
    for (int tap = 0; tap < 2; ++tap) {
        click(parked);
        EXPECT_EQ(home->filter(), NotesFilter::parked) << tap;
        EXPECT_TRUE(parked->isChecked()) << tap;
        EXPECT_FALSE(find<QAbstractButton>(u"notes-filter-all"_s)->isChecked()) << tap;
    }
}

TEST_F(NotesHomeScreenTest, UnreadableNotesBannerStaysClosedOnceClosed)
{
    open();
    for (int i = 0; i < 5; ++i)
        notes_files::write(accountDir() + u"/notes/bad%1.json"_s.arg(i), "{not json");
    // The broken files were written behind the store's back, so it has to read its folder again to
    // count them.
    reopen();
    ASSERT_EQ(notes->unreadableCount(), 5);
    showHome();
    auto *banner = find<NotesNoticeBanner>(u"notes_unreadable"_s);
    ASSERT_TRUE(banner->isVisibleTo(home));
    EXPECT_EQ(banner->message(), u"5 notes couldn't be read. They were set aside, not deleted."_s);
    // Dark comes last, so the test leaves the theme dark without a separate reset.
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        settle();
        saveScreenshot(*window, u"notes_home_unreadable_banner_"_s + (dark ? u"dark"_s : u"light"_s));
    }

    click(banner->findChild<QWidget *>(u"notes_banner_dismiss"_s));
    EXPECT_FALSE(banner->isVisibleTo(home));
    saved(u"A change that makes the store notify"_s);
    settle();
    // The five files still count as unreadable, so a page that refreshed from the count alone
    // would show the banner again.
    EXPECT_FALSE(banner->isVisibleTo(home));
}

TEST_F(NotesHomeScreenTest, StatusMessagesUntilTheStoreIsReady)
{
    // Shown before open() on purpose, so the page is built while the store is not ready.
    showHome();
    auto *status = find<NotesEmptyState>(u"notes_home_status"_s);
    EXPECT_TRUE(status->isVisibleTo(home));
    EXPECT_EQ(status->title(), u"Opening your notes"_s);
    EXPECT_FALSE(find(u"notes_create"_s)->isVisibleTo(home));
    open();
    settle();
    EXPECT_FALSE(status->isVisibleTo(home));
    EXPECT_EQ(find<NotesEmptyState>(u"notes_home_empty"_s)->title(), u"Nothing here yet"_s);
    EXPECT_TRUE(find(u"notes_create"_s)->isVisibleTo(home));
}

// A store nobody opens says it could not be opened once the wait runs out; opening it later
// still shows the notes, and a store closed again gets a new wait.
TEST_F(NotesHomeScreenTest, AStoreThatStaysClosedSaysSoAfterTheWait)
{
    showHome();
    auto *status = find<NotesEmptyState>(u"notes_home_status"_s);
    clock->advance(NotesOpeningWait::waitMs - 1);
    settle();
    // One millisecond before the limit the page still says it is opening; the next millisecond
    // turns the message.
    EXPECT_EQ(status->title(), u"Opening your notes"_s);
    clock->advance(1);
    settle();
    EXPECT_EQ(status->title(), u"Your notes couldn't be opened"_s);
    EXPECT_EQ(status->message(), u"Nothing has been deleted. Try again, or restart the app."_s);
    open();
    settle();
    EXPECT_FALSE(status->isVisibleTo(home));
    awaitOk(notes->close());
    settle();
    EXPECT_EQ(status->title(), u"Opening your notes"_s);
    // The full wait is needed again: time spent before the store opened does not count towards the
    // new one.
    clock->advance(NotesOpeningWait::waitMs);
    settle();
    EXPECT_EQ(status->title(), u"Your notes couldn't be opened"_s);
}

TEST_F(NotesHomeScreenTest, OnlyVisibleCellsAreDrawnInBothLayouts)
{
    open();
    for (int i = 0; i < 300; ++i)
        saved(u"Note %1"_s.arg(i), u"body"_s);
    const NoteFolder folder = this->folder(u"Work"_s);
    showHome();
    EXPECT_TRUE(find(u"folder-tile-"_s + folder.id)->isVisibleTo(home));
    for (const NotesViewMode mode : {NotesViewMode::grid, NotesViewMode::list}) {
        awaitOk(notes->updateSettings({.viewMode = mode}));
        settle();
        // repaint draws at once, so the ids read next come from the layout just set.
        list()->viewport()->repaint();
        // Guards the limit below, which a list that painted nothing would also meet. With 300
        // notes, a count under 30 shows that cells outside the view are skipped.
        EXPECT_GT(list()->paintedIds().size(), 0);
        EXPECT_LT(list()->paintedIds().size(), 30) << int(mode);
    }
    // The view toggle writes the layout to the store's settings.
    click(find(u"notes_view_grid"_s));
    // The loop above ended in the list layout, so grid is a real change. The click starts the
    // write without waiting for it, hence the polling; reopening then shows that the choice was
    // stored.
    ASSERT_TRUE(waitUntil([&] { return notes->settings().viewMode == NotesViewMode::grid; }));
    reopen();
    EXPECT_EQ(notes->settings().viewMode, NotesViewMode::grid);
}

TEST_F(NotesHomeScreenTest, APictureDecodesAwayFromThePaintAndShowsOnceReady)
{
    open();
    awaitOk(notes->updateSettings({.viewMode = NotesViewMode::list}));
    showHome();
    // Hidden, the list paints only when grabbed, so the first request for the picture is ours.
    window->hide();
    const QString photo = importFile(u"photo.png"_s, notes_files::pngOf({800, 400}, Qt::red));
    settle();
    const auto thumbnailCentre = [&] {
        const QRect cell = list()->entryRect(photo);
        // grab renders the viewport even though the window is hidden. The sampled point is 34
        // pixels in from the cell's left edge and halfway down, so a cell starting at x = 16 is
        // read at x = 50.
        return list()->viewport()->grab().toImage().pixelColor(QPoint(cell.left() + 12 + 22, cell.center().y()));
    };
    // Without a cell for the photo the sample would come from some other spot, and the next check
    // could pass for the wrong reason.
    ASSERT_FALSE(list()->entryRect(photo).isNull());
    EXPECT_NE(thumbnailCentre(), QColor(Qt::red)) << "the kind's icon shows while the picture decodes";
    // Each poll paints the list afresh, so the picture is noticed once decoded. It is plain red
    // throughout, which lets a single pixel be compared exactly.
    EXPECT_TRUE(waitUntil([&] { return thumbnailCentre() == QColor(Qt::red); }));
}

} // namespace
