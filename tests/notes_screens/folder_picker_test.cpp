#include "notes_home_fixture.h"

#include "field_checks.h"
#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"
#include "widgets/notes/folder_picker_sheet.h"

#include <cerrno>
#include <QAbstractButton>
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
    void openPickerFor(const Note &note)
    {
        longPress(note.id);
        click(find(u"notes_selection_bar"_s)->findChild<QWidget *>(u"selection_move"_s));
        ASSERT_TRUE(qobject_cast<FolderPickerSheet *>(sheet()));
    }
    QWidget *sheet() const { return navigator->topRoute()->content(); }
    QLineEdit *nameField() const { return onTop<QLineEdit>(u"folder-picker-new-name"_s); }
    QAbstractButton *createButton() const { return onTop<QAbstractButton>(u"folder-picker-create"_s); }
    QString nameError() const
    {
        auto *label = onTop<QLabel>(u"folder-picker-new-error"_s);
        return label && label->isVisibleTo(sheet()) ? label->text() : QString();
    }
    void startNewFolder()
    {
        click(onTop(u"folder-picker-new"_s));
        ASSERT_TRUE(nameField()->isVisibleTo(sheet()));
    }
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
    const Note note = saved(u"Plan"_s, {}, work.id);
    showHome();
    openPickerFor(note);
    EXPECT_FALSE(nameField()->isVisibleTo(sheet())) << "the field shows only once asked for";
    startNewFolder();
    EXPECT_TRUE(nameField()->hasFocus());
    EXPECT_FALSE(onTop(u"folder-picker-new"_s)->isVisibleTo(sheet())) << "the field takes the row's place";
    QTest::keyClicks(nameField(), u"R&D"_s);
    click(createButton());
    ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->kind() == RouteKind::page; }));
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Moved to R&D"_s; }));
    const QList<NoteFolder> folders = topLevel();
    ASSERT_EQ(folders.size(), 2);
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
    EXPECT_TRUE(QKeySequence::mnemonic(row->text()).isEmpty());
    QTest::keyClick(window.get(), Qt::Key_D, Qt::AltModifier);
    settle();
    EXPECT_EQ(navigator->topRoute()->kind(), RouteKind::bottomSheet);
}

TEST_F(FolderPickerTest, ANameIsCheckedAgainstTheTopLevelBeforeAnythingIsMade)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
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
    for (const Case &c : {Case{u"   "_s, u"Give the folder a name"_s},
             Case{u"  work "_s, u"A folder with this name already exists here"_s}}) {
        SCOPED_TRACE(c.typed.toStdString());
        typeName(c.typed);
        EXPECT_EQ(nameError(), c.message) << "shows while typing";
        click(createButton());
        EXPECT_EQ(nameError(), c.message);
        EXPECT_EQ(topLevel().size(), 1) << "nothing is made";
        EXPECT_EQ(navigator->topRoute()->kind(), RouteKind::bottomSheet);
    }
    typeName(QString(70, u'x'));
    EXPECT_EQ(nameField()->text().size(), 60);
    typeName(u"inner"_s);
    EXPECT_EQ(nameError(), QString()) << "a subfolder's name is free at the top level";

    // A create that fails keeps the text and shows why until the name is edited.
    failWrites(ENOSPC);
    QTest::keyClick(nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !nameError().isEmpty(); }));
    EXPECT_EQ(nameError(), u"Your phone is out of space. Free some space and try again."_s);
    EXPECT_EQ(nameField()->text(), u"inner"_s);
    EXPECT_TRUE(createButton()->isEnabled());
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
    QAbstractButton *create = createButton();
    create->click();
    EXPECT_FALSE(create->isEnabled()) << "greys out while the folder is made";
    QTest::keyClick(field, Qt::Key_Return);
    create->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->kind() == RouteKind::page; }));
    settle();
    ASSERT_EQ(topLevel().size(), 1);
    EXPECT_EQ(topLevel().first().name, u"Ideas"_s);
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(note.id)->folderId == topLevel().first().id; }));
}

TEST_F(FolderPickerTest, FortyFoldersAreAllReachableInAShortWindow)
{
    open();
    for (int i = 0; i < 40; ++i)
        folder(u"Folder "_s + QString::number(i + 1).rightJustified(2, u'0'));
    const Note note = saved(u"Plan"_s);
    showHome();
    window->resize(400, 600);
    navigator->resize(window->size());
    settle();
    openPickerFor(note);
    auto *scroll = qobject_cast<QScrollArea *>(sheet()->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll) << "the sheet's content scrolls";
    const QRect shownArea(scroll->mapTo(navigator, QPoint()), scroll->viewport()->size());
    EXPECT_LE(shownArea.height(), 600);
    const auto reachable = [&](QWidget *row) {
        scroll->ensureWidgetVisible(row, 0, 0);
        settle();
        return shownArea.contains(QRect(row->mapTo(navigator, QPoint()), row->size()));
    };
    QList<QWidget *> rows{onTop(u"folder-picker-none"_s)};
    for (const NoteFolder &f : topLevel())
        rows.append(onTop(u"folder-picker-"_s + f.id));
    rows.append(onTop(u"folder-picker-new"_s));
    ASSERT_EQ(rows.size(), 42);
    for (QWidget *row : rows) {
        ASSERT_TRUE(row);
        EXPECT_GE(row->height(), row->sizeHint().height()) << "rows are not squeezed";
        EXPECT_TRUE(reachable(row)) << row->objectName().toStdString();
    }
    // Starting a new folder at the foot of the list keeps its field in view.
    scroll->verticalScrollBar()->setValue(0);
    startNewFolder();
    settle();
    EXPECT_TRUE(shownArea.contains(QRect(nameField()->mapTo(navigator, QPoint()), nameField()->size())));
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
