/*
 * Drives the folder picker that the notes home opens for a selected note, from the long press to
 * the note's new folder. The fixture looks widgets up by object name in the top route, so its
 * helpers work only while the sheet is on top; a closed picker shows by the top route being a page
 * again. The order of calls matters: open the store, save the note, show the home, open the
 * picker, then start a new folder before typing a name. Loops over the two themes drop the window
 * after each pass and set dark again at the end.
 */
#include "notes_home_fixture.h"

#include "field_checks.h"
#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"
#include "widgets/clamped_text.h"
#include "widgets/icon_view.h"
#include "widgets/notes/accent_icon_box.h"
#include "widgets/notes/folder_picker_row.h"
#include "widgets/notes/folder_picker_sheet.h"

#include <cerrno>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The picker as the phone notes home opens it for a selected note.
class FolderPickerTest : public NotesHomeTest
{
protected:
    // The home must already show the note, since the long press lands on its card. A failed ASSERT
    // ends just this helper, not the test that called it.
    void openPickerFor(const Note &note)
    {
        longPress(note.id);
        click(find(u"notes_selection_bar"_s)->findChild<QWidget *>(u"selection_move"_s));
        ASSERT_TRUE(qobject_cast<FolderPickerSheet *>(sheet()));
    }
    // Looks at the top route afresh on each call, so once the picker has closed this is the
    // content of the route beneath it, no longer the sheet.
    QWidget *sheet() const { return navigator->topRoute()->content(); }
    QLineEdit *nameField() const { return onTop<QLineEdit>(u"folder-picker-new-name"_s); }
    QAbstractButton *createButton() const { return onTop<QAbstractButton>(u"folder-picker-create"_s); }
    // Gives an empty text both for a missing label and for a hidden one, so old wording left in a
    // hidden label does not count as an error. isVisibleTo asks whether the label would show if
    // the sheet did, whatever the state of the window.
    QString nameError() const
    {
        auto *label = onTop<QLabel>(u"folder-picker-new-error"_s);
        return label && label->isVisibleTo(sheet()) ? label->text() : QString();
    }
    // The name field is there from the start but hidden, so finding it proves nothing; its
    // visibility is what tells that the press worked.
    void startNewFolder()
    {
        click(onTop(u"folder-picker-new"_s));
        ASSERT_TRUE(nameField()->isVisibleTo(sheet()));
    }
    // Sends key presses because setText would not raise textEdited, which real typing does.
    void typeName(const QString &text)
    {
        nameField()->clear();
        QTest::keyClicks(nameField(), text);
    }
    QList<NoteFolder> topLevel() const { return notes->childrenOf(std::nullopt); }
};

TEST_F(FolderPickerTest, ANewFolderMadeInThePickerTakesTheSelection)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    // The note starts in "Work", so ending up in the new folder is a real change.
    const Note note = saved(u"Plan"_s, {}, work.id);
    showHome();
    openPickerFor(note);
    EXPECT_FALSE(nameField()->isVisibleTo(sheet())) << "the field shows only once asked for";
    startNewFolder();
    EXPECT_TRUE(nameField()->hasFocus());
    EXPECT_FALSE(onTop(u"folder-picker-new"_s)->isVisibleTo(sheet())) << "the field takes the row's place";
    QTest::keyClicks(nameField(), u"R&D"_s);
    click(createButton());
    // The sheet closes, the message appears and the note's folder changes at moments of their own,
    // so each is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->kind() == RouteKind::page; }));
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Moved to R&D"_s; }));
    const QList<NoteFolder> folders = topLevel();
    ASSERT_EQ(folders.size(), 2);
    // The new folder is listed after "Work", so the last entry is the one just made.
    const NoteFolder &made = folders.last();
    EXPECT_EQ(made.name, u"R&D"_s);
    EXPECT_FALSE(made.parentId) << "a folder made here is a top-level one, also from a subfolder's items";
    EXPECT_EQ(made.iconKey, u"folder"_s);
    EXPECT_EQ(made.colorKey, u"default"_s);
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(note.id)->folderId == made.id; }));

    // The name shows as written and is no keyboard shortcut: Alt+D leaves the picker open.
    openPickerFor(note);
    auto *row = onTop<QAbstractButton>(u"folder-picker-"_s + made.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accessibleName(), u"R&D"_s);
    // Qt reads a single "&" in a button's text as the mark of a shortcut. Left as it is, "R&D"
    // would lose its "&" on screen and answer to Alt+D, so the button's text must hold no mnemonic
    // while the accessible name keeps the plain name.
    EXPECT_TRUE(QKeySequence::mnemonic(row->text()).isEmpty());
    QTest::keyClick(window.get(), Qt::Key_D, Qt::AltModifier);
    settle();
    EXPECT_EQ(navigator->topRoute()->kind(), RouteKind::bottomSheet);
}

TEST_F(FolderPickerTest, ANameIsCheckedAgainstTheTopLevelBeforeAnythingIsMade)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    // Lies inside "Work", so its name must not clash with a top-level one; "inner" is tried
    // further down.
    folder(u"Inner"_s, work.id);
    const Note note = saved(u"Plan"_s);
    showHome();
    openPickerFor(note);
    startNewFolder();
    EXPECT_EQ(nameError(), QString()) << "no message before the name is checked";
    struct Case
    {
        QString typed;
        QString message;
    };
    // Three spaces trim to nothing and count as no name. "  work " trims to "work" and clashes
    // with "Work", so the comparison ignores case as well as outer spaces.
    for (const Case &c : {Case{u"   "_s, u"Give the folder a name"_s},
             Case{u"  work "_s, u"A folder with this name already exists here"_s}}) {
        SCOPED_TRACE(c.typed.toStdString());
        typeName(c.typed);
        EXPECT_EQ(nameError(), c.message) << "shows while typing";
        click(createButton());
        EXPECT_EQ(nameError(), c.message);
        // "Work" is the one top-level folder, as "Inner" is not among them; a second entry would
        // mean the bad name got through.
        EXPECT_EQ(topLevel().size(), 1) << "nothing is made";
        EXPECT_EQ(navigator->topRoute()->kind(), RouteKind::bottomSheet);
    }
    // Of 70 typed characters the field keeps 60, so the limit on length works in the field itself,
    // not through a message.
    typeName(QString(70, u'x'));
    EXPECT_EQ(nameField()->text().size(), 60);
    typeName(u"inner"_s);
    EXPECT_EQ(nameError(), QString()) << "a subfolder's name is free at the top level";

    // A create that fails keeps the text and shows why until the name is edited.
    failWrites(ENOSPC);
    // Return creates the folder just as the button does. The name has already passed its checks,
    // so a message now can only come from the failed write.
    QTest::keyClick(nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !nameError().isEmpty(); }));
    EXPECT_EQ(nameError(), u"Your phone is out of space. Free some space and try again."_s);
    EXPECT_EQ(nameField()->text(), u"inner"_s);
    // The button must come back after a failure, or the same name could not be tried again.
    EXPECT_TRUE(createButton()->isEnabled());
    // Makes "inners": the edit alone clears the message, with no new attempt to save.
    QTest::keyClicks(nameField(), u"s"_s);
    EXPECT_EQ(nameError(), QString());
}

TEST_F(FolderPickerTest, ASecondPressOfCreateMakesNoSecondFolder)
{
    open();
    const Note note = saved(u"Plan"_s);
    showHome();
    openPickerFor(note);
    startNewFolder();
    QTest::keyClicks(nameField(), u"Ideas"_s);
    // Both presses land before the sheet is deleted, however quickly the store answers.
    QLineEdit *field = nameField();
    // Both widgets are looked up before the first press, because the getters search the top route
    // and that changes when the sheet closes.
    QAbstractButton *create = createButton();
    create->click();
    EXPECT_FALSE(create->isEnabled()) << "greys out while the folder is made";
    // Return in the field does not go through the button, so greying the button out is not enough
    // to stop it. The click after it does nothing on a disabled button.
    QTest::keyClick(field, Qt::Key_Return);
    create->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->kind() == RouteKind::page; }));
    // Gives a second create, had one started, time to reach the store before the folders are
    // counted.
    settle();
    ASSERT_EQ(topLevel().size(), 1);
    EXPECT_EQ(topLevel().first().name, u"Ideas"_s);
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(note.id)->folderId == topLevel().first().id; }));
}

TEST_F(FolderPickerTest, AHundredFoldersScrollUnderTheHeadingInAShortWindow)
{
    open();
    // The padding gives "Folder 001" to "Folder 100", so order by name is also order by number.
    for (int i = 0; i < 100; ++i)
        folder(u"Folder "_s + QString::number(i + 1).rightJustified(3, u'0'));
    const Note note = saved(u"Plan"_s);
    showHome();
    // The window shrinks before the picker opens, so the sheet is laid out for a height of 600
    // from the start. The navigator is given the same size by hand.
    window->resize(400, 600);
    navigator->resize(window->size());
    settle();
    openPickerFor(note);
    // Sheet, viewport and rows have different parents, so their rectangles are mapped into the
    // navigator's coordinates before they are compared.
    const QRect sheetArea(sheet()->mapTo(navigator, QPoint()), sheet()->size());
    EXPECT_LE(sheetArea.height(), 600 * FolderPickerSheet::maxHeightShare);
    // Widget heights are whole pixels and the share of 600 need not be, so up to one pixel may be
    // missing.
    EXPECT_GE(sheetArea.height(), 600 * FolderPickerSheet::maxHeightShare - 1) << "a long list takes all it may";
    auto *list = onTop<QScrollArea>(u"folder_picker_list"_s);
    ASSERT_TRUE(list);
    const QRect shownArea(list->viewport()->mapTo(navigator, QPoint()), list->viewport()->size());
    // Cutting the widget's rectangle to the sheet leaves it unchanged only when it lies wholly
    // inside, so a heading scrolled partly out fails too.
    const auto inView = [&](const QWidget *widget) {
        return QRect(widget->mapTo(navigator, QPoint()), widget->size()).intersected(sheetArea)
            == QRect(widget->mapTo(navigator, QPoint()), widget->size());
    };
    // Scrolls by no more than is needed, then wants the whole row inside the viewport. That area
    // is measured once beforehand, as scrolling moves the rows and not the viewport.
    const auto reachable = [&](QWidget *row) {
        list->ensureWidgetVisible(row, 0, 0);
        settle();
        return shownArea.contains(QRect(row->mapTo(navigator, QPoint()), row->size()));
    };
    QList<QWidget *> rows{onTop(u"folder-picker-none"_s)};
    for (const NoteFolder &f : topLevel())
        rows.append(onTop(u"folder-picker-"_s + f.id));
    rows.append(onTop(u"folder-picker-new"_s));
    // The hundred folders, the row for no folder at the top and the new-folder row at the end.
    ASSERT_EQ(rows.size(), 102);
    for (QWidget *row : rows) {
        ASSERT_TRUE(row);
        // A layout short of room could shrink the rows until they all fit, and the scroll check
        // would then pass for the wrong reason.
        EXPECT_GE(row->height(), row->sizeHint().height()) << "rows are not squeezed";
        EXPECT_TRUE(reachable(row)) << row->objectName().toStdString();
        // The heading and its close button stay where they are while the list scrolls.
        ASSERT_TRUE(inView(onTop(u"folder_picker_title"_s)));
        ASSERT_TRUE(inView(onTop(u"folder_picker_close"_s)));
    }
    // Starting a new folder at the foot of the list brings its field into view.
    list->verticalScrollBar()->setValue(0);
    // The loop above ended at the foot of the list. Starting from the top again means that the
    // field can come into view only if the picker scrolls to it.
    settle();
    startNewFolder();
    settle();
    EXPECT_TRUE(shownArea.contains(QRect(nameField()->mapTo(navigator, QPoint()), nameField()->size())));
    EXPECT_TRUE(shownArea.contains(QRect(createButton()->mapTo(navigator, QPoint()), createButton()->size())));
    EXPECT_TRUE(nameField()->hasFocus());
}

// Each row: the tinted box with the place's icon and accent, the arrow of a subfolder, the check
// of the current place; a long name wraps onto two lines and is cut, never widening the sheet.
TEST_F(FolderPickerTest, RowsShowTheirPlaceAndMarkTheCurrentOne)
{
    open();
    // "Work" sets both icon and colour, while "Reports" sets its icon alone and so keeps the
    // default colour: the rows below expect green for the first and blue for the second.
    const NoteFolder work = awaitOk(notes->createFolder(u"Work"_s, {.iconKey = u"work"_s, .colorKey = u"green"_s}));
    const NoteFolder reports = awaitOk(notes->createFolder(u"Reports"_s, {.parentId = work.id, .iconKey = u"star"_s}));
    // The store keeps whatever name its file holds, also one longer than a new name may be.
    const QString longText = QString(u"Quarterly planning and review "_s).repeated(7).left(200);
    // Made with a short name and renamed in the file, because a typed name stops at 60 characters.
    // The text is 30 characters seven times, 210 in all, cut to 200.
    const NoteFolder longName = folder(u"Long"_s);
    const QString foldersFile = accountDir() + u"/folders.json"_s;
    Json stored = notes_files::readJson(foldersFile);
    for (Json &entry : stored["folders"]) {
        if (entry["id"] == longName.id.toStdString())
            entry["name"] = longText.toStdString();
    }
    notes_files::write(foldersFile, QByteArray::fromStdString(stored.dump()));
    // The changed file counts only once the store is opened again. The ids stay the same, so the
    // folders fetched before this still name the right rows.
    reopen();
    ASSERT_EQ(notes->folderById(longName.id)->name, longText);
    // "Reports" is a subfolder, so its row has to show the indent and the check mark together.
    const Note note = saved(u"Plan"_s, {}, reports.id);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        SCOPED_TRACE(dark ? "dark" : "light");
        showHome();
        openPickerFor(note);
        struct Case
        {
            QString key;
            QColor accent;
            QString icon;
            bool indent;
            bool current;
        };
        const QColor blue = QColor::fromRgba(0xFF0066FF);
        // The one expected accent that depends on the theme; the blue and the green are the same
        // in both passes.
        const QColor slate = QColor::fromRgba(dark ? 0xFF94A3B8 : 0xFF64748B);
        const QList<Case> cases{
            {u"folder-picker-none"_s, slate, QString(QChar(0xe26c)), false, false},
            {u"folder-picker-"_s + work.id, QColor::fromRgba(0xFF22C55E), u"work"_s, false, false},
            {u"folder-picker-"_s + reports.id, blue, u"star"_s, true, true},
            {u"folder-picker-"_s + longName.id, blue, u"folder"_s, false, false},
            {u"folder-picker-new"_s, blue, QString(QChar(0xe2cc)), false, false},
        };
        const auto *list = onTop<QScrollArea>(u"folder_picker_list"_s);
        ASSERT_TRUE(list);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.key.toStdString());
            auto *row = onTop<FolderPickerRow>(c.key);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->width(), list->viewport()->width()) << "every row spans the list, no wider";
            const auto *box = row->findChild<AccentIconBox *>();
            ASSERT_TRUE(box);
            EXPECT_EQ(box->size(), QSize(36, 36));
            EXPECT_EQ(box->accent(), c.accent);
            EXPECT_EQ(box->icon(), c.icon);
            // In an indented row the box follows the arrow: 40 to the arrow, 18 for its width and
            // a gap of 6 put it at 64. In other rows it starts at 8.
            EXPECT_EQ(box->x(), c.indent ? 40 + 18 + 6 : 8);
            const auto *arrow = row->findChild<IconView *>(u"folder_picker_row_indent"_s);
            // The arrow and the check are made only for rows that need them, so it is their
            // existence that is compared, not their visibility.
            EXPECT_EQ(arrow != nullptr, c.indent);
            if (arrow) {
                EXPECT_EQ(arrow->x(), 40);
                EXPECT_EQ(arrow->size(), QSize(18, 18));
            }
            const auto *check = row->findChild<IconView *>(u"folder_picker_row_check"_s);
            EXPECT_EQ(check != nullptr, c.current);
            if (check) {
                // QRect::right() is the last pixel inside, x + width - 1, so the 1 is added to get
                // the edge. The check ends 8 before the row does.
                EXPECT_EQ(check->geometry().right() + 1, row->width() - 8);
                EXPECT_EQ(check->color(), blue);
            }
            const auto *label = row->findChild<ClampedText *>(u"folder_picker_row_label"_s);
            ASSERT_TRUE(label);
            // The gap of 12 after the box holds with and without the indent: 64 + 36 + 12 puts the
            // label at 112, 8 + 36 + 12 at 56.
            EXPECT_EQ(label->x(), box->geometry().right() + 1 + 12);
            EXPECT_GE(box->y(), 8);
            EXPECT_LE(label->linesFor(label->width()).size(), 2);
            // The current place has to reach screen readers too, not just be drawn as a check
            // mark.
            const QAccessible::State state = QAccessible::queryAccessibleInterface(row)->state();
            EXPECT_EQ(state.selected, c.current);
        }
        const auto *longLabel
            = onTop(u"folder-picker-"_s + longName.id)->findChild<ClampedText *>(u"folder_picker_row_label"_s);
        const QStringList lines = longLabel->linesFor(longLabel->width());
        // 200 characters need more than two lines at this width, so the second ends in "…", while
        // the accessible name still gives the full text.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.last().endsWith(u'\u2026')) << lines.last().toStdString();
        EXPECT_EQ(onTop(u"folder-picker-"_s + longName.id)->accessibleName(), longText);
        EXPECT_LE(sheet()->width(), window->width());
        saveScreenshot(*window, u"folder_picker_rows_"_s + (dark ? u"dark"_s : u"light"_s));

        // The current row still yields its choice.
        click(onTop(u"folder-picker-"_s + reports.id));
        // Choosing the folder the note is already in closes the sheet as any choice does. The note
        // stays in "Reports", so the second pass expects the same marks.
        ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->kind() == RouteKind::page; }));
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// The smallest window in both forms' widths: the sheet keeps to its share of the height and its
// heading, rows and new-folder field stay reachable.
TEST_F(FolderPickerTest, TheSmallestWindowKeepsTheSheetWithinItsShare)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    // Numbers 0, 3, 6 and 9 go under "Work" and the other eight to the top level, so the list
    // mixes indented and plain rows.
    for (int i = 0; i < 12; ++i)
        folder(u"Folder "_s + QString::number(i + 1), i % 3 == 0 ? std::optional(work.id) : std::nullopt);
    const Note note = saved(u"Plan"_s, {}, work.id);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showHome(760);
        window->resize(760, 560);
        navigator->resize(window->size());
        settle();
        openPickerFor(note);
        // The share is cut down to whole pixels, so a sheet that rounds its height up fails here.
        EXPECT_LE(sheet()->height(), int(560 * FolderPickerSheet::maxHeightShare));
        // The window is 760 wide, so this holds the sheet to its own widest size and not merely to
        // the window's.
        EXPECT_LE(sheet()->width(), 640);
        saveScreenshot(*window, u"folder_picker_small_window_"_s + (dark ? u"dark"_s : u"light"_s));
        startNewFolder();
        settle();
        const auto *list = onTop<QScrollArea>(u"folder_picker_list"_s);
        // Measured after the field has opened and the layout has settled, so it is the viewport as
        // it stands with the field in place.
        const QRect shownArea(list->viewport()->mapTo(navigator, QPoint()), list->viewport()->size());
        EXPECT_TRUE(shownArea.contains(QRect(nameField()->mapTo(navigator, QPoint()), nameField()->size())));
        saveScreenshot(*window, u"folder_picker_small_window_new_"_s + (dark ? u"dark"_s : u"light"_s));
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

TEST_F(FolderPickerTest, Screenshots)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    folder(u"Reports"_s, work.id);
    folder(u"R&D"_s);
    const Note note = saved(u"Plan"_s, {}, work.id);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        const QString theme = dark ? u"dark"_s : u"light"_s;
        showHome();
        openPickerFor(note);
        saveScreenshot(*window, u"folder_picker_"_s + theme);
        startNewFolder();
        // "work" clashes with the folder "Work", so the theme checks and the picture take the
        // field while its error shows.
        QTest::keyClicks(nameField(), u"work"_s);
        settle();
        expectFieldInTheme(*window, *nameField(), "opened " + theme.toStdString());
        saveScreenshot(*window, u"folder_picker_new_folder_"_s + theme);
        AppColors::setDark(!dark);
        settle();
        expectFieldInTheme(*window, *nameField(), "opened " + theme.toStdString() + ", then switched");
        AppColors::setDark(dark);
        settle();
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

} // namespace
