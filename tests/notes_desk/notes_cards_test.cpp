/*
 * Checks what the notes list paints and what the folder pane's rows show, and that both follow
 * changes in the store. The list's cards are painted by a view and are not widgets, so those tests
 * work from a row's rectangle: they read pixels from a grabbed image or send tooltip events to
 * points on the card. The folder pane has real row widgets, found by folder id or object name,
 * whose icon, colour and count can be read directly. Each test fills the store around showPage()
 * and reads the page after it.
 */
#include "notes_page_fixture.h"

#include "data/vault_folder_icons.h"
#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_folder_pane.h"
#include "desktop/notes/desk_notes_list_pane.h"
#include "desktop/notes/desk_notes_nav_row.h"
#include "notes_files.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/vault_tile_look.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QListView>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

class NotesCardsTest : public NotesPageTest
{
protected:
    // Like list(), this goes through page without a check, so it is for use after showPage().
    DeskNotesEntryModel &model() const { return *page->listPane()->model(); }
    QListView &list() const { return *page->listPane()->list(); }

    // The colour in the middle of the row's 36-pixel thumbnail square.
    QColor thumbnailCentre(int row) const
    {
        // The square starts 14 pixels in from the card's corner and 18 is half its side, so the
        // point read lies 32 pixels right and down. grab() renders the viewport even while the
        // window is hidden, and that paint is also what requests the pictures.
        const QRect card = list().visualRect(model().index(row));
        return list().viewport()->grab().toImage().pixelColor(card.topLeft() + QPoint(14 + 18, 14 + 18));
    }
};

TEST_F(NotesCardsTest, AnImageFileShowsItsPictureOnceDecodedAndOnlyItsRowRefreshes)
{
    open();
    saved(u"Shopping"_qs, u"milk"_qs);
    showPage();
    // Hidden, the list paints only when grabbed, so the first request for a picture is ours.
    window->hide();
    const QString photo = importFile(u"photo.png"_qs, notes_files::pngOf({800, 400}, Qt::red));
    // The name says PNG but the bytes can't be decoded, which covers the failing path next to the
    // working one.
    const QString broken = importFile(u"broken.png"_qs, "not a picture");
    // Both rows are looked up after the second import, because a new file can shift the rows of
    // the others.
    const int photoRow = model().rowOf(photo);
    const int brokenRow = model().rowOf(broken);
    ASSERT_GE(photoRow, 0);
    ASSERT_GE(brokenRow, 0);
    EXPECT_TRUE(model().thumbnailAt(photoRow).isNull());

    // Connected before the first grab, so that no refresh can be missed. Each signal has to cover
    // a single row, and the set then tells which rows were touched.
    QSet<int> refreshed;
    QObject::connect(
        &model(), &QAbstractItemModel::dataChanged, page, [&](const QModelIndex &first, const QModelIndex &last) {
            EXPECT_EQ(first.row(), last.row());
            refreshed.insert(first.row());
        });
    // This paint asks for both pictures; until they arrive the kind's icon shows.
    EXPECT_NE(thumbnailCentre(photoRow), QColor(Qt::red));
    // Two rows are expected because a picture that fails to decode is announced as well; its row
    // then keeps the icon.
    ASSERT_TRUE(waitUntil([&] { return refreshed.size() == 2; }));
    EXPECT_EQ(refreshed, (QSet<int>{photoRow, brokenRow}));

    // 800 by 400 is scaled down to 200 by 100, keeping its shape of two to one.
    EXPECT_EQ(model().thumbnailAt(photoRow).size(), QSize(200, 100));
    EXPECT_TRUE(model().thumbnailAt(brokenRow).isNull());
    EXPECT_EQ(thumbnailCentre(photoRow), QColor(Qt::red));
    EXPECT_NE(thumbnailCentre(brokenRow), QColor(Qt::red));
}

TEST_F(NotesCardsTest, SessionAndParkedTagsShowTheirTooltips)
{
    open();
    // The session link and the origin each give the card a tag, so one note covers both tooltips.
    Note note = saved(u"Deep work notes"_qs);
    note.origin = NoteOrigin::sessionCapture;
    note.session = NoteSessionLink{
        u"s1"_qs, QDateTime(QDate(2026, 3, 3), QTime(9, 0)).toMSecsSinceEpoch(), 25, u"Thesis chapter"_qs};
    awaitOk(notes->saveNote(note));
    showPage();
    const QRect card = list().visualRect(model().index(0));
    // The tags sit on the card's bottom line, after the date.
    const int y = card.bottom() - 8 - 14 - 9;
    QStringList shown;
    // Steps of 3 pixels are finer than a tag, so the sweep passes over each one without knowing
    // where it starts. Repeated texts are dropped, which leaves the tooltips in order from left to
    // right.
    for (int x = card.left() + 14; x < card.right() - 14; x += 3) {
        // Sending the event directly avoids the delay of a real hover; the text is then read back
        // from QToolTip.
        QHelpEvent event(QEvent::ToolTip, QPoint(x, y), list().viewport()->mapToGlobal(QPoint(x, y)));
        QApplication::sendEvent(list().viewport(), &event);
        const QString text = QToolTip::text();
        if (!text.isEmpty() && !shown.contains(text))
            shown.append(text);
    }
    QToolTip::hideText();
    EXPECT_EQ(shown, (QStringList{u"From your 25-min session · Mar 3 · Thesis chapter"_qs, u"Parked thought"_qs}));
}

TEST_F(NotesCardsTest, AFolderNameWithAnAmpersandShowsAsWrittenAndPressesNothing)
{
    open();
    // The local variable hides the fixture's method of the same name from here on, hence this->.
    const NoteFolder folder = this->folder(u"R&D"_qs);
    showPage();
    DeskNotesNavRow *row = page->folderPane()->folderRow(folder.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), u"R&D"_qs);
    // Qt buttons take an ampersand in their text as the mark of a shortcut key, so the row has to
    // escape it while text() still gives the name as written.
    EXPECT_TRUE(row->shortcut().isEmpty()) << "Alt+D would press the row";
}

TEST_F(NotesCardsTest, FolderRowsShowTheFolderIconAndAccentAndFollowAChange)
{
    open();
    NoteFolder work = folder(u"Work"_qs);
    showPage();
    DeskNotesNavRow *row = page->folderPane()->folderRow(work.id);
    ASSERT_TRUE(row);
    // A folder saved without a choice of its own gets the plain folder icon and the default blue
    // accent.
    EXPECT_EQ(row->icon(), FolderIcons::of(u"folder"_qs));
    EXPECT_EQ(row->iconColor(), QColor::fromRgba(0xFF0066FF));
    // The pane's own coloured icons follow a theme changed while it is shown, then the theme comes back.
    const bool wasDark = AppColors::isDark();
    for (const bool dark : {!wasDark, wasDark}) {
        AppColors::setDark(dark);
        EXPECT_EQ(find<DeskNotesNavRow>(u"desk-view-parked"_qs)->iconColor(), Desk::amberText());
        EXPECT_EQ(find<DeskNotesNavRow>(u"desk-new-folder"_qs)->iconColor(), AppColors::pick(0xFF60A5FA, 0xFF0047D4));
    }

    work.iconKey = u"idea"_qs;
    work.colorKey = u"green"_qs;
    awaitOk(notes->updateFolder(work));
    // The same widget must be updated in place, not replaced: pointers to the row stay good across
    // a change.
    EXPECT_EQ(page->folderPane()->folderRow(work.id), row);
    EXPECT_EQ(row->icon(), u"lightbulb"_qs);
    EXPECT_EQ(row->iconColor(), folderAccent(work));
    // Guards the check above, which would also pass if green fell back to the default accent.
    EXPECT_NE(row->iconColor(), QColor::fromRgba(0xFF0066FF));
}

TEST_F(NotesCardsTest, FolderOptionsSitBesideTheShownFolderAndOpenItsMenu)
{
    open();
    const NoteFolder work = folder(u"Work"_qs);
    const NoteFolder week = folder(u"Week"_qs, work.id);
    showPage();
    // The pane has a single options button, which moves into the row of the folder being shown, so
    // its parent tells where it sits.
    QToolButton *options = page->folderPane()->folderOptions();
    EXPECT_FALSE(options->isVisible());

    // Work is at the top level and holds Week: it may get subfolders but can't be moved. Week is a
    // subfolder, and for it the offers are the other way round.
    const struct
    {
        QString folderId;
        QString offered;
        QString notOffered;
    } cases[] = {
        {work.id, u"folder_subfolder"_qs, u"folder_move"_qs},
        {week.id, u"folder_move"_qs, u"folder_subfolder"_qs},
    };
    for (const auto &c : cases) {
        page->showFolder(c.folderId);
        settle();
        EXPECT_EQ(options->parentWidget(), page->folderPane()->folderRow(c.folderId));
        ASSERT_TRUE(options->isVisible());
        QTest::mouseClick(options, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return inDialog(c.offered) != nullptr; })) << c.offered.toStdString();
        EXPECT_FALSE(inDialog(c.notOffered));
        QTest::keyClick(navigator->topRoute()->content(), Qt::Key_Escape);
        // The menu has to be gone before the next round, or the lookup there could find the old
        // one.
        ASSERT_TRUE(waitUntil([&] { return !inDialog(c.offered); }));
    }
    page->showView(NotesView::all);
    settle();
    EXPECT_FALSE(options->isVisible());
}

TEST_F(NotesCardsTest, FolderPaneCountsLiveItemsAsTheStoreDoesAndFollowsItsChanges)
{
    open();
    const NoteFolder top = folder(u"Top"_qs);
    const NoteFolder sub = folder(u"Sub"_qs, top.id);
    const NoteFolder empty = folder(u"Empty"_qs);
    const Note inSub = saved(u"In sub"_qs, {}, sub.id);
    const Note archived = saved(u"Archived"_qs, {}, top.id);
    awaitOk(notes->setArchived({archived.id}, true));
    awaitOk(notes->saveNote(notes->newDraft({.title = u"Parked"_qs, .origin = NoteOrigin::distraction})));
    awaitOk(notes->saveNote(notes->newDraft({.title = u"From a session"_qs,
        .folderId = top.id,
        .session = NoteSessionLink{u"s1"_qs, clock->nowMs(), 25, {}}})));
    showPage();

    // Each folder's count is also compared with the store's own. Counts are optional, so a row
    // that shows no number differs from one that shows 0.
    const auto counts = [&] {
        QList<std::optional<int>> shown;
        for (const QString &key : {u"desk-view-all"_qs, u"desk-view-parked"_qs, u"desk-view-sessions"_qs,
                 u"desk-archive"_qs, u"desk-trash"_qs})
            shown.append(find<DeskNotesNavRow>(key)->count());
        for (const NoteFolder &f : {top, sub, empty}) {
            EXPECT_EQ(page->folderPane()->folderRow(f.id)->count(), notes->itemCount(f.id)) << f.name.toStdString();
            shown.append(page->folderPane()->folderRow(f.id)->count());
        }
        return shown;
    };
    // All, parked, sessions, archive, trash; then Top (its subfolder's note included), Sub, Empty.
    EXPECT_EQ(counts(), (QList<std::optional<int>>{3, 1, 1, 1, 0, 2, 1, 0}));
    awaitOk(notes->trash({inSub.id}));
    EXPECT_EQ(counts(), (QList<std::optional<int>>{2, 1, 1, 1, 1, 1, 0, 0}));
}

} // namespace
