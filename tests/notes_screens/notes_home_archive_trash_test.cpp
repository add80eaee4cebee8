/*
 * Opens the archive and the trash from the home menu and checks the ages shown, a restore, and a
 * write that fails late. Ages come from the fixture's clock, which the test moves by hand between
 * the trashings, so the order of those calls decides what each row says. The failure test relies
 * on order as well: press, close and delete the screen, and only then let the event loop bring the
 * result.
 */
#include "notes_home_fixture.h"

#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"

#include <cerrno>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 phoneHourMs = 60 * 60 * 1000;

class NotesHomeArchiveTrashTest : public NotesHomeTest
{
protected:
    void openFromMenu(const QString &item)
    {
        click(find(u"notes_home_menu"_s));
        click(onTop(item));
    }
    // Empty when the row or its label is missing, so a lost row shows up as a failed comparison
    // and not as a crash.
    QString deletedText(const QString &id) const
    {
        auto *row = onTop(u"trash-"_s + id);
        auto *label = row ? row->findChild<QLabel *>(u"trash_row_deleted"_s) : nullptr;
        return label ? label->text() : QString();
    }
    void screenshots(const QString &name)
    {
        // Light first, so the theme is dark afterwards, whatever it was before.
        for (const bool dark : {false, true}) {
            AppColors::setDark(dark);
            settle();
            saveScreenshot(*window, name + (dark ? u"_dark"_s : u"_light"_s));
        }
    }
};

TEST_F(NotesHomeArchiveTrashTest, TheMenuOpensTheArchiveAndTheTrashWhichCountsWholeDays)
{
    open();
    const Note kept = saved(u"Old plans"_s, u"for later"_s);
    awaitOk(notes->setArchived({kept.id}, true));
    const NoteFolder trip = folder(u"Trip"_s);
    const Note oldest = saved(u"Oldest"_s);
    const Note tickets = saved(u"Tickets"_s, {}, trip.id);
    const Note latest = saved(u"Latest"_s);
    awaitOk(notes->trash({oldest.id}));
    // This is 694.5 hours; with the 2 and 23 hours added below, the oldest note ends up 719.5
    // hours old, half an hour short of 30 days, and still counts 29 whole days. Tickets ends at 25
    // hours, one day with 29 left, and the latest at 23 hours, no full day with 30 left.
    clock->advance(29 * 24 * phoneHourMs + 23 * phoneHourMs + phoneHourMs / 2 - 25 * phoneHourMs);
    awaitOk(notes->trash({tickets.id}));
    clock->advance(2 * phoneHourMs);
    awaitOk(notes->trash({latest.id}));
    awaitOk(notes->trashFolder(trip.id));
    clock->advance(23 * phoneHourMs);
    showHome();

    openFromMenu(u"notes_menu_archive"_s);
    ASSERT_EQ(navigator->topRoute()->content()->objectName(), u"notes_archive"_s);
    EXPECT_TRUE(onTop(u"archive-"_s + kept.id));
    screenshots(u"notes_archive"_s);
    navigator->pop();
    settle();

    openFromMenu(u"notes_menu_trash"_s);
    ASSERT_EQ(navigator->topRoute()->content()->objectName(), u"notes_trash"_s);
    EXPECT_EQ(deletedText(latest.id), u"Deleted today · 30 days left"_s);
    EXPECT_EQ(deletedText(tickets.id), u"Deleted yesterday · 29 days left"_s);
    EXPECT_EQ(deletedText(oldest.id), u"Deleted 29 days ago · deleted soon"_s);
    screenshots(u"notes_trash"_s);

    // The note's folder went to the trash after it: it comes back at the top level.
    click(onTop(u"trash-"_s + tickets.id)->findChild<QWidget *>(u"trash_restore"_s));
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Restored to Notes (its folder is gone)"_s; }));
    reopen();
    EXPECT_FALSE(notes->noteById(tickets.id)->trashedAt);
    EXPECT_EQ(notes->noteById(tickets.id)->folderId, std::nullopt);
}

// A write that fails after its screen has closed still tells the user, over whatever is shown:
// the "Moved to Trash" confirmation must not stand for a note that was not moved.
TEST_F(NotesHomeArchiveTrashTest, AFailureAfterTheArchiveClosedReplacesItsConfirmation)
{
    open();
    const Note kept = saved(u"Old plans"_s);
    awaitOk(notes->setArchived({kept.id}, true));
    showHome();
    openFromMenu(u"notes_menu_archive"_s);
    ASSERT_TRUE(onTop(u"archive-"_s + kept.id));

    // Set only now, so that the writes that prepare the archived note still succeed.
    failWrites(ENOSPC);
    // Pressed and left in one turn of the loop: the write's failure can only come afterwards.
    auto *trash = onTop(u"archive-"_s + kept.id)->findChild<QAbstractButton *>(u"archive_trash"_s);
    ASSERT_TRUE(trash);
    const QPointer<QWidget> archive(navigator->topRoute()->content());
    trash->click();
    navigator->pop();
    // Delivers the deletion by hand without running the loop, so the screen is gone while the
    // write's result is still to come.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(archive.isNull());
    EXPECT_EQ(snackText(), u"Moved to Trash"_s);
    EXPECT_TRUE(waitUntil([&] {
        return snackText() == u"Your phone is out of space. Free some space and try again."_s;
    })) << snackText().toStdString();
}

} // namespace
