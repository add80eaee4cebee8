/*
 * Brings the notes page into chosen states and saves a picture of the window for each, in dark and
 * in light. A test prepares the store once and then loops over both themes, building a fresh page
 * in each pass and destroying the window at the end of it. Checks of visibility and size run along
 * the way, so that a picture is not taken of the wrong state. The theme is shared by the whole
 * process, which is why each test sets it back to dark when it ends.
 */
#include "notes_page_fixture.h"

#include "desktop/desktop_sidebar.h"
#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_folder_pane.h"
#include "desktop/notes/desk_notes_list_pane.h"
#include "notes_files.h"
#include "screenshots.h"
#include "ui/app_colors.h"
#include "widgets/desk/key_cap.h"

#include <cerrno>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Adds a store with varied content and helpers that name and save the pictures. The helpers read
// the theme in force, so a test sets AppColors before it calls them.
class NotesPageScreenshotsTest : public NotesPageTest
{
protected:
    // Needs an open store. The result is Physics with Week 1 inside it, a pinned green note, a
    // parked note outside any folder, a checklist and an imported picture, so that the list has a
    // card of each of these sorts.
    void fillVault()
    {
        const NoteFolder course = folder(u"Physics"_qs);
        const NoteFolder week = folder(u"Week 1"_qs, course.id);
        Note plan = saved(u"Plan the week"_qs, u"Monday: write the report\nTuesday: call the bank"_qs, course.id);
        // saved() has already stored the note, so changes to the returned copy count only after
        // another saveNote().
        plan.colorKey = u"green"_qs;
        plan.pinned = true;
        awaitOk(notes->saveNote(plan));
        Note parked = saved(u"Call the library"_qs, u"About the overdue books"_qs);
        parked.origin = NoteOrigin::distraction;
        // The time comes from the test's own clock, not from the machine's.
        parked.session = NoteSessionLink{u"s1"_qs, clock->nowMs(), 25, u"Thesis chapter"_qs};
        awaitOk(notes->saveNote(parked));
        // The draft gets its title and items before its first save. It is kept in a member because
        // a test later selects it by id and changes its title.
        checklist = notes->newDraft({.kind = NoteKind::checklist, .folderId = week.id});
        checklist.title = u"Lab kit"_qs;
        for (const QString &item : {u"Goggles"_qs, u"Lab coat"_qs, u"Notebook"_qs, u"Calculator"_qs, u"Pens"_qs})
            checklist.items.append(ChecklistItem::create(item));
        // Ticks "Calculator" and "Pens", so the card has three open items and two done.
        checklist.items[3].checked = true;
        checklist.items[4].checked = true;
        awaitOk(notes->saveNote(checklist));
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor::fromRgb(0x0EA5E9));
        {
            // The inner block ends the painter before the image is saved. The four bands are 160
            // wide, which fills the 640 pixels of the lower half, with hues 0, 70, 140 and 210.
            QPainter painter(&picture);
            for (int band = 0; band < 4; ++band)
                painter.fillRect(band * 160, 240, 160, 240, QColor::fromHsv(band * 70, 180, 230));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer has to be open for writing before the image can be encoded into it; the PNG
        // then ends up in bytes.
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // The import takes its source from the store's staging directory, so the picture is
        // written there first and handed over with the name it should show.
        const QString staged = *notes->stagingDir() + u"/whiteboard.png"_qs;
        notes_files::write(staged, bytes);
        awaitOk(notes->importFiles({IncomingFile{staged, u"whiteboard.png"_qs, {}}}, week.id,
            [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
                // The import asks this callback what to do with a duplicate. A fixed answer means
                // that no dialog has to be served.
                co_return DuplicateChoice::skip;
            }));
    }

    // Waits for the pictures in view, so the shot shows them rather than their icons.
    void showPageWithPictures(int width)
    {
        showPage(width);
        // Taken after showPage(), because that call builds a new page with a new model.
        DeskNotesEntryModel &model = *page->listPane()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            // Only files are waited for: a thumbnail is not expected of a note, and waiting for
            // one would run into the time limit.
            if (!model.entryAt(row).isNote()) {
                ASSERT_TRUE(waitUntil([&] { return !model.thumbnailAt(row).isNull(); }));
            }
        }
        settle();
    }

    // The suffix names the theme at the moment of the call: shoot("drawer") in dark saves
    // notes_desk_drawer_dark.
    void shoot(const QString &name)
    {
        saveScreenshot(*window, u"notes_desk_"_qs + name + (AppColors::isDark() ? u"_dark"_qs : u"_light"_qs));
    }

    // Photographs the page in the theme in force, then again once the theme has changed under it.
    void shootInBothThemes(const QString &name)
    {
        // The ending names the theme shown, not the one the page was opened in. A page opened in
        // dark gives "empty_dark" and then "empty_switched_light", so two passes leave four
        // pictures for a name.
        const bool dark = AppColors::isDark();
        shoot(name);
        AppColors::setDark(!dark);
        settle();
        shoot(name + u"_switched"_qs);
        // Goes back to the theme of the running pass, so that the caller's next steps still happen
        // in it.
        AppColors::setDark(dark);
        settle();
    }

    // Filled by fillVault(); its id is of use only after that.
    Note checklist;
};

TEST_F(NotesPageScreenshotsTest, PanesDrawerChecklistAndFullDiskInBothThemes)
{
    open();
    fillVault();
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPageWithPictures(1200);
        ASSERT_TRUE(page->threePanes());
        // first() needs a list that isn't empty, which fillVault() has seen to.
        awaitOrFail(page->select(notes->entries({.allFolders = true}).first().id()));
        settle();
        shoot(u"three_panes"_qs);

        // At 900 the three panes no longer fit, so the folders have to be opened as a drawer.
        showPageWithPictures(900);
        page->openFolders();
        settle();
        ASSERT_TRUE(find(u"desk_notes_drawer"_qs)->isVisible());
        shoot(u"drawer"_qs);

        showPageWithPictures(1200);
        awaitOrFail(page->select(checklist.id));
        settle();
        shoot(u"checklist"_qs);

        QTest::mouseClick(find(u"desk_notes_sort"_qs), Qt::LeftButton);
        settle();
        ASSERT_TRUE(waitUntil([&] { return find(u"desk_notes_sort_menu"_qs) != nullptr; }));
        shoot(u"sort_menu"_qs);
        // The menu has to be gone before the next picture, and Escape closes it without choosing
        // another order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();

        failWrites(ENOSPC);
        Note changed = *notes->noteById(checklist.id);
        // The title differs between the passes. By the light pass the store already holds "Lab kit
        // for Tuesday", so "Lab kit for Friday" is again a real change.
        changed.title = dark ? u"Lab kit for Tuesday"_qs : u"Lab kit for Friday"_qs;
        EXPECT_TRUE(awaitFailure(notes->saveNote(changed)));
        stopFailing();
        // The page is built after the write has failed, so the banner has to come from the state
        // the store kept and not from a signal the page happened to see.
        showPageWithPictures(1200);
        ASSERT_TRUE(find(u"desk_notes_full_banner"_qs)->isVisible());
        shoot(u"full_disk"_qs);
        // The banner stays until a later write succeeds.
        awaitOk(notes->saveNote(changed));
        EXPECT_FALSE(find(u"desk_notes_full_banner"_qs)->isVisible());
        // From here until the next showPage() there is no window, so find() and the plain pointers
        // to page and navigator must not be used.
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// Opened in either theme and then switched to the other: the empty editor, the "Move to" sheet and
// a note just turned into a checklist.
TEST_F(NotesPageScreenshotsTest, EmptyEditorMoveSheetAndNewChecklistInBothThemes)
{
    open();
    const NoteFolder course = folder(u"Physics"_qs);
    folder(u"Week 1"_qs, course.id);
    for (const bool dark : {true, false}) {
        // Each pass saves its own note, because the conversion below changes it. The three lines
        // give the conversion a dash, a ticked box and an empty box with no space behind it.
        const Note note = saved(u"Shop"_qs, u"- milk\n[x] eggs\n[ ]bread"_qs, course.id);
        AppColors::setDark(dark);
        showPage(1200);
        shootInBothThemes(u"no_note_open"_qs);

        awaitOrFail(page->select(note.id));
        settle();
        QTest::mouseClick(find(u"desk_note_folder"_qs), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-none"_qs) != nullptr; }));
        settle();
        shootInBothThemes(u"move_to_sheet"_qs);
        // Closes the sheet without a choice, so the note stays in Physics and the editor is in
        // front again for the next click.
        navigator->pop();
        settle();

        QTest::mouseClick(find(u"desk_note_convert"_qs), Qt::LeftButton);
        settle();
        shootInBothThemes(u"converted_checklist"_qs);
        // Writes the converted note before its editor is destroyed with the window.
        flushEditor();
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// The smallest window with both banners over the panes and no note open: the empty editor's
// actions and key hints keep their whole size, the pane scrolling to them if need be.
TEST_F(NotesPageScreenshotsTest, TheEmptyEditorUnderBannersInTheSmallestWindow)
{
    open();
    const Note lost = saved(u"Lost"_qs, u"words"_qs);
    // The store is closed while the file is overwritten with broken text and meets the damage when
    // it opens again. That brings up the banner for unreadable notes.
    awaitOk(notes->close());
    notes_files::write(notePath(lost.id), "{half a no");
    open();
    Note note = saved(u"Plan"_qs, u"body"_qs);
    failWrites(ENOSPC);
    note.title = u"Plan for the week"_qs;
    // The failed save brings up the second banner. No write succeeds after it, so it is still
    // there in both passes.
    EXPECT_TRUE(awaitFailure(notes->saveNote(note)));
    stopFailing();
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // The page's share of the smallest window, beside the sidebar.
        const int pageWidth = 760 - DesktopSidebar::sidebarWidth;
        showPage(pageWidth);
        // The height is set by hand, and the navigator is given the same size so that the page is
        // laid out for 560 before anything is measured.
        window->resize(pageWidth, 560);
        navigator->resize(window->size());
        settle();
        ASSERT_TRUE(find(u"desk_notes_full_banner"_qs)->isVisible());
        ASSERT_TRUE(find(u"desk_notes_unreadable_banner"_qs)->isVisible());
        QWidget *pane = find(u"desk_notes_empty_editor"_qs);
        ASSERT_TRUE(pane && pane->isVisible());
        QList<QWidget *> parts;
        for (QAbstractButton *action : pane->findChildren<QAbstractButton *>(u"notes_empty_action"_qs))
            parts.append(action);
        for (KeyCap *key : pane->findChildren<KeyCap *>())
            parts.append(key);
        // Counts the buttons and key caps together, so the loop below can't pass by finding too
        // few of them.
        ASSERT_EQ(parts.size(), 4);
        // Each can be brought into view whole, clipped by nothing around it.
        auto *scroll = qobject_cast<QScrollArea *>(pane);
        for (QWidget *part : std::as_const(parts)) {
            const std::string name
                = std::string(part->metaObject()->className()) + " " + part->accessibleName().toStdString();
            // A part lower than its size hint would have been squeezed by the layout instead of
            // being left to scroll.
            EXPECT_GE(part->height(), part->sizeHint().height()) << name;
            if (scroll)
                scroll->ensureWidgetVisible(part);
            settle();
            // The visible region equals the whole rectangle only when no surrounding widget cuts a
            // piece off.
            EXPECT_EQ(part->visibleRegion(), QRegion(part->rect())) << name;
        }
        ASSERT_TRUE(scroll);
        // The loop left the pane scrolled to its last part; the picture shows it from the top.
        scroll->verticalScrollBar()->setValue(0);
        settle();
        shootInBothThemes(u"empty_editor_small_window_banners"_qs);
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// A long note scrolled half-way, in either theme and then switched to the other: the title has
// gone up with the text, and the column paints no background of its own.
TEST_F(NotesPageScreenshotsTest, ALongNoteScrolledHalfWayInBothThemes)
{
    open();
    QString body;
    for (int paragraph = 1; paragraph <= 80; ++paragraph) {
        body += QStringLiteral("%1. A paragraph of the reading notes, long enough to wrap onto a second line of "
                               "the editor before it ends.\n")
                    .arg(paragraph);
    }
    // trimmed() drops the line break after the eightieth paragraph, so the text doesn't end in an
    // empty line.
    const Note note = saved(u"Reading notes"_qs, body.trimmed());
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPage(1200);
        awaitOrFail(page->select(note.id));
        settle();
        QScrollBar *bar = find<QScrollArea>(u"note_text_scroll"_qs)->verticalScrollBar();
        // The range is known only once the note has been laid out, hence the settle() above. With
        // a maximum of 0 this would stay at the top.
        bar->setValue(bar->maximum() / 2);
        settle();
        shootInBothThemes(u"long_note_half_way"_qs);
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// An empty store in either theme and then switched to the other: the kind chips and the list's
// empty state.
TEST_F(NotesPageScreenshotsTest, AnEmptyStoreInBothThemes)
{
    open();
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPage(1200);
        settle();
        shootInBothThemes(u"empty"_qs);
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// The move sheet over a hundred folders in the smallest window, in either theme and then switched:
// it keeps to its share of the height, and its heading and the new-folder field stay in reach.
TEST_F(NotesPageScreenshotsTest, AMoveSheetOverManyFoldersInTheSmallestWindow)
{
    open();
    // The numbers are padded to three digits, "001" to "100", so that sorting by text gives the
    // same order as counting.
    for (int i = 0; i < 100; ++i)
        folder(u"Folder "_qs + QString::number(i + 1).rightJustified(3, u'0'));
    const NoteFolder work = folder(u"Work"_qs);
    const NoteFolder inner = folder(u"Inner"_qs, work.id);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPage(760);
        window->resize(760, 560);
        navigator->resize(window->size());
        settle();
        page->folderPane()->moveFolder(inner);
        ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-new"_qs) != nullptr; }));
        settle();
        QWidget *sheet = navigator->topRoute()->content();
        // Both rectangles are mapped to the navigator, since positions inside different parents
        // can't be compared directly.
        const QRect sheetArea(sheet->mapTo(navigator, QPoint()), sheet->size());
        // The limit comes to 476 pixels of the 560.
        EXPECT_LE(sheetArea.height(), int(560 * 0.85));
        EXPECT_TRUE(sheetArea.contains(QRect(inDialog(u"folder_picker_close"_qs)->mapTo(navigator, QPoint()),
            inDialog(u"folder_picker_close"_qs)->size())));
        shootInBothThemes(u"move_sheet_small_window"_qs);

        // The first sheet is closed by a real choice. The wait looks at the top route and not at a
        // message, as Inner leaves Work in the first pass and is already at the top level in the
        // second.
        inDialog<QAbstractButton>(u"folder-picker-none"_qs)->click();
        ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->kind() == RouteKind::page; }));
        page->folderPane()->moveFolder(inner);
        ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-new"_qs) != nullptr; }));
        settle();
        // click() works wherever the button is in the scrolled list, while a mouse click would
        // need it in view.
        inDialog<QAbstractButton>(u"folder-picker-new"_qs)->click();
        settle();
        auto *field = inDialog(u"folder-picker-new-name"_qs);
        ASSERT_TRUE(field && field->hasFocus());
        const auto *list = inDialog<QScrollArea>(u"folder_picker_list"_qs);
        // The test does no scrolling here, so the sheet itself has to bring the new field into
        // view below a hundred folders.
        EXPECT_TRUE(QRect(list->viewport()->mapTo(navigator, QPoint()), list->viewport()->size())
                        .contains(QRect(field->mapTo(navigator, QPoint()), field->size())));
        shoot(u"move_sheet_small_window_new"_qs);
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

} // namespace
