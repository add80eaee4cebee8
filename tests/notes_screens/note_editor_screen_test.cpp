/*
 * Drives the note editor through its widgets, with keys, clicks and menu entries, and compares
 * what it shows with what the store holds. A typical test opens the store, saves a note, opens the
 * editor on it, acts, and closes the editor; many then call reopen() and look at the note again,
 * so that the result does not rest on the editor's own state. Saving is triggered by autosave() or
 * by leaving, and disk trouble by failWrites(). The clock, the theme and the window size are
 * changed by some tests, and the theme is put back to dark after each loop over both.
 */
#include "notes_screens_fixture.h"

#include "data/vault_folder_icons.h"
#include "data/vault_note_colors.h"
#include "field_checks.h"
#include "local_time_zone.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_archive_row.h"
#include "screens/notes/notes_archive_screen.h"
#include "screenshots.h"
#include "state/notes/note_draft_controller.h"
#include "ui/app_colors.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/checklist_item_field.h"
#include "widgets/notes/note_folder_chip.h"

#include <algorithm>
#include <cerrno>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace {

// Adds the few steps that the editor tests repeat to the shared fixture. info() and body() look
// their widget up in the top content on each call, so they follow along when one editor is closed
// and another opened; a pointer kept from an earlier editor would not.
class NoteEditorScreenTest : public NotesScreensTest
{
protected:
    void chooseMenu(const QString &key)
    {
        // The entries exist only once the menu has opened, so the click on the entry has to wait
        // until it can be found on top. The key is the entry's object name.
        click(u"note_editor_more"_s);
        spinUntil([&] { return top<QAbstractButton>(key) != nullptr; });
        click(key);
    }
    QString info() const { return topText(u"note_editor_info"_s); }
    QPlainTextEdit *body() const { return top<QPlainTextEdit>(u"note-body"_s); }
    void closeEditor()
    {
        // Suits an editor that may leave without asking. When a failed save makes it ask first,
        // editorDone stays false until the question is answered, so such a test presses Escape
        // itself and handles the dialog.
        press(Qt::Key_Escape);
        spinUntil([this] { return editorDone; });
    }
};

TEST_F(NoteEditorScreenTest, ANewNoteReadsNewNoteUntilItsFirstSaveAndCountsWords)
{
    open();
    openEditor(std::nullopt);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), body()) << "a blank note starts in its body";
    EXPECT_EQ(info(), u"New note · 0 words"_s);
    typeText(u"Hello"_s);
    EXPECT_EQ(info(), u"New note · 1 word"_s);
    // The count follows each keystroke while the store is still empty: typing alone stores nothing
    // until the autosave. From that save on, the "New note" label gives way to the time of the
    // edit.
    EXPECT_TRUE(storedNotes().isEmpty());
    autosave();
    EXPECT_TRUE(info().startsWith(u"Edited "_s)) << info().toStdString();
    EXPECT_TRUE(info().endsWith(u" · 1 word"_s));
    EXPECT_EQ(topText(u"note_editor_save_state"_s), u"Saved"_s);
    typeText(u" world"_s);
    EXPECT_TRUE(info().endsWith(u" · 2 words"_s));
    closeEditor();
    reopen();
    ASSERT_EQ(storedNotes().size(), 1);
    EXPECT_EQ(storedNotes().first().body, u"Hello world"_s);
}

TEST_F(NoteEditorScreenTest, AStoredNoteAskedForWhileTheStoreOpensShowsOnceItHasOpened)
{
    open();
    const Note note = saved(u"Agenda"_s, u"items"_s);
    awaitOk(notes->close());
    // The order matters: the load must be held before openAccount() starts it, or the store could
    // be ready before the editor opens. The check on the status guards this, since with a ready
    // store the loading view would never be tried.
    holdNextLoad();
    auto opening = notes->openAccount(u"user@example.com"_s);
    ASSERT_NE(notes->status(), NotesStatus::ready);
    openEditor(note.id, std::nullopt, false);
    EXPECT_TRUE(top<QWidget>(u"note_editor_loading"_s)->isVisibleTo(window.get()));
    // The pending open is awaited only after the load is released; awaiting it sooner would wait
    // for something that is still held back.
    releaseLoad();
    awaitOk(std::move(opening));
    spinUntil([this] { return top<QPlainTextEdit>(u"note-title"_s)->isVisible(); });
    EXPECT_EQ(top<QPlainTextEdit>(u"note-title"_s)->toPlainText(), u"Agenda"_s);
    EXPECT_EQ(body()->toPlainText(), u"items"_s);
    EXPECT_EQ(topText(u"note_editor_save_state"_s), QString()) << "loading is no edit";

    // Enter in the title moves on to the end of the body.
    top<QPlainTextEdit>(u"note-title"_s)->setFocus();
    // Return must neither add a break to the title nor leave the caret at the start of the body.
    // The text typed next shows where the caret went: "items" becomes "items and more".
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), body());
    EXPECT_EQ(top<QPlainTextEdit>(u"note-title"_s)->toPlainText(), u"Agenda"_s);
    typeText(u" and more"_s);
    closeEditor();
    reopen();
    EXPECT_EQ(notes->noteById(note.id)->body, u"items and more"_s);

    // An id that the store does not know gives a message in the editor instead of a blank note.
    openEditor(u"note_gone"_s);
    EXPECT_EQ(topText(u"note_editor_missing"_s), u"This note is no longer available."_s);
}

// The footer counts from the body's paragraphs: joining, splitting and undoing them must show the
// note's own count, title included.
TEST_F(NoteEditorScreenTest, TheWordCountFollowsEditsAcrossParagraphs)
{
    open();
    const Note note = saved(u"My title"_s, u"one\ntwo three"_s);
    openEditor(note.id);
    // Two words of "My title" and three of "one\ntwo three" make 5.
    EXPECT_TRUE(info().endsWith(u" · 5 words"_s)) << info().toStdString();
    body()->setFocus();
    QTextCursor cursor = body()->textCursor();
    // "one" and the break take positions 0 to 3, so 4 is the start of "two". Backspace there
    // removes the break and joins the paragraphs to "onetwo three": two words, and with the title
    // 4. Return splits them again for 5, and the undo takes back just that split.
    cursor.setPosition(4);
    body()->setTextCursor(cursor);
    press(Qt::Key_Backspace);
    EXPECT_TRUE(info().endsWith(u" · 4 words"_s)) << "\"onetwo three\": " << info().toStdString();
    press(Qt::Key_Return);
    EXPECT_TRUE(info().endsWith(u" · 5 words"_s)) << info().toStdString();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(info().endsWith(u" · 4 words"_s)) << "after undo: " << info().toStdString();
    autosave();
    EXPECT_EQ(notes->noteById(note.id)->body, u"onetwo three"_s) << "the save reads the text as shown";
}

TEST_F(NoteEditorScreenTest, TheCharacterCountShowsNearAndAtTheLimit)
{
    open();
    // Ten characters times 18,000 make 180,000, which is 90% of the limit and already shows the
    // count. Further down, 20,001 repeats make 200,010, ten more than the body may hold, so the
    // cut must remove exactly those ten. A short body hides the count again.
    const Note near = saved(u"Long"_s, u"abcdefghi\n"_s.repeated(18'000));
    openEditor(near.id);
    EXPECT_EQ(topText(u"note_editor_characters"_s), u"180,000 / 200,000 characters"_s);
    body()->setPlainText(u"abcdefghi\n"_s.repeated(20'001));
    settle();
    EXPECT_EQ(body()->toPlainText().size(), NotesService::maxBodyLength) << "the body is cut at its limit";
    EXPECT_EQ(topText(u"note_editor_characters"_s), u"Character limit reached (200,000)"_s);
    body()->setPlainText(u"short"_s);
    settle();
    EXPECT_EQ(topText(u"note_editor_characters"_s), QString());
}

TEST_F(NoteEditorScreenTest, AStoredNoteLeftEmptyIsDeletedForGood)
{
    open();
    const Note note = saved(u"Title"_s, u"Body"_s);
    openEditor(note.id);
    EXPECT_NE(QApplication::focusWidget(), body()) << "a stored note opens without taking the focus";
    // Both fields have to be emptied: a note with a title or a body left is not an empty one. The
    // deletion is then checked in three places, among the notes, in the trash and, after
    // reopening, as a file on disk.
    top<QPlainTextEdit>(u"note-title"_s)->clear();
    body()->clear();
    closeEditor();
    spinUntil([this] { return snackText() == u"Empty note discarded"_s; });
    EXPECT_FALSE(notes->noteById(note.id));
    EXPECT_TRUE(notes->trashEntries().isEmpty()) << "deleted, not trashed";
    reopen();
    EXPECT_FALSE(notes->noteById(note.id));
    EXPECT_FALSE(QFile::exists(notePath(note.id)));
}

TEST_F(NoteEditorScreenTest, LeavingAfterAFailedSaveAsksFirst)
{
    open();
    const Note note = saved(u"Title"_s, u"kept"_s);
    openEditor(note.id);
    body()->setFocus();
    body()->moveCursor(QTextCursor::End);
    // ENOSPC is the system's error for a full disk. It stays in force to the end of the test, so
    // the second attempt to leave meets the same question, and the file can still hold only what
    // was saved before.
    failWrites(ENOSPC);
    typeText(u" and lost"_s);
    autosave();
    EXPECT_EQ(topText(u"note_editor_problem"_s),
        u"Not saved: phone storage is full. Free up some space; Stellwick tries again when you keep typing."_s);
    EXPECT_EQ(topText(u"note_editor_save_state"_s), u"Not saved"_s);

    press(Qt::Key_Escape);
    // The dialog can be the top content itself or lie somewhere inside it, so both are tried.
    spinUntil([this] {
        return top<QWidget>(u"notes_confirm_dialog"_s) != nullptr
            || topContent()->objectName() == u"notes_confirm_dialog"_s;
    });
    EXPECT_EQ(topText(u"notes_confirm_title"_s), u"Leave without saving?"_s);
    EXPECT_EQ(topText(u"notes_confirm_message"_s),
        u"Your phone storage is full, so your latest changes to this note could not be saved. If you leave now, "
        "they will be lost."_s);
    click(u"notes_confirm_cancel"_s);
    spinUntil([this] { return editor() != nullptr; });
    EXPECT_EQ(body()->toPlainText(), u"kept and lost"_s) << "Stay keeps the text";

    // The back button has to ask just as Escape did. This time the answer is to leave, which drops
    // the unsaved words.
    click(u"note_editor_back"_s);
    spinUntil([this] { return topContent()->objectName() == u"notes_confirm_dialog"_s; });
    click(u"notes_confirm_ok"_s);
    spinUntil([this] { return editorDone; });
    settle();
    // Read from the file, not from the store's notes in memory: the failed save must have left the
    // earlier body whole.
    EXPECT_EQ(QString::fromStdString(noteOnDisk(note.id)["body"].get<std::string>()), u"kept"_s);
}

TEST_F(NoteEditorScreenTest, EditedYesterdayCountsCalendarDaysAcrossTheClockChange)
{
    // Must come before the dates below are built, because a QDateTime made from a date and a time
    // is taken in the local zone. In Berlin the clocks went forward on March 30, 2025.
    const LocalTimeZone berlin("Europe/Berlin");
    open();
    struct Case
    {
        QDateTime edited;
        QString label;
    };
    const QDateTime today(QDate(2025, 3, 31), QTime(10, 0));
    // The 23:30 case is the telling one. Going 24 hours back from midnight on March 31 lands at
    // 23:00 on March 29, as an hour is skipped in between, so a count in hours would call 23:30
    // "yesterday". Counted in calendar days it is two days back and shows its date; a day in
    // another year shows the year too.
    const QList<Case> cases{
        {QDateTime(QDate(2025, 3, 31), QTime(8, 5)), u"Edited 8:05 AM"_s},
        // The day of the change has 23 hours: no midnight lies 24 hours before today's.
        {QDateTime(QDate(2025, 3, 30), QTime(12, 0)), u"Edited yesterday"_s},
        {QDateTime(QDate(2025, 3, 29), QTime(23, 30)), u"Edited Mar 29"_s},
        {QDateTime(QDate(2024, 12, 1), QTime(9, 0)), u"Edited Dec 1, 2024"_s},
    };
    for (const Case &each : cases) {
        // The note is saved with the clock at the time of the edit, and the clock moves to the
        // present before the editor opens; in the other order the label would be worked out from
        // the wrong "now". The 3 words are one in the title and two in the body.
        clock->set(each.edited);
        const Note note = saved(u"Note"_s, u"one two"_s);
        clock->set(today);
        openEditor(note.id);
        EXPECT_EQ(info(), each.label + u" · 3 words"_s);
        closeEditor();
    }
}

TEST_F(NoteEditorScreenTest, TextAndChecklistConvertByTheLineRules)
{
    open();
    struct Item
    {
        QString text;
        bool checked;
    };
    struct Case
    {
        QString body;
        QList<Item> items;
    };
    // One mark is taken off each line, no more: "- [x] word" loses its dash and keeps "[x]" as
    // plain text, unchecked. A box at the start of a line ticks the item, in either case of the
    // letter, and spaces before a bullet go with it. In the fourth case the blank line is dropped,
    // "\r\n" counts as one break, and the ticked item moves behind the open ones. An empty body
    // still gives one empty item to type in.
    const QList<Case> cases{
        {u"- [x] word"_s, {{u"[x] word"_s, false}}},
        {u"[X] word"_s, {{u"word"_s, true}}},
        {u"   * word"_s, {{u"word"_s, false}}},
        {u"[x] done\n\nopen\r\n- next"_s, {{u"open"_s, false}, {u"next"_s, false}, {u"done"_s, true}}},
        {QString(), {{QString(), false}}},
    };
    for (const Case &each : cases) {
        const Note note = saved(u"List"_s, each.body);
        openEditor(note.id);
        chooseMenu(u"note_menu_convert"_s);
        auto *list = top<ChecklistEditor>(u"note_editor_checklist"_s);
        ASSERT_TRUE(list) << each.body.toStdString();
        const QList<ChecklistItem> items = list->current();
        // Has to stop the test on a mismatch, since the loop below reads both lists by the same
        // index.
        ASSERT_EQ(items.size(), each.items.size()) << each.body.toStdString();
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].text, each.items[i].text) << each.body.toStdString();
            EXPECT_EQ(items[i].checked, each.items[i].checked) << each.body.toStdString();
        }
        closeEditor();
        reopen();
        EXPECT_EQ(notes->noteById(note.id)->kind, NoteKind::checklist);
        EXPECT_EQ(notes->noteById(note.id)->items.size(), each.items.size());
    }

    // 501 non-blank lines refuse; blank lines do not count.
    QStringList lines(501, u"line"_s);
    // Joined by empty lines, the body has 501 lines with text and 500 without. The refusal must
    // leave the text editor in place, so no checklist may be found.
    const Note tooMany = saved(u"Many"_s, lines.join(u"\n\n"_s));
    openEditor(tooMany.id);
    chooseMenu(u"note_menu_convert"_s);
    EXPECT_EQ(snackText(), u"This note has too many lines for a checklist (up to 500)."_s);
    EXPECT_FALSE(top<ChecklistEditor>(u"note_editor_checklist"_s));
    closeEditor();

    // A line longer than an item holds refuses too: nothing of it is cut away.
    const QString paragraph = u"one line\n"_s + QString(6000, u'w');
    const Note tooLong = saved(u"Long"_s, paragraph);
    openEditor(tooLong.id);
    chooseMenu(u"note_menu_convert"_s);
    EXPECT_EQ(snackText(), u"This note has a line too long for a checklist (up to 5,000 characters)."_s);
    EXPECT_FALSE(top<ChecklistEditor>(u"note_editor_checklist"_s));
    EXPECT_EQ(body()->toPlainText(), paragraph);
    closeEditor();
    reopen();
    EXPECT_EQ(notes->noteById(tooLong.id)->kind, NoteKind::text);
    // The first line alone would fit an item, so this also shows that a refused conversion is not
    // carried out in part: kind and body are stored as they were.
    EXPECT_EQ(notes->noteById(tooLong.id)->body, paragraph);

    // A checklist turns into text without its ticks, its old body after a blank line.
    Note checklist = notes->newDraft({.title = u"Trip"_s, .body = u"  old notes "_s, .kind = NoteKind::checklist});
    // The spaces around " tickets " and around the old body are there to be trimmed. The result is
    // "pack", "tickets", an empty line and "old notes", with no sign that the second item was
    // ticked.
    checklist.items = {ChecklistItem::create(u"pack"_s), ChecklistItem::create(u" tickets "_s)};
    checklist.items[1].checked = true;
    awaitOk(notes->saveNote(checklist));
    openEditor(checklist.id);
    chooseMenu(u"note_menu_convert"_s);
    EXPECT_EQ(body()->toPlainText(), u"pack\ntickets\n\nold notes"_s);
    closeEditor();
    reopen();
    const Note converted = *notes->noteById(checklist.id);
    EXPECT_EQ(converted.kind, NoteKind::text);
    EXPECT_EQ(converted.body, u"pack\ntickets\n\nold notes"_s);
    EXPECT_TRUE(converted.items.isEmpty());
}

// No-break spaces are the note's own characters: saving an edit keeps them in the title, the
// body and a checklist item.
TEST_F(NoteEditorScreenTest, NoBreakSpacesStayAsStored)
{
    // QPlainTextEdit::toPlainText() turns U+00A0 into an ordinary space, so a save that read the
    // fields that way would change the text without any edit to it. An edit is made on purpose,
    // away from the no-break space, because only a changed note gets written.
    open();
    const QString title = u"Room\u00a0101"_s;
    const Note text = saved(title, u"10\u00a0km"_s);
    openEditor(text.id);
    body()->setFocus();
    body()->moveCursor(QTextCursor::End);
    typeText(u" run"_s);
    autosave();
    EXPECT_EQ(notes->noteById(text.id)->body, u"10\u00a0km run"_s);
    EXPECT_EQ(notes->noteById(text.id)->title, title);
    closeEditor();

    Note list = notes->newDraft({.title = title, .kind = NoteKind::checklist});
    list.items = {ChecklistItem::create(u"5\u00a0kg"_s)};
    awaitOk(notes->saveNote(list));
    openEditor(list.id);
    auto *item = top<ChecklistItemField>(QString());
    ASSERT_TRUE(item);
    item->setFocus();
    item->moveCursor(QTextCursor::End);
    typeText(u" flour"_s);
    autosave();
    ASSERT_EQ(notes->noteById(list.id)->items.size(), 1);
    EXPECT_EQ(notes->noteById(list.id)->items.first().text, u"5\u00a0kg flour"_s);
    EXPECT_EQ(notes->noteById(list.id)->title, title);
    closeEditor();
}

// Line and paragraph separators are the note's own characters as well: an edit keeps them in the
// title, the body and a checklist item, where they neither read as line breaks nor split it.
TEST_F(NoteEditorScreenTest, LineAndParagraphSeparatorsStayAsStored)
{
    // toPlainText() gives both U+2028 and U+2029 back as "\n", so reading the body that way would
    // store "Day one\nby train\nDay two too". The title is not touched here, yet it is saved along
    // with the edited body and must come through the same.
    open();
    const QString title = u"Trip\u2028plan\u2029B"_s;
    const Note text = saved(title, u"Day one\u2028by train\u2029Day two"_s);
    openEditor(text.id);
    body()->setFocus();
    body()->moveCursor(QTextCursor::End);
    typeText(u" too"_s);
    autosave();
    EXPECT_EQ(notes->noteById(text.id)->body, u"Day one\u2028by train\u2029Day two too"_s);
    EXPECT_EQ(notes->noteById(text.id)->title, title);
    closeEditor();

    Note list = notes->newDraft({.title = title, .kind = NoteKind::checklist});
    list.items = {ChecklistItem::create(u"bags\u2028and\u2029coats"_s)};
    awaitOk(notes->saveNote(list));
    openEditor(list.id);
    auto *item = top<ChecklistItemField>(QString());
    ASSERT_TRUE(item);
    item->setFocus();
    item->moveCursor(QTextCursor::End);
    typeText(u"!"_s);
    autosave();
    // One item before the edit and one after: a separator taken for a line break would have split
    // the text into three.
    ASSERT_EQ(notes->noteById(list.id)->items.size(), 1);
    EXPECT_EQ(notes->noteById(list.id)->items.first().text, u"bags\u2028and\u2029coats!"_s);
    EXPECT_EQ(notes->noteById(list.id)->title, title);
    closeEditor();
}

// An item whose text wraps shows all of it: its row grows with the lines, on a phone's width and
// on the desktop window's smallest.
TEST_F(NoteEditorScreenTest, AWrappedChecklistItemShowsAllItsLines)
{
    open();
    Note list = notes->newDraft({.title = u"Packing"_s, .kind = NoteKind::checklist});
    list.items = {ChecklistItem::create(u"Passport, boarding passes, the charger for the laptop, two adapters for the "
                                        u"sockets there, the booking of the hotel, printed, the tickets for the museum "
                                        u"on Sunday and the address of the restaurant by the harbour"_s),
        ChecklistItem::create(u"Towels"_s)};
    awaitOk(notes->saveNote(list));
    openEditor(list.id);
    // The same two fields are measured through all the sizes and both themes; index 0 is the long
    // item and 1 the short one, in the order they were stored.
    const QList<ChecklistItemField *> fields = topContent()->findChildren<ChecklistItemField *>();
    ASSERT_EQ(fields.size(), 2);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // Going back to 420 after 760 checks that a row which got shorter in the wide window grows
        // again when its text wraps into more lines.
        for (const int width : {420, 760, 420}) {
            window->resize(width, 860);
            // The navigator is given the new size by hand, together with the window, so that the
            // page is laid out at the width under test.
            navigator->resize(window->size());
            settle();
            const std::string at = "at " + std::to_string(width);
            // The helper's result is the number of lines shown: at least three for the long text
            // at each width, exactly one for "Towels". Comparing the heights as well catches rows
            // that all grow to the size of the longest.
            EXPECT_GE(expectWholeTextShown(*fields[0], "the long item " + at), 3);
            EXPECT_EQ(expectWholeTextShown(*fields[1], "the short item " + at), 1);
            EXPECT_LE(fields[1]->height(), fields[0]->height() / 2) << "the short item keeps one line " << at;
        }
        saveScreenshot(*window, dark ? u"note_editor_wrapped_item_dark"_s : u"note_editor_wrapped_item_light"_s);
    }
    AppColors::setDark(true);
    closeEditor();
}

// In the smallest window, a long folder path shortens in the middle with "…" and leaves the pin and
// "More options" whole; the chip shows the folder's icon in its colour, or a grey open folder.
TEST_F(NoteEditorScreenTest, ALongFolderPathLeavesTheBarWholeInTheSmallestWindow)
{
    open();
    // Parent and child get different colours, red and teal, so the chip's colour tells which
    // folder it was taken from: it has to be the one the note lies in, not the one at the root of
    // the path.
    NoteFolder course = folder(QString(60, u'C'));
    course.colorKey = u"red"_s;
    awaitOk(notes->updateFolder(course));
    NoteFolder week = folder(u"Week one of the lectures on heat and kinetic theory"_s, course.id);
    week.iconKey = u"science"_s;
    week.colorKey = u"teal"_s;
    awaitOk(notes->updateFolder(week));
    const Note filed = saved(u"Lab report"_s, u"Measure twice"_s, week.id);
    const Note loose = saved(u"Loose"_s, u"No folder"_s);
    window->resize(760, 560);
    navigator->resize(window->size());
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        openEditor(filed.id);
        const auto *chip = top<NoteFolderChip>(u"note_editor_folder"_s);
        const auto *pin = top(u"note_editor_pin"_s);
        const auto *more = top(u"note_editor_more"_s);
        ASSERT_TRUE(chip && pin && more);
        // topRight() is the last pixel inside a widget, so a strict "less than" against the next
        // one's left edge means that they do not overlap.
        const auto right
            = [&](const QWidget *widget) { return widget->mapTo(window.get(), widget->rect().topRight()).x(); };
        const auto left = [&](const QWidget *widget) { return widget->mapTo(window.get(), QPoint()).x(); };
        EXPECT_LT(right(chip), left(pin));
        EXPECT_LT(right(pin), left(more));
        EXPECT_LT(right(more), window->width());
        // shownLabel() is the text after shortening, label() the full path. The start of the
        // parent's name and the end of the child's both have to survive, and the shortened text
        // must fit the width the chip really has.
        EXPECT_TRUE(chip->shownLabel().contains(u"…"_s)) << chip->shownLabel().toStdString();
        EXPECT_TRUE(chip->shownLabel().startsWith(u"CCC"_s));
        EXPECT_TRUE(chip->shownLabel().endsWith(u"kinetic theory"_s));
        EXPECT_LE(chip->fontMetrics().horizontalAdvance(chip->shownLabel()), chip->width());
        EXPECT_EQ(chip->label(), course.name + u" / "_s + week.name);
        EXPECT_EQ(chip->icon(), FolderIcons::of(u"science"_s));
        EXPECT_EQ(chip->iconColor(), QColor::fromRgba(NoteColors::of(u"teal"_s).accent));
        saveScreenshot(*window, dark ? u"note_editor_long_folder_dark"_s : u"note_editor_long_folder_light"_s);
        closeEditor();

        openEditor(loose.id);
        // The chip found before belonged to the editor that was just closed, so it is looked up
        // again in the new one.
        chip = top<NoteFolderChip>(u"note_editor_folder"_s);
        EXPECT_EQ(chip->shownLabel(), u"No folder"_s);
        EXPECT_EQ(chip->icon(), u"folder_open"_s);
        EXPECT_EQ(chip->iconColor(), AppColors::pick(0xFF94A3B8, 0xFF64748B));
        closeEditor();
    }
    AppColors::setDark(true);
}

TEST_F(NoteEditorScreenTest, MetadataChangesStoreADraftAtOnceAndSharingEndsWithItsFailure)
{
    open();
    const NoteFolder work = folder(u"Work"_s);
    const NoteFolder sub = folder(u"Sub"_s, work.id);
    Note draft = notes->newDraft({.folderId = sub.id});
    openEditor(std::nullopt, draft);
    EXPECT_EQ(top<NoteFolderChip>(u"note_editor_folder"_s)->label(), u"Work / Sub"_s);
    chooseMenu(u"note_menu_share"_s);
    // Nothing has been typed in the draft yet, so there is no text to hand over and the share ends
    // before any menu is asked for.
    spinUntil([this] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), u"Nothing to share yet"_s);

    body()->setFocus();
    typeText(u"to share"_s);
    click(u"note_editor_pin"_s);
    // No autosave() here: the pin alone has to bring the draft into the store, with the text typed
    // so far.
    spinUntil([&] { return notes->noteById(draft.id).has_value(); });
    EXPECT_TRUE(notes->noteById(draft.id)->pinned) << "a pin on a never-saved draft stores it without a pause";
    EXPECT_EQ(top<QAbstractButton>(u"note_editor_pin"_s)->toolTip(), u"Unpin"_s);

    chooseMenu(u"note_menu_share"_s);
    // Waits for the exact message, as the earlier one may still be showing and would satisfy a
    // check for any text. With text to share the editor gets as far as the share menu, and the
    // failure to open it must be told.
    spinUntil([this] { return snackText() == u"Could not open the share menu"_s; });
    closeEditor();

    // Pinning an archived note takes it out of the archive.
    Note archived = saved(u"Old"_s, u"text"_s);
    awaitOk(notes->setArchived({archived.id}, true));
    openEditor(archived.id);
    click(u"note_editor_pin"_s);
    autosave();
    EXPECT_TRUE(notes->noteById(archived.id)->pinned);
    EXPECT_FALSE(notes->noteById(archived.id)->archived);
    closeEditor();
    reopen();
    EXPECT_TRUE(notes->noteById(draft.id)->pinned);
    EXPECT_FALSE(notes->noteById(archived.id)->archived);
}

TEST_F(NoteEditorScreenTest, AnArchivedNoteOpensFromTheArchiveAndUnarchivesInPlace)
{
    open();
    const Note note = saved(u"Filed"_s, u"away"_s);
    awaitOk(notes->setArchived({note.id}, true));
    NotesArchiveScreen::open(navigator->routes().first()->content(), *notes);
    settle();
    auto *row = top<NotesArchiveRow>(u"archive-"_s + note.id);
    ASSERT_TRUE(row);
    // The row's signal is emitted directly, in place of a tap on it.
    Q_EMIT row->openRequested();
    settle();
    ASSERT_TRUE(editor());
    EXPECT_EQ(body()->toPlainText(), u"away"_s);
    chooseMenu(u"note_menu_archive"_s);
    EXPECT_EQ(snackText(), u"Note unarchived"_s);
    ASSERT_TRUE(editor()) << "unarchiving keeps the note open";
    spinUntil([&] { return !notes->noteById(note.id)->archived; });
    // This editor was opened by the archive row and not through openEditor(), so the wait is for
    // the editor to leave the top, not for editorDone.
    press(Qt::Key_Escape);
    spinUntil([this] { return editor() == nullptr; });
    reopen();
    EXPECT_FALSE(notes->noteById(note.id)->archived);
}

TEST_F(NoteEditorScreenTest, MakeACopyReplacesTheEditorWithTheCopy)
{
    open();
    const Note note = saved(u"Plan"_s, u"steps"_s);
    openEditor(note.id);
    chooseMenu(u"note_menu_copy"_s);
    spinUntil([this] { return snackText() == u"Copy made. You are editing the copy."_s; });
    // Two routes are the first page and one editor. A third would mean that the copy was opened
    // above the original, and leaving it would lead back there.
    ASSERT_EQ(navigator->routes().size(), 2) << "the copy's editor took the page's place";
    EXPECT_EQ(top<QPlainTextEdit>(u"note-title"_s)->toPlainText(), u"Plan (copy)"_s);
    closeEditor();
    reopen();
    EXPECT_EQ(storedNotes().size(), 2);
}

TEST_F(NoteEditorScreenTest, AnUntouchedTemplateIsNeverStoredNorMoved)
{
    open();
    // The draft has a title and prompts in its body, yet it counts as untouched until something is
    // typed. It therefore has no stored note that could be archived or copied, and both menu
    // entries must say so and leave the editor open.
    const Note draft = notes->newDraft({.title = u"Reflection · Mar 3 · 25 min"_s,
        .body = u"What did I finish?\n\n\nNext step:\n"_s,
        .origin = NoteOrigin::reflection});
    openEditor(std::nullopt, draft);
    chooseMenu(u"note_menu_archive"_s);
    spinUntil([this] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), u"This note could not be saved, so it was not moved."_s);
    ASSERT_TRUE(editor()) << "the editor stays";
    chooseMenu(u"note_menu_copy"_s);
    spinUntil([this] { return snackText() == u"Could not make a copy"_s; });
    closeEditor();
    reopen();
    EXPECT_TRUE(storedNotes().isEmpty());
}

TEST_F(NoteEditorScreenTest, ArchiveAndTrashOfferUndoOnlyWhenTheyWorked)
{
    open();
    const Note note = saved(u"Keep"_s, u"me"_s);
    openEditor(note.id);
    chooseMenu(u"note_menu_trash"_s);
    spinUntil([this] { return editorDone; });
    EXPECT_EQ(snackText(), u"Note moved to trash"_s);
    EXPECT_TRUE(snackOffersUndo());
    // The editor is gone by now, so the undo button is searched for under the navigator, where the
    // message outlives the page. Undo is done once the note has no trash time any more.
    QTest::mouseClick(navigator->findChild<QAbstractButton *>(u"snack_bar_action"_s), Qt::LeftButton);
    spinUntil([&] { return !notes->noteById(note.id)->trashedAt; });

    openEditor(note.id);
    failWrites(ENOSPC);
    chooseMenu(u"note_menu_archive"_s);
    // The editor closes even though the write fails, so the message about the full disk appears on
    // the page below. The log line is compared by its beginning only, as the error's own wording
    // follows it.
    spinUntil([this] { return editorDone; });
    spinUntil([this] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), u"Your phone is out of space. Free some space and try again."_s);
    EXPECT_FALSE(snackOffersUndo()) << "nothing was archived on disk to undo";
    const QStringList lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
        [](const QString &line) { return line.startsWith(u"[NoteEditor] Note archived failed: "_s); }));
}

TEST_F(NoteEditorScreenTest, RestoreSaysNoteRestoredOnlyWhenItWorked)
{
    open();
    const Note note = saved(u"Old"_s, u"text"_s);
    awaitOk(notes->trash({note.id}));
    openEditor(note.id);
    // A note in the trash can be read but not changed: the banner takes the place of the menu and
    // the body is read-only.
    EXPECT_TRUE(top<QWidget>(u"note_editor_trash_banner"_s)->isVisible());
    EXPECT_FALSE(top<QWidget>(u"note_editor_more"_s)->isVisible());
    EXPECT_TRUE(body()->isReadOnly());

    failWrites(ENOSPC);
    click(u"note_editor_restore"_s);
    spinUntil([this] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), u"Your phone is out of space. Free some space and try again."_s);
    // A failed restore must leave the editor in its trash state, so that the same button can be
    // pressed again once writes work.
    EXPECT_TRUE(top<QWidget>(u"note_editor_trash_banner"_s)->isVisible());

    stopFailing();
    click(u"note_editor_restore"_s);
    // The failure message may still be up at this point, so the wait names the text it expects.
    spinUntil([this] { return snackText() == u"Note restored"_s; });
    EXPECT_FALSE(top<QWidget>(u"note_editor_trash_banner"_s)->isVisible());
    EXPECT_TRUE(top<QWidget>(u"note_editor_more"_s)->isVisible());
    EXPECT_FALSE(body()->isReadOnly());
    closeEditor();
    reopen();
    EXPECT_FALSE(notes->noteById(note.id)->trashedAt);
}

} // namespace
