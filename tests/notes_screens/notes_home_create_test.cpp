/*
 * Covers what can be started from home or a folder page: the create sheet, the sort menu, the
 * storage dialog, the selection bar and the editor. Menus, sheets and dialogs are routes on top of
 * the page, so the tests look up their rows with onTop() and close them before they touch the page
 * again. The number and kind of routes left on the navigator show whether an action opened, closed
 * or kept a screen.
 */
#include "notes_home_fixture.h"

#include "screens/notes/folder_screen.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"
#include "widgets/notes/notes_create_sheet.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NotesHomeCreateTest : public NotesHomeTest
{
protected:
    // Asks for the four known rows in a fixed order and skips those not on the sheet. The result
    // shows which rows are there and how they are worded, but not the order in which the sheet
    // shows them.
    QStringList sheetOptions() const
    {
        QStringList titles;
        for (const char *key : {"create_note", "create_checklist", "create_import", "create_folder"}) {
            if (auto *row = onTop<QAbstractButton>(QString::fromLatin1(key)))
                titles.append(row->text());
        }
        return titles;
    }
    void closeSheet()
    {
        click(onTop(u"notes_create_close"_s));
        // The tests click on the page next, so the sheet must really be gone.
        ASSERT_EQ(navigator->topRoute()->kind(), RouteKind::page);
    }
};

TEST_F(NotesHomeCreateTest, TheSheetOffersFoldersOnlyWhereTheyMayBeMade)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    const NoteFolder reports = folder(u"Reports"_s, work.id);
    showHome();
    click(find(u"notes_create"_s));
    EXPECT_EQ(sheetOptions(), (QStringList{u"New note"_s, u"New checklist"_s, u"Import file"_s, u"New folder"_s}));
    closeSheet();

    click(find(u"folder-tile-"_s + work.id));
    auto *page = qobject_cast<FolderScreen *>(navigator->topRoute()->content());
    ASSERT_TRUE(page);
    // Home has a button of the same name, so this one is looked up inside the page.
    click(page->findChild<QWidget *>(u"notes_create"_s));
    EXPECT_EQ(sheetOptions(), (QStringList{u"New note"_s, u"New checklist"_s, u"Import file"_s, u"New subfolder"_s}));
    closeSheet();

    click(page->findChild<QWidget *>(u"folder-tile-"_s + reports.id));
    // From here on the variable stands for the subfolder's page; its parent stays covered below.
    page = qobject_cast<FolderScreen *>(navigator->topRoute()->content());
    ASSERT_EQ(page->folderId(), reports.id);
    click(page->findChild<QWidget *>(u"notes_create"_s));
    // Folders nest one level deep, so the row for a new folder is missing here.
    EXPECT_EQ(sheetOptions(), (QStringList{u"New note"_s, u"New checklist"_s, u"Import file"_s}));
    closeSheet();
}

TEST_F(NotesHomeCreateTest, AStoreThatClosedMeanwhileOnlyShowsTheLoadingMessage)
{
    open();
    showHome();
    click(find(u"notes_create"_s));
    // The sheet was opened while the store was still open, so only the choice itself can find it
    // closed.
    awaitOk(notes->close());
    click(onTop(u"create_folder"_s));
    EXPECT_EQ(snackText(), u"Notes are still loading. Try again in a moment."_s);
    // The sheet has gone and no dialog for a folder name has taken its place.
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(NotesHomeCreateTest, ChoosingTheSortInForceWritesNothing)
{
    open();
    showHome();
    const int before = changes();
    click(find(u"notes_home_menu"_s));
    click(onTop(u"notes_sort_updated"_s));
    // The sort by update is already in force here, so choosing it must not count as a change. The
    // choice of title below shows that the same menu does write.
    EXPECT_EQ(changes(), before);
    click(find(u"notes_home_menu"_s));
    click(onTop(u"notes_sort_title"_s));
    ASSERT_TRUE(waitUntil([&] { return notes->settings().sort == NotesSort::title; }));
    reopen();
    EXPECT_EQ(notes->settings().sort, NotesSort::title);
}

// The menu's radio of the sort in force is the primary blue in both themes; the others are not.
TEST_F(NotesHomeCreateTest, TheSortInForceHasABlueRadio)
{
    open();
    // Whether the row's icon column holds the primary blue.
    const auto blueRadio = [](QWidget *row) {
        const QImage image = row->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < std::min(image.width(), 40); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - 0x00) < 24 && std::abs(pixel.green() - 0x66) < 24
                    && std::abs(pixel.blue() - 0xFF) < 24)
                    return true;
            }
        }
        return false;
    };
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showHome();
        for (const auto &[sort, key] : {std::pair{NotesSort::updated, u"notes_sort_updated"_s},
                 std::pair{NotesSort::title, u"notes_sort_title"_s}}) {
            NotesSettings settings = notes->settings();
            settings.sort = sort;
            // Set through the store and not through the menu, so the menu has to read the sort in
            // force when it opens.
            awaitOk(notes->updateSettings(settings));
            click(find(u"notes_home_menu"_s));
            for (const QString &row : {u"notes_sort_updated"_s, u"notes_sort_created"_s, u"notes_sort_title"_s}) {
                ASSERT_TRUE(onTop(row));
                EXPECT_EQ(blueRadio(onTop(row)), row == key)
                    << row.toStdString() << (dark ? " dark" : " light") << " in force " << key.toStdString();
            }
            QTest::keyClick(navigator->topRoute()->content(), Qt::Key_Escape);
            settle();
        }
        // Drops the window, so that the next pass builds home anew under the other theme.
        window.reset();
        settle();
    }
    // The loop ends in light; dark is put back for the tests that follow.
    AppColors::setDark(true);
}

TEST_F(NotesHomeCreateTest, BackFirstClearsAFolderPagesSelectionAndAClosedSheetKeepsIt)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    const Note a = saved(u"A"_s, {}, work.id);
    const Note b = saved(u"B"_s, {}, work.id);
    showHome();
    click(find(u"folder-tile-"_s + work.id));
    auto *page = qobject_cast<FolderScreen *>(navigator->topRoute()->content());
    ASSERT_TRUE(page);
    // The long press starts the selection and the tap adds to it; without a selection a tap would
    // open the note.
    longPress(a.id);
    tap(b.id);
    QWidget *bar = page->findChild<QWidget *>(u"notes_selection_bar"_s);
    ASSERT_TRUE(bar->isVisibleTo(page));

    click(bar->findChild<QWidget *>(u"selection_color"_s));
    click(onTop(u"note_color_close"_s));
    EXPECT_TRUE(bar->isVisibleTo(page));
    click(bar->findChild<QWidget *>(u"selection_move"_s));
    click(onTop(u"folder_picker_close"_s));
    EXPECT_TRUE(bar->isVisibleTo(page));

    // True both times, for different reasons: the first back is used up by clearing the selection,
    // the second closes the page.
    EXPECT_TRUE(navigator->maybePop());
    settle();
    EXPECT_FALSE(bar->isVisibleTo(page));
    EXPECT_EQ(navigator->topRoute()->content(), page);
    EXPECT_TRUE(navigator->maybePop());
    settle();
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(NotesHomeCreateTest, EscapeOnTheTabClearsASelectionAndTheStorageDialogSums)
{
    open();
    const Note note = saved(u"A"_s, u"body"_s);
    saved(u"B"_s, u"body"_s);
    showHome();
    longPress(note.id);
    ASSERT_TRUE(find(u"notes_selection_bar"_s)->isVisibleTo(home));
    QTest::keyClick(home, Qt::Key_Escape);
    EXPECT_FALSE(find(u"notes_selection_bar"_s)->isVisibleTo(home));
    EXPECT_EQ(navigator->routes().size(), 1);

    click(find(u"notes_home_menu"_s));
    click(onTop(u"notes_menu_storage"_s));
    auto *text = onTop<QLabel>(u"notes_storage_text"_s);
    ASSERT_TRUE(text);
    // Waited for, since the sum may arrive after the dialog is already up.
    ASSERT_TRUE(waitUntil([&] { return text->text().contains(u" for 2 items."_s); }));
    EXPECT_TRUE(text->text().endsWith(u"\n\nNotes and files are kept on this phone only."_s));
}

TEST_F(NotesHomeCreateTest, ATapOpensTheNoteAndNewNoteOpensADraftInTheFolder)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    const Note note = saved(u"Plan"_s, u"body"_s);
    showHome();
    tap(note.id);
    auto *editor = qobject_cast<NoteEditorScreen *>(navigator->topRoute()->content());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->compose().id, note.id);
    navigator->pop();
    settle();

    click(find(u"folder-tile-"_s + work.id));
    auto *page = qobject_cast<FolderScreen *>(navigator->topRoute()->content());
    ASSERT_TRUE(page);
    click(page->findChild<QWidget *>(u"notes_create"_s));
    click(onTop(u"create_checklist"_s));
    editor = qobject_cast<NoteEditorScreen *>(navigator->topRoute()->content());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->compose().kind, NoteKind::checklist);
    // The draft belongs to the folder whose page the sheet was opened on, though nothing was
    // chosen for it.
    EXPECT_EQ(editor->compose().folderId, work.id);
}

} // namespace
