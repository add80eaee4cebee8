/*
 * Drives the archive and trash pages by clicking their widgets while a notes store runs behind
 * them, then checks the label helpers on plain values. The page tests share one path: fill the
 * store, show the notes page, click the row of a place, then look widgets up by object name on the
 * page that lies on top. Store changes finish later than the click that starts them, so the tests
 * wait for the snack bar or the store before they read a result. Two tests end with reopen() and
 * read the note again.
 */
#include "notes_page_fixture.h"

#include "screens/notes/notes_archive_row.h"
#include "screens/notes/notes_archive_screen.h"
#include "screens/notes/notes_trash_row.h"
#include "screens/notes/notes_trash_screen.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/vault_tile_look.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

// One hour in the unit of clock->nowMs(). Ages are given in hours so that they fall just short of
// a day's boundary or just past it, as 23 and 25 do.
constexpr qint64 hourMs = 3'600'000;

class NotesArchiveTrashTest : public NotesPageTest
{
protected:
    // Null when there is no route and also while a dialog is on top, so a dialog has to be closed
    // before onPage() can find a row again.
    QWidget *topPage() const
    {
        const Route *top = navigator->topRoute();
        return top && top->kind() == RouteKind::page ? top->content() : nullptr;
    }
    // Null stands both for no page on top and for no such child, so a check that a row is absent
    // tells something only while the page is open.
    template <typename T = QWidget> T *onPage(const QString &key) const
    {
        QWidget *shown = topPage();
        return shown ? shown->findChild<T *>(key) : nullptr;
    }
    // Returns void because ASSERT_TRUE needs it; a failed wait ends this helper, not the test that
    // called it.
    void openPlace(const QString &rowKey)
    {
        QTest::mouseClick(find<QAbstractButton>(rowKey), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return topPage() != nullptr; }));
    }
    // The action may remove the row, so callers look it up again by its key instead of keeping the
    // pointer after a press.
    void press(QWidget *row, const QString &button)
    {
        ASSERT_TRUE(row);
        QTest::mouseClick(row->findChild<QAbstractButton *>(button), Qt::LeftButton);
        settle();
    }
    // A missing row gives an empty string, so the comparison fails with a readable message instead
    // of a crash. In a row that exists, the label must exist too.
    QString rowText(const QString &rowKey, const QString &label) const
    {
        auto *row = onPage(rowKey);
        return row ? row->findChild<QLabel *>(label)->text() : QString();
    }
};

TEST_F(NotesArchiveTrashTest, ArchiveFollowsTheStoreAndUndoesEachAction)
{
    open();
    const Note note = saved(u"Keep me"_qs, u"body"_qs);
    showPage();
    openPlace(u"desk-archive"_qs);
    EXPECT_TRUE(onPage<NotesEmptyState>(u"archive_empty"_qs)->isVisible());
    EXPECT_EQ(onPage<NotesEmptyState>(u"archive_empty"_qs)->title(), u"No archived notes"_qs);

    // The note is archived while the page is already open, so its row has to come from the store's
    // change and not from building the page.
    awaitOrFail(notes->setArchived({note.id}, true));
    settle();
    auto *row = onPage<NotesArchiveRow>(u"archive-"_qs + note.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->card()->note().title, u"Keep me"_qs);
    // The grey trash button follows a theme changed while the archive is open, then the theme comes back.
    const bool wasDark = AppColors::isDark();
    // Starting from light this runs dark, then light: the first step is a real change in either
    // case, and the last one restores the start.
    for (const bool dark : {!wasDark, wasDark}) {
        AppColors::setDark(dark);
        EXPECT_EQ(row->findChild<QAbstractButton *>(u"archive_trash"_qs)->palette().color(QPalette::ButtonText),
            Desk::mutedText());
    }

    press(row, u"archive_unarchive"_qs);
    // The snack bar and the store are waited for separately, since neither one shows that the
    // other is done.
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Note unarchived"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return !notes->noteById(note.id)->archived; }));
    EXPECT_FALSE(onPage(u"archive-"_qs + note.id));
    QTest::mouseClick(find(u"snack_bar_action"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return onPage(u"archive-"_qs + note.id) != nullptr; }));

    press(onPage(u"archive-"_qs + note.id), u"archive_trash"_qs);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Moved to Trash"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(note.id)->trashedAt.has_value(); }));
    // Undoing the trashing brings the note back to the archive, not to the main list: it has to
    // keep its archived flag along the way.
    QTest::mouseClick(find(u"snack_bar_action"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return onPage(u"archive-"_qs + note.id) != nullptr; }));
    reopen();
    EXPECT_TRUE(notes->noteById(note.id)->archived);
    EXPECT_FALSE(notes->noteById(note.id)->trashedAt);
}

TEST_F(NotesArchiveTrashTest, TrashLabelsCountWholeDays)
{
    // The label function gets only the time of deletion and finds the present itself, so the ages
    // are taken off the fixture's clock.
    const qint64 now = clock->nowMs();
    struct Case
    {
        qint64 ago;
        QString deleted;
    };
    // Days are rounded down: 23 hours make 0 days and 25 make 1. The last age is 696 + 23.5 =
    // 719.5 hours, or 29.98 days, and still counts as 29.
    const Case cases[] = {
        {23 * hourMs, u"Deleted today"_qs},
        {25 * hourMs, u"Deleted yesterday"_qs},
        {29 * 24 * hourMs + 23 * hourMs + hourMs / 2, u"Deleted 29 days ago"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NotesTrashScreen::deletedLabel(now - c.ago), c.deleted);
    EXPECT_EQ(NotesTrashScreen::daysLeftLabel(0), u"deleted soon"_qs);
    EXPECT_EQ(NotesTrashScreen::daysLeftLabel(1), u"1 day left"_qs);
    EXPECT_EQ(NotesTrashScreen::daysLeftLabel(30), u"30 days left"_qs);
}

TEST_F(NotesArchiveTrashTest, TrashRowsRestoreAndDeleteAsAsked)
{
    open();
    const NoteFolder trip = folder(u"Trip"_qs);
    const Note packing = saved(u"Packing"_qs, u"socks"_qs, trip.id);
    saved(u"Tickets"_qs, {}, trip.id);
    saved(u"Hotel"_qs, {}, trip.id);
    const Note loose = saved(u"Loose"_qs, u"x"_qs, trip.id);
    // Loose goes to the trash by itself, 25 hours before its folder, so it keeps an entry and an
    // age of its own.
    awaitOrFail(notes->trash({loose.id}));
    clock->advance(25 * hourMs);
    awaitOrFail(notes->trashFolder(trip.id));
    showPage();
    openPlace(u"desk-trash"_qs);
    EXPECT_TRUE(onPage(u"trash_empty_all"_qs)->isVisible());
    // Items trashed with their folder are not listed by themselves.
    EXPECT_FALSE(onPage(u"trash-"_qs + packing.id));
    // Four notes were saved in Trip, but Loose was in the trash already, which leaves Packing,
    // Tickets and Hotel.
    EXPECT_EQ(rowText(u"trash-"_qs + trip.id, u"trash_row_kind"_qs), u"Folder · 3 items"_qs);
    EXPECT_EQ(rowText(u"trash-"_qs + trip.id, u"trash_row_deleted"_qs), u"Deleted today · 30 days left"_qs);
    // 25 hours are one whole day, so 29 of the 30 days are left; the folder, trashed just now,
    // still has all 30.
    EXPECT_EQ(rowText(u"trash-"_qs + loose.id, u"trash_row_deleted"_qs), u"Deleted yesterday · 29 days left"_qs);

    // The folder's question names what goes with it; cancelling deletes nothing.
    press(onPage(u"trash-"_qs + trip.id), u"trash_delete_forever"_qs);
    ASSERT_TRUE(waitUntil([&] { return inDialog<QLabel>(u"notes_confirm_message"_qs) != nullptr; }));
    EXPECT_EQ(inDialog<QLabel>(u"notes_confirm_message"_qs)->text(),
        u"\"Trip\" and its 3 items will be deleted for good. This can't be undone."_qs);
    QTest::keyClick(navigator->topRoute()->content(), Qt::Key_Escape);
    settle();
    // The two entries are Trip and Loose; the three notes that went with Trip are not counted.
    EXPECT_EQ(notes->trashEntries().size(), 2);

    // The note's folder is in the trash: it comes back at the top level.
    press(onPage(u"trash-"_qs + loose.id), u"trash_restore"_qs);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Restored to Notes (its folder is gone)"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return !notes->noteById(loose.id)->trashedAt; }));
    EXPECT_EQ(notes->noteById(loose.id)->folderId, std::nullopt);
    EXPECT_FALSE(onPage(u"trash-"_qs + loose.id));

    // Restoring the folder also restores the notes trashed with it, as Packing shows. With Loose
    // already back, the trash is then empty and its button hides.
    press(onPage(u"trash-"_qs + trip.id), u"trash_restore"_qs);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Folder restored"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return !notes->noteById(packing.id)->trashedAt; }));
    EXPECT_TRUE(onPage<NotesEmptyState>(u"trash_empty"_qs)->isVisible());
    EXPECT_FALSE(onPage(u"trash_empty_all"_qs)->isVisible());
}

TEST_F(NotesArchiveTrashTest, EmptyTrashAsksFirst)
{
    open();
    const Note note = saved(u"Old"_qs);
    awaitOrFail(notes->trash({note.id}));
    showPage();
    openPlace(u"desk-trash"_qs);
    QTest::mouseClick(onPage<QAbstractButton>(u"trash_empty_all"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"notes_confirm_ok"_qs) != nullptr; }));
    QTest::mouseClick(inDialog<QAbstractButton>(u"notes_confirm_ok"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notes->trashEntries().isEmpty(); }));
    reopen();
    // A note deleted for good is no longer found at all, while one that is only in the trash is
    // still returned, with trashedAt set.
    EXPECT_FALSE(notes->noteById(note.id));
}

TEST(NoteCardTexts, TitlesMarksAndTileLines)
{
    struct Case
    {
        NoteKind kind;
        QString title;
        QString body;
        QStringList items;
        QString shown;
    };
    // One character over the limit: the first 80 are kept and the ellipsis is added after them.
    const QString long81 = QString(81, u'a');
    // The title is trimmed and wins if anything is left. Otherwise the first line of the body, or
    // the first item, that isn't blank stands in, and the last resort depends on the kind.
    const Case cases[] = {
        {NoteKind::text, u"  Title  "_qs, u"body"_qs, {}, u"Title"_qs},
        {NoteKind::text, {}, {}, {}, u"Untitled note"_qs},
        {NoteKind::text, {}, u"\n first \nsecond"_qs, {}, u"first"_qs},
        {NoteKind::text, {}, long81, {}, QString(80, u'a') + u"…"_qs},
        {NoteKind::checklist, {}, {}, {u"  "_qs, u" milk "_qs}, u"milk"_qs},
        {NoteKind::checklist, {}, {}, {u" "_qs}, u"Untitled checklist"_qs},
    };
    for (const Case &c : cases) {
        Note note;
        note.kind = c.kind;
        note.title = c.title;
        note.body = c.body;
        for (const QString &item : c.items)
            note.items.append(ChecklistItem::create(item));
        EXPECT_EQ(NoteCard::displayTitle(note), c.shown);
    }

    // This note has both a parked origin and a session, and the origin wins. The session's mark
    // shows only once the origin is manual, and with neither there is no mark.
    Note parked;
    parked.origin = NoteOrigin::distraction;
    parked.session = NoteSessionLink();
    EXPECT_EQ(NoteCard::originMark(parked)->text, u"Parked thought"_qs);
    parked.origin = NoteOrigin::manual;
    EXPECT_EQ(NoteCard::originMark(parked)->text, u"From a vorez session"_qs);
    parked.session.reset();
    EXPECT_FALSE(NoteCard::originMark(parked));

    // The type comes from the name's extension if it has one, else from the file's kind. Sizes
    // count 1024 bytes to a KB, so 2048 gives 2.0 KB, and 500 stays in bytes.
    VaultFile file;
    file.displayName = u"notes.txt"_qs;
    file.sizeBytes = 2048;
    EXPECT_EQ(fileMetaLine(file), u"TXT · 2.0 KB"_qs);
    file.displayName = u"README"_qs;
    file.kind = VaultFileKind::text;
    file.sizeBytes = 500;
    EXPECT_EQ(fileMetaLine(file), u"Text · 500 B"_qs);
    EXPECT_EQ(itemCountLabel(1), u"1 item"_qs);
    EXPECT_EQ(itemCountLabel(0), u"0 items"_qs);
}

} // namespace
