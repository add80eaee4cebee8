/*
 * Checks the spacing and look of the fields on the phone notes home: when the search field's clear
 * button shows, how many pixels separate the folder strip from its neighbours, and how text fields
 * look in either theme. Tests fill the store first, build the window with showHome, and then
 * measure widgets looked up by object name. Distances are taken only after both edges are mapped
 * into one coordinate system. The theme is shared by the whole program, so the test that switches
 * it puts dark back at the end.
 */
#include "notes_home_fixture.h"

#include "field_checks.h"
#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"
#include "widgets/notes/vault_entry_slivers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NotesHomeFieldsTest : public NotesHomeTest
{
protected:
    QLineEdit *search() const { return find<QLineEdit>(u"notes-search"_s); }
    QAbstractButton *clearButton() const { return find<QAbstractButton>(u"notes_search_clear"_s); }

    // From the widget's lower edge to the top of the entry's cell, in the page's scrolling column.
    int gapAbove(const QString &entryId, const QWidget *widget) const
    {
        // mapTo needs the viewport to be an ancestor of the widget, so this works only for widgets
        // that scroll with the entries. The point at y = height() lies just below the last row, so
        // a lower edge at 96 and an entry starting at 100 give a gap of 4.
        const int bottom = widget->mapTo(list()->viewport(), QPoint(0, widget->height())).y();
        return list()->entryRect(entryId).top() - bottom;
    }
};

TEST_F(NotesHomeFieldsTest, TheSearchFieldShowsItsIconAndTheClearButtonOnlyWhileItHoldsText)
{
    open();
    saved(u"Trip plan"_s, u"pack the tent"_s);
    saved(u"Shopping"_s, u"bread"_s);
    showHome();
    expectSearchFieldParts(*search(), clearButton());
    typeSearch(u"tent"_s);
    expectSearchFieldParts(*search(), clearButton());
    clock->advance(200);
    settle();
    // Only "Trip plan" has "tent" in its text, so one of the two notes is left once the 200 ms
    // pause has passed.
    EXPECT_EQ(list()->entries().size(), 1);

    click(clearButton());
    EXPECT_TRUE(search()->text().isEmpty());
    // The clock has not moved since the click, so clearing through the button must end the search
    // at once and not after the typing pause.
    EXPECT_EQ(home->query(), QString());
    EXPECT_EQ(list()->entries().size(), 2);
    EXPECT_FALSE(clearButton()->isVisible());
    EXPECT_FALSE(search()->hasFocus());

    // Deleting the text by hand takes the button away too.
    typeSearch(u"x"_s);
    // Checked before any clock advance: the button follows the field's text, not the delayed
    // query.
    EXPECT_TRUE(clearButton()->isVisible());
    QTest::keyClick(search(), Qt::Key_Backspace);
    EXPECT_FALSE(clearButton()->isVisible());
}

TEST_F(NotesHomeFieldsTest, TheFolderStripsLeaveTheirGapsToTheChipsAndTheEntries)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    saved(u"Loose"_s);
    const Note filed = saved(u"Filed"_s, {}, work.id);
    awaitOk(notes->updateSettings({.viewMode = NotesViewMode::grid}));
    showHome();
    const QWidget *chips = find(u"notes_filter_chips"_s);
    const QWidget *strip = find(u"notes_home_folders"_s);
    ASSERT_TRUE(chips && strip);
    EXPECT_EQ(strip->mapTo(home, QPoint()).y() - chips->mapTo(home, QPoint(0, chips->height())).y(), 12);
    EXPECT_EQ(gapAbove(filed.id, find(u"folder-tile-new"_s)), 4);

    click(find(u"folder-tile-"_s + work.id));
    // The home below has a tile with the same name, and find searches the whole window, so the
    // tile is looked up on the top page. list() has switched to the folder page too, which keeps
    // both ends of the measurement on one page.
    const QWidget *newSubfolder = onTop(u"folder-tile-new"_s);
    ASSERT_TRUE(newSubfolder);
    EXPECT_EQ(gapAbove(filed.id, newSubfolder), 4);
}

// The strip grows and shrinks with its tiles while the tab is shown, in either layout and at a
// phone's and a small window's width; the entries move with it.
TEST_F(NotesHomeFieldsTest, TheEntriesFollowTheStripWhenItsTilesChangeHeight)
{
    open();
    const Note loose = saved(u"Loose"_s);
    for (const auto &[mode, width] : {std::pair{NotesViewMode::grid, 400}, std::pair{NotesViewMode::grid, 760},
             std::pair{NotesViewMode::list, 400}}) {
        SCOPED_TRACE(width);
        awaitOk(notes->updateSettings({.viewMode = mode}));
        showHome(width);
        const QWidget *newTile = find(u"folder-tile-new"_s);
        ASSERT_TRUE(newTile);
        EXPECT_EQ(gapAbove(loose.id, newTile), 4) << "the new-folder tile alone";
        const NoteFolder work = folder(u"Work"_s);
        settle();
        ASSERT_TRUE(find(u"folder-tile-"_s + work.id));
        // newTile was fetched before the folder existed, so these checks rely on the strip keeping
        // that widget while folder tiles come and go beside it.
        EXPECT_EQ(gapAbove(loose.id, newTile), 4) << "beside a folder tile";
        // Takes the folder away again so that the next layout also starts with the new-folder tile
        // alone.
        awaitOk(notes->trashFolder(work.id));
        settle();
        EXPECT_EQ(gapAbove(loose.id, newTile), 4) << "alone again";
        window.reset();
        settle();
    }
}

// The search field and the new-folder sheet's name field, opened in either theme and then switched.
TEST_F(NotesHomeFieldsTest, FieldsTakeTheThemeInForce)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    saved(u"Plan the week"_s, u"Monday: write the report"_s, work.id);
    saved(u"Ideas"_s, u"A garden by the window"_s);
    awaitOk(notes->updateSettings({.viewMode = NotesViewMode::grid}));
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        const std::string opened = dark ? "opened dark" : "opened light";
        showHome();
        expectFieldInTheme(*window, *search(), opened);
        typeSearch(u"week"_s);
        expectFieldInTheme(*window, *search(), opened + ", with text");
        saveScreenshot(*window, u"notes_home_search_"_s + (dark ? u"dark"_s : u"light"_s));
        // Switches the theme under a field that is already on screen; the checks above covered a
        // field built in the theme.
        AppColors::setDark(!dark);
        settle();
        expectFieldInTheme(*window, *search(), opened + ", then switched");
        saveScreenshot(*window, u"notes_home_search_switched_"_s + (dark ? u"light"_s : u"dark"_s));
        // Returns to the theme of this round, so that the sheet's name field is also opened in it
        // before being switched.
        AppColors::setDark(dark);
        settle();
        click(clearButton());

        click(find(u"folder-tile-new"_s));
        auto *name = onTop<QLineEdit>(u"folder-name-field"_s);
        ASSERT_TRUE(name);
        expectFieldInTheme(*window, *name, "new folder, " + opened);
        saveScreenshot(*window, u"notes_home_new_folder_"_s + (dark ? u"dark"_s : u"light"_s));
        AppColors::setDark(!dark);
        settle();
        expectFieldInTheme(*window, *name, "new folder, " + opened + ", then switched");
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

} // namespace
