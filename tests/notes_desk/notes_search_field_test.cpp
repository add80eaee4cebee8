/*
 * Drives the desktop notes page through its search field, and through the name field of the "Move
 * to" sheet's new folder, with key presses, clicks and a clock the test moves by hand. The first
 * test follows typed text to the page's query and the list's row count, then checks that clearing
 * skips the pause that typing has. The other two compare a field's look with the theme in force,
 * as opened and again after a switch while it is on screen. The theme is set through a static call
 * that outlives the window, so both set dark again at the end.
 */
#include "notes_page_fixture.h"

#include "desktop/notes/desk_notes_list_pane.h"
#include "field_checks.h"
#include "screenshots.h"
#include "ui/app_colors.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

class NotesSearchFieldTest : public NotesPageTest
{
protected:
    QLineEdit *search() const { return find<QLineEdit>(u"desk-notes-search"_qs); }
    QAbstractButton *clearButton() const { return find<QAbstractButton>(u"desk_notes_search_clear"_qs); }
};

TEST_F(NotesSearchFieldTest, TheClearButtonShowsOnlyWithTextAndEmptiesTheSearchAtOnce)
{
    open();
    saved(u"Apples"_qs, u"red fruit"_qs);
    saved(u"Pears"_qs, u"green fruit"_qs);
    showPage();
    expectSearchFieldParts(*search(), clearButton());
    EXPECT_EQ(clearButton()->size(), QSize(32, 32));
    search()->setFocus();
    QTest::keyClicks(search(), u"red"_qs);
    expectSearchFieldParts(*search(), clearButton());
    // Typed text reaches the query only after a pause, so the clock must move first. "red" is in
    // the body of one of the two notes, so the row count tells a filtered list from a full one.
    clock->advance(200);
    EXPECT_EQ(page->query(), u"red"_qs);
    EXPECT_EQ(page->listPane()->model()->rowCount(), 1);

    clearButton()->click();
    // The clock is not advanced between the click and the checks, so a search that waits for the
    // pause would still read "red" here.
    settle();
    EXPECT_TRUE(search()->text().isEmpty());
    EXPECT_TRUE(page->query().isEmpty()) << "cleared at once, without the pause";
    EXPECT_EQ(page->listPane()->model()->rowCount(), 2);
    EXPECT_FALSE(clearButton()->isVisible());
    EXPECT_TRUE(search()->hasFocus()) << "the keyboard stays in the field";

    // Leaving the view empties the field, and the clear button goes with the text.
    QTest::keyClicks(search(), u"pear"_qs);
    clock->advance(200);
    filter->request(NotesFilter::parked);
    settle();
    EXPECT_TRUE(search()->text().isEmpty());
    EXPECT_FALSE(clearButton()->isVisible());
    // Moving on past the pause shows that no delayed search for "pear" comes back after the view
    // was left.
    clock->advance(200);
    EXPECT_TRUE(page->query().isEmpty());
}

TEST_F(NotesSearchFieldTest, TheFieldTakesTheThemeItOpensInAndEveryLaterOne)
{
    open();
    saved(u"Plan the week"_qs, u"Monday: write the report"_qs);
    saved(u"Call the library"_qs, u"About the overdue books"_qs);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPage(1200);
        const std::string opened = dark ? "opened dark" : "opened light";
        expectFieldInTheme(*window, *search(), opened);
        search()->setFocus();
        QTest::keyClicks(search(), u"the"_qs);
        clock->advance(200);
        settle();
        expectFieldInTheme(*window, *search(), opened + ", with text");
        saveScreenshot(*window, u"notes_desk_search_"_qs + (dark ? u"dark"_qs : u"light"_qs));
        // The same field stays on screen through the switch, which catches colours read just once
        // when it was built.
        AppColors::setDark(!dark);
        settle();
        expectFieldInTheme(*window, *search(), opened + ", then switched");
        saveScreenshot(*window, u"notes_desk_search_switched_"_qs + (dark ? u"light"_qs : u"dark"_qs));
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// The name field of the "Move to" sheet's new folder, opened in either theme and then switched.
TEST_F(NotesSearchFieldTest, TheMoveToSheetsNewFolderFieldTakesTheThemeInForce)
{
    open();
    const NoteFolder course = folder(u"Physics"_qs);
    const Note note = saved(u"Shop"_qs, u"milk"_qs, course.id);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPage(1200);
        awaitOrFail(page->select(note.id));
        settle();
        QTest::mouseClick(find(u"desk_note_folder"_qs), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-picker-new"_qs) != nullptr; }));
        settle();
        inDialog<QAbstractButton>(u"folder-picker-new"_qs)->click();
        settle();
        auto *name = inDialog<QLineEdit>(u"folder-picker-new-name"_qs);
        ASSERT_TRUE(name);
        QTest::keyClicks(name, u"Week 2"_qs);
        settle();
        const std::string opened = dark ? "opened dark" : "opened light";
        expectFieldInTheme(*window, *name, opened);
        saveScreenshot(*window, u"notes_desk_move_to_new_folder_"_qs + (dark ? u"dark"_qs : u"light"_qs));
        AppColors::setDark(!dark);
        settle();
        expectFieldInTheme(*window, *name, opened + ", then switched");
        saveScreenshot(*window, u"notes_desk_move_to_new_folder_switched_"_qs + (dark ? u"light"_qs : u"dark"_qs));
        // "Week 2" is typed but never submitted, so closing the sheet makes no folder and both
        // passes start from the same store.
        navigator->pop();
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

} // namespace
