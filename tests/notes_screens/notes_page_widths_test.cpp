#include "await.h"
#include "desktop/notes/desktop_note_editor.h"
#include "desktop/notes/desktop_notes_page.h"
#include "field_checks.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "services/notes/notes_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/desk/key_cap.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/checklist_item_field.h"
#include "widgets/notes/checklist_row.h"
#include "widgets/notes/note_folder_chip.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class NotesPageWidthsTest : public ShellFixture
{
protected:
    static NotesService &notes() { return controller().notes(); }
    DesktopNotesPage *openNotes(const Note &note)
    {
        MainShell *shell = showShell();
        drain();
        awaitOrFail(notes().ready());
        shell->selectTab(MainShell::notes);
        drain();
        auto *page = navigator->findChild<DesktopNotesPage *>();
        awaitOrFail(page->select(note.id));
        drain();
        return page;
    }
    void resizeTo(int width, int height)
    {
        navigator->resize(width, height);
        drain();
        drain();
    }
};

// Every width the window allows lays the Notes page out whole: the editor's top bar keeps its
// buttons apart and "More options" in reach, the list's cards fit their column with no sideways
// scrolling, and the title shows all its lines right under the bar, with no gap left under it once
// the window widens again.
TEST_F(NotesPageWidthsTest, EveryWindowWidthLaysTheNotesPageOutWhole)
{
    startSignedIn();
    Note note = notes().newDraft(
        {.title = u"Groceries for the long week ahead of us"_s, .body = u"Milk, eggs and bread for the week"_s});
    awaitOrFail(notes().saveNote(note));
    Note other = notes().newDraft({.title = u"A note with a long title"_s, .body = u"Call the bank about the card"_s});
    awaitOrFail(notes().saveNote(other));
    DesktopNotesPage *page = openNotes(note);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        const int widths[] = {760, 880, 1280, 760, 1280};
        for (int step = 0; step < 5; ++step) {
            const int width = widths[step];
            resizeTo(width, 560);
            const std::string at = "at " + std::to_string(width);
            DesktopNoteEditor *editor = page->editor();
            ASSERT_TRUE(editor);
            const QRect editorRect(editor->mapTo(navigator.get(), QPoint()), editor->size());
            EXPECT_LE(editorRect.right(), navigator->width()) << at;

            // The top bar: its buttons apart, inside the editor, "More options" always there.
            auto *bar = editor->findChild<QWidget *>(u"desk_note_top_bar"_s);
            QList<QRect> shown;
            for (QWidget *part : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!part->isVisible())
                    continue;
                const QRect rect(part->mapTo(editor, QPoint()), part->size());
                EXPECT_TRUE(editor->rect().contains(rect)) << part->objectName().toStdString() << " " << at;
                for (const QRect &before : std::as_const(shown))
                    EXPECT_FALSE(before.intersects(rect)) << part->objectName().toStdString() << " overlaps " << at;
                shown.append(rect);
            }
            auto *more = editor->findChild<QToolButton *>(u"desk_note_more"_s);
            EXPECT_TRUE(more->isVisible()) << at;

            // The list: whole cards, no sideways scrolling.
            auto *list = page->findChild<QListView *>(u"desk_notes_list"_s);
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << at;
            auto *search = page->findChild<QWidget *>(u"desk-notes-search"_s);
            const int searchRight = search->mapTo(navigator.get(), QPoint(search->width(), 0)).x();
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QRect card = list->visualRect(list->model()->index(row, 0));
                EXPECT_LE(card.right(), list->viewport()->width()) << "card " << row << " " << at;
            }
            // Cards end where the search field ends, the scroll bar's lane beside them.
            const QImage listShot = list->viewport()->grab().toImage();
            const int laneLeft = searchRight - list->viewport()->mapTo(navigator.get(), QPoint()).x() + 2;
            // Below the two cards only the background shows.
            for (int x = laneLeft; x < listShot.width(); ++x)
                EXPECT_EQ(listShot.pixel(x, 40), listShot.pixel(x, listShot.height() - 2))
                    << "a card in the lane " << at;

            // The title: every line shown, right under the bar, the meta line right under it.
            auto *title = editor->findChild<QPlainTextEdit *>(u"desk-note-title"_s);
            const int lines = expectWholeTextShown(*title, "the title " + at);
            const int titleTop = title->mapTo(editor, QPoint()).y();
            EXPECT_GE(titleTop, bar->mapTo(editor, QPoint()).y() + bar->height()) << at;
            auto *scroll = editor->findChild<QScrollArea *>(u"note_text_scroll"_s);
            EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << at;
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << at;
            EXPECT_LT(title->height(), (lines + 1) * title->fontMetrics().lineSpacing())
                << "a gap under the title " << at;
            auto *meta = editor->findChild<QLabel *>(u"desk-note-meta"_s);
            EXPECT_LE(meta->mapTo(editor, QPoint()).y() - (titleTop + title->height()), 8) << at;
            saveScreenshot(
                *navigator, u"notes_page_%1_%2_%3"_s.arg(step + 1).arg(width).arg(dark ? u"dark"_s : u"light"_s));
        }
    }
    AppColors::setDark(true);

    // A folder's long name is cut with an ellipsis in the list's header, never by its edge.
    const NoteFolder folder
        = awaitOrFail(notes().createFolder(u"Reading list for the long winter evenings by the fire"_s));
    page->showFolder(folder.id);
    for (const int width : {760, 1280}) {
        resizeTo(width, 560);
        auto *scope = page->findChild<QAbstractButton *>(u"desk_notes_scope"_s);
        EXPECT_TRUE(scope->text().contains(u'…')) << scope->text().toStdString();
        EXPECT_LE(scope->fontMetrics().horizontalAdvance(scope->text()), scope->width() - 12) << width;
    }
    page->showView(NotesView::all);

    // With no note open, the pane's shortcut hints stay inside it, one above the other if need be
    // (700 is narrower than the window allows: what 760 is with the desktop's larger fonts); where
    // the pane is lower than its content, each is whole once scrolled to.
    page->closeEditor();
    for (const int width : {700, 1280}) {
        resizeTo(width, 560);
        auto *pane = page->findChild<QWidget *>(u"desk_notes_editor_pane"_s);
        auto *empty = page->findChild<QScrollArea *>(u"desk_notes_empty_editor"_s);
        ASSERT_NE(empty, nullptr);
        QList<QWidget *> parts;
        for (KeyCap *key : pane->findChildren<KeyCap *>())
            parts.append(key);
        for (QLabel *label : pane->findChildren<QLabel *>())
            if (label->text() == u"search"_s || label->text() == u"save now"_s)
                parts.append(label);
        ASSERT_EQ(parts.size(), 4);
        for (QWidget *part : std::as_const(parts)) {
            empty->ensureWidgetVisible(part, 0, 0);
            EXPECT_TRUE(pane->rect().contains(QRect(part->mapTo(pane, QPoint()), part->size()))) << width;
            EXPECT_GE(part->width(), part->sizeHint().width()) << "squeezed at " << width;
        }
    }
    awaitOrFail(page->select(note.id));
    drain();

    // What the bar has no room for, its "More options" menu offers, above its own rows.
    resizeTo(760, 560);
    DesktopNoteEditor *editor = page->editor();
    QStringList hidden;
    for (QToolButton *button : editor->findChild<QWidget *>(u"desk_note_top_bar"_s)->findChildren<QToolButton *>()) {
        if (!button->isVisible())
            hidden.append(button->objectName().replace(u"desk_note_"_s, u"desk_note_menu_"_s));
    }
    ASSERT_TRUE(hidden.contains(u"desk_note_menu_pin"_s)) << hidden.join(u' ').toStdString();
    QTest::mouseClick(editor->findChild<QToolButton *>(u"desk_note_more"_s), Qt::LeftButton);
    drain();
    QWidget *menu = navigator->topRoute()->content();
    for (const QString &key : std::as_const(hidden))
        EXPECT_TRUE(menu->findChild<QAbstractButton *>(key)) << key.toStdString();
    EXPECT_TRUE(menu->findChild<QAbstractButton *>(u"desk_note_trash"_s));
    QTest::mouseClick(menu->findChild<QAbstractButton *>(u"desk_note_menu_pin"_s), Qt::LeftButton);
    drain();
    EXPECT_TRUE(notes().noteById(note.id)->pinned);

    // A new note's footer says when it will be saved, whole, in the narrowest pane.
    resizeTo(700, 560);
    page->newNote(NoteKind::text);
    drain();
    auto *status = page->editor()->findChild<QLabel *>(u"note_save_status"_s);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->text(), u"Saved once you start writing"_s);
    const QRect room = status->contentsRect();
    const QRect needed = status->fontMetrics().boundingRect(
        QRect(QPoint(), QSize(room.width(), 10000)), status->wordWrap() ? int(Qt::TextWordWrap) : 0, status->text());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height());
}

// The lines a field's text is laid out in, as shown.
QStringList shownLines(const QPlainTextEdit *field)
{
    QStringList lines;
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            lines.append(block.text().mid(line.textStart(), line.textLength()));
        }
    }
    return lines;
}

// In the smallest window the editor's folder chip shows its whole label, "No folder" and a
// fifteen-letter folder alike, the actions it leaves no room for going to "More options"; only a
// path too long for the bar itself is cut, in the middle, and still ends with its chevron.
TEST_F(NotesPageWidthsTest, TheFolderChipShowsItsWholeLabelInTheSmallestWindow)
{
    startSignedIn();
    const NoteFolder papers = awaitOrFail(notes().createFolder(u"Research Papers"_s));
    const NoteFolder far
        = awaitOrFail(notes().createFolder(u"Reading list for the long winter evenings by the fire"_s));
    struct Case
    {
        Note note;
        QString label;
        bool whole;
    };
    const QList<Case> cases{{notes().newDraft({.title = u"Loose"_s, .body = u"a"_s}), u"No folder"_s, true},
        {notes().newDraft({.title = u"Filed"_s, .body = u"b"_s, .folderId = papers.id}), u"Research Papers"_s, true},
        {notes().newDraft({.title = u"Far"_s, .body = u"c"_s, .folderId = far.id}), far.name, false}};
    for (const Case &row : std::as_const(cases))
        awaitOrFail(notes().saveNote(row.note));
    DesktopNotesPage *page = openNotes(cases.first().note);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        resizeTo(760, 560);
        for (const Case &row : std::as_const(cases)) {
            awaitOrFail(page->select(row.note.id));
            drain();
            const std::string name = row.label.toStdString() + (dark ? " dark" : " light");
            auto *chip = page->editor()->findChild<NoteFolderChip *>(u"desk_note_folder"_s);
            ASSERT_NE(chip, nullptr) << name;
            ASSERT_EQ(chip->label(), row.label) << name;

            if (row.whole) {
                EXPECT_EQ(chip->shownLabel(), row.label + u"  ▾"_s) << name;
            } else {
                EXPECT_TRUE(chip->shownLabel().contains(u'…')) << name;
                EXPECT_TRUE(chip->shownLabel().endsWith(u"  ▾"_s)) << name;
            }
            EXPECT_LE(chip->fontMetrics().horizontalAdvance(chip->shownLabel()), chip->width()) << name;
            auto *more = page->editor()->findChild<QToolButton *>(u"desk_note_more"_s);
            ASSERT_TRUE(more->isVisible()) << name;
            // Beside "More options" or on a row of its own under it, never under its edge.
            const QRect chipArea = chip->geometry();
            EXPECT_TRUE(chipArea.right() < more->geometry().left() || chipArea.top() > more->geometry().bottom())
                << name;
            EXPECT_TRUE(chip->parentWidget()->rect().contains(chipArea)) << name;
        }
    }
}

// An item being edited wraps between its words as it does when stored: focusing it leaves its
// width, and so its lines, as they were, and no word is broken across two lines.
TEST_F(NotesPageWidthsTest, TheItemBeingEditedWrapsBetweenWordsAsStored)
{
    startSignedIn();
    Note note = notes().newDraft({.title = u"List"_s, .kind = NoteKind::checklist});
    note.items = {ChecklistItem::create(u"First item"_s),
        ChecklistItem::create(u"Second item to pick up from the library on the way home"_s)};
    awaitOrFail(notes().saveNote(note));
    DesktopNotesPage *page = openNotes(note);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        for (const int width : {760, 1280}) {
            resizeTo(width, 560);
            const std::string at = std::to_string(width) + (dark ? " dark" : " light");
            auto *list = page->editor()->findChild<ChecklistEditor *>(u"checklist_editor"_s);
            ASSERT_NE(list, nullptr);
            ChecklistItemField *field = list->rowOf(note.items[1].id)->field();
            ChecklistItemField *other = list->rowOf(note.items[0].id)->field();
            other->setFocus();
            drain();
            const int storedWidth = field->width();
            const QStringList stored = shownLines(field);
            field->setFocus();
            drain();
            ASSERT_TRUE(field->hasFocus()) << at;
            EXPECT_EQ(field->width(), storedWidth) << at;
            const QStringList editing = shownLines(field);
            EXPECT_EQ(editing, stored) << at << ": " << editing.join(u'|').toStdString();
            // Every line but the last ends where a word does.
            for (qsizetype index = 0; index + 1 < editing.size(); ++index)
                EXPECT_TRUE(editing.at(index).endsWith(u' ')) << at << ": " << editing.join(u'|').toStdString();
        }
    }
}

} // namespace
