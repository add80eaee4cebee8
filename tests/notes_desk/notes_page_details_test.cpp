/*
 * Checks the details of the open note, the checklist editor and the folder sheets by working their
 * widgets and then reading the store. Most of the flow is shared: notes are saved, showPage()
 * builds the window, select() opens a note, and input events change it. Edits sit in the editor's
 * draft until flushEditor() writes them, so the flush comes before a look at the stored text or
 * items. A reopen() after it shows that the change reached the disk and not just memory. Theme
 * colours are global state, so tests that switch them set them back at the end.
 */
#include "notes_page_fixture.h"

#include "data/vault_folder_icons.h"
#include "data/vault_note_colors.h"
#include "desktop/notes/desk_notes_folder_pane.h"
#include "desktop/notes/desk_notes_nav_row.h"
#include "desktop/notes/desktop_note_editor.h"
#include "field_checks.h"
#include "notes_files.h"
#include "screenshots.h"
#include "state/notes/note_draft_controller.h"
#include "ui/app_colors.h"
#include "ui/app_theme.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/checklist_item_field.h"
#include "widgets/notes/checklist_row.h"
#include "widgets/notes/note_folder_chip.h"
#include "widgets/notes/notes_notice_banner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {

TEST_F(NotesPageTest, UnreadableNotesBannerGoesForGoodOnceDismissed)
{
    open();
    QList<Note> stored;
    for (int note = 0; note < 3; ++note)
        stored.append(saved(u"note %1"_qs.arg(note), u"words"_qs));
    // The store is closed before the files are damaged, so that the next open() has to read them
    // from disk.
    awaitOk(notes->close());
    // Cuts the content off in the middle of a string, so that no file parses as a note.
    for (const Note &note : stored)
        notes_files::write(notePath(note.id), "{half a no");
    open();
    showPage();
    auto *banner = find<NotesNoticeBanner>(u"desk_notes_unreadable_banner"_qs);
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->message(), u"3 notes couldn't be read. They were set aside, not deleted."_qs);
    QTest::mouseClick(find(u"notes_banner_dismiss"_qs), Qt::LeftButton);
    EXPECT_FALSE(banner->isVisible());
    // A new note changes the store and makes the page refresh, which must not bring the dismissed
    // banner back.
    saved(u"later"_qs);
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(NotesPageTest, CtrlSSavesAtOnceEvenWithoutAChange)
{
    open();
    const Note note = saved(u"Kept"_qs, u"as is"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    // Records the draft's states in order, since "saving" may pass too quickly to be seen by
    // polling.
    std::vector<DraftSaveState> states;
    QObject::connect(&editor()->draft(), &NoteDraftController::stateChanged, page,
        [&] { states.push_back(editor()->draft().state()); });
    const qint64 writtenAt = QFileInfo(notePath(note.id)).lastModified().toMSecsSinceEpoch();
    find(u"desk-note-body"_qs)->setFocus();
    QTest::keyClick(find(u"desk-note-body"_qs), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return labelText(u"note_save_status"_qs) == u"Saved"_qs; }));
    // The user sees a full save, yet the file's time and the note's updatedAt stay the same.
    // Pressing Ctrl+S on an unchanged note therefore does not move it up a list sorted by last
    // edit.
    EXPECT_EQ(states, (std::vector{DraftSaveState::saving, DraftSaveState::saved}));
    EXPECT_EQ(QFileInfo(notePath(note.id)).lastModified().toMSecsSinceEpoch(), writtenAt);
    EXPECT_EQ(notes->noteById(note.id)->updatedAt, note.updatedAt);
}

// No-break spaces are the note's own characters: the editor neither reloads a note holding them
// at every change in the store (the caret would jump) nor rewrites them when it saves.
TEST_F(NotesPageTest, NoBreakSpacesStayAsStored)
{
    // QPlainTextEdit::toPlainText() turns no-break spaces into plain ones. An editor that compared
    // or saved that text would see a difference from the stored note where the user made none.
    open();
    const QString title = u"Room\u00a0101"_qs;
    const Note note = saved(title, u"10\u00a0km\nthen 5\u00a0km"_qs);
    Note other = saved(u"Other"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    auto *body = find<QPlainTextEdit>(u"desk-note-body"_qs);
    body->setFocus();
    QTextCursor caret = body->textCursor();
    // Position 4 lies between "k" and "m", counting the no-break space as one character. The "!"
    // typed later lands there and gives "k!m".
    caret.setPosition(4);
    body->setTextCursor(caret);

    // Saves a different note, so the store reports a change while the open one stays the same.
    other.body = u"a change elsewhere in the store"_qs;
    awaitOk(notes->saveNote(other));
    settle();
    EXPECT_EQ(body->textCursor().position(), 4);

    typeText(u"!"_qs);
    flushEditor();
    EXPECT_EQ(notes->noteById(note.id)->body, u"10\u00a0k!m\nthen 5\u00a0km"_qs);
    EXPECT_EQ(notes->noteById(note.id)->title, title);
}

// Line and paragraph separators are the note's own characters too: saves elsewhere in the store
// leave the open editor alone (its text, caret and undo history), and an edit keeps them.
TEST_F(NotesPageTest, LineAndParagraphSeparatorsStayAsStored)
{
    // Here toPlainText() would turn both separators into line feeds, and the stored text could no
    // longer be told from one with ordinary line breaks.
    open();
    const QString title = u"Trip\u2028plan"_qs;
    const Note note = saved(title, u"Day one\u2028by train\u2029Day two\nby bus"_qs);
    Note other = saved(u"Other"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    auto *body = find<QPlainTextEdit>(u"desk-note-body"_qs);
    body->setFocus();
    QTextCursor caret = body->textCursor();
    // Position 3 is right after "Day"; typing "!" moves the caret to 4, where it must still be
    // after the saves below.
    caret.setPosition(3);
    body->setTextCursor(caret);
    typeText(u"!"_qs);
    flushEditor();
    const QString typed = u"Day! one\u2028by train\u2029Day two\nby bus"_qs;
    ASSERT_EQ(notes->noteById(note.id)->body, typed);
    EXPECT_EQ(notes->noteById(note.id)->title, title);
    // Makes sure there is an undo step to lose, or the later check on the history would prove
    // nothing.
    ASSERT_TRUE(body->document()->isUndoAvailable());

    const QTextDocument *document = body->document();
    // The body differs in each round, so that all five saves are real changes.
    for (int save = 0; save < 5; ++save) {
        other.body = u"change %1 elsewhere in the store"_qs.arg(save);
        awaitOk(notes->saveNote(other));
        settle();
    }
    // Two ways of reloading are caught here: a new document would change the pointer, and
    // setPlainText() on the old one would clear the undo history.
    EXPECT_EQ(body->document(), document);
    EXPECT_EQ(body->textCursor().position(), 4) << "the caret stays after the typed character";
    EXPECT_TRUE(body->document()->isUndoAvailable()) << "the undo history is kept";
    // A dirty draft here would mean that the editor reads its own text back differently from what
    // is stored.
    EXPECT_FALSE(editor()->draft().dirty());

    // Undoing the "!" has to give back the first text with both separators, so the undo steps must
    // keep them too.
    body->undo();
    flushEditor();
    EXPECT_EQ(notes->noteById(note.id)->body, u"Day one\u2028by train\u2029Day two\nby bus"_qs);
}

// An item whose text wraps shows all of it: its row grows with the lines, also when the pane
// narrows under it and widens again.
TEST_F(NotesPageTest, AWrappedChecklistItemShowsAllItsLines)
{
    open();
    Note note = notes->newDraft({.title = u"Packing"_qs, .kind = NoteKind::checklist});
    note.items = {ChecklistItem::create(u"Passport, boarding passes, the charger for the laptop, two adapters for the "
                                        u"sockets there and the booking of the hotel, printed"_qs),
        ChecklistItem::create(u"Towels"_qs)};
    awaitOk(notes->saveNote(note));
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPage(1000);
        awaitOrFail(page->select(note.id));
        settle();
        // showPage() has replaced the window, so these are the fields of this round's page, one
        // for each item.
        const QList<ChecklistItemField *> fields = window->findChildren<ChecklistItemField *>();
        ASSERT_EQ(fields.size(), 2);
        // Narrowing makes the long text wrap more; going back to 1000 checks that the rows follow
        // in that direction as well.
        for (const int width : {1000, 760, 1000}) {
            window->resize(width, 800);
            // The navigator is sized by hand along with the window, as showPage() does.
            navigator->resize(window->size());
            settle();
            const std::string at = "at " + std::to_string(width);
            EXPECT_GE(expectWholeTextShown(*fields[0], "the long item " + at), 3);
            EXPECT_EQ(expectWholeTextShown(*fields[1], "the short item " + at), 1);
            // Catches rows that share out the spare height: the short item may take at most half
            // of what the long one needs.
            EXPECT_LE(fields[1]->height(), fields[0]->height() / 2) << "the short item keeps one line " << at;
        }
        saveScreenshot(*window, dark ? u"notes_desk_wrapped_item_dark"_qs : u"notes_desk_wrapped_item_light"_qs);
    }
    // The theme outlives this test, so it goes back to dark for those that run after it.
    AppColors::setDark(true);
}

// The title, the meta line under it and the body start their text at one left edge, in a text
// note and in a checklist's header.
TEST_F(NotesPageTest, TitleMetaLineAndBodyShareOneLeftEdge)
{
    open();
    const Note text = saved(u"Trip"_qs, u"Day one"_qs);
    Note list = notes->newDraft({.title = u"Packing"_qs, .kind = NoteKind::checklist});
    list.items = {ChecklistItem::create(u"Towels"_qs)};
    awaitOk(notes->saveNote(list));
    showPage();
    // Where a field's first character is drawn, in the editor's coordinates.
    const auto fieldLeft = [this](const QPlainTextEdit *field) {
        // A fresh cursor stands at position 0, so its rectangle marks the first character's left
        // edge. The rectangle is in viewport coordinates and is mapped from there, which takes in
        // the frame and margins of the field.
        const QRect caret = field->cursorRect(QTextCursor(field->document()));
        return field->viewport()->mapTo(editor(), caret.topLeft()).x();
    };
    const auto labelLeft = [this](const QLabel *label) {
        // QLabel keeps its margin inside the contents rectangle, so the margin is added to reach
        // the text.
        return label->mapTo(editor(), label->contentsRect().topLeft()).x() + label->margin();
    };
    for (const Note &note : {text, list}) {
        awaitOrFail(page->select(note.id));
        settle();
        const auto *title = find<QPlainTextEdit>(u"desk-note-title"_qs);
        const auto *meta = find<QLabel>(u"desk-note-meta"_qs);
        ASSERT_TRUE(title && meta);
        EXPECT_EQ(labelLeft(meta), fieldLeft(title)) << note.title.toStdString();
        // A checklist has no body field to compare, so for it the title and the meta line are
        // enough.
        if (note.kind == NoteKind::text) {
            EXPECT_EQ(fieldLeft(find<QPlainTextEdit>(u"desk-note-body"_qs)), fieldLeft(title));
        }
    }
}

TEST_F(NotesPageTest, ConvertingATextNoteReadsItsMarks)
{
    open();
    // Three kinds of mark: a dash, a ticked box, and an empty box with no space after it. None of
    // them may remain in the item texts.
    const Note note = saved(u"Shop"_qs, u"- milk\n[x] eggs\n[ ]bread"_qs);
    showPage();
    awaitOrFail(page->select(note.id));
    QTest::mouseClick(find(u"desk_note_convert"_qs), Qt::LeftButton);
    flushEditor();
    reopen();
    const Note stored = *notes->noteById(note.id);
    ASSERT_EQ(stored.kind, NoteKind::checklist);
    ASSERT_EQ(stored.items.size(), 3);
    EXPECT_EQ(stored.items[0].text, u"milk"_qs);
    // Ticked items go behind the open ones, so "eggs" moves from second to last and "bread" takes
    // its place.
    EXPECT_EQ(stored.items[1].text, u"bread"_qs);
    EXPECT_EQ(stored.items[2].text, u"eggs"_qs);
    EXPECT_TRUE(stored.items[2].checked);
    // The text now lives in the items, and the body is emptied so that it is not stored twice.
    EXPECT_TRUE(stored.body.isEmpty());
}

TEST_F(NotesPageTest, ConvertingKeepsEveryCharacterOrRefuses)
{
    open();
    // The second line is one character over the limit of 5,000. The first would convert without
    // trouble, so a conversion that stopped halfway would show.
    const QString paragraph = u"- short\n"_qs + QString(5001, u'w');
    const Note note = saved(u"Essay"_qs, paragraph);
    showPage();
    awaitOrFail(page->select(note.id));
    QTest::mouseClick(find(u"desk_note_convert"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return snackText() == u"This note has a line too long for a checklist (up to 5,000 characters)."_qs; }));
    EXPECT_FALSE(find<ChecklistEditor>(u"checklist_editor"_qs));
    // Even after a flush the note must be the old one, with the "- " mark still in its text.
    flushEditor();
    reopen();
    EXPECT_EQ(notes->noteById(note.id)->kind, NoteKind::text);
    EXPECT_EQ(notes->noteById(note.id)->body, paragraph);
}

TEST_F(NotesPageTest, DeleteCheckedOffersUndoAndTheCapIsAnnounced)
{
    open();
    Note note = notes->newDraft({.title = u"List"_qs, .kind = NoteKind::checklist});
    // Empties whatever items the draft starts with, so the loop alone sets the count to exactly
    // 500.
    note.items.clear();
    for (int item = 0; item < 500; ++item) {
        ChecklistItem each = ChecklistItem::create(u"item %1"_qs.arg(item));
        // Items 0 to 2 are ticked. The partition below moves them to positions 497 to 499 and
        // keeps their order.
        each.checked = item < 3;
        note.items.append(each);
    }
    // Unchecked items come first in a stored checklist.
    std::stable_partition(
        note.items.begin(), note.items.end(), [](const ChecklistItem &item) { return !item.checked; });
    awaitOk(notes->saveNote(note));
    showPage();
    awaitOrFail(page->select(note.id));
    auto *list = find<ChecklistEditor>(u"checklist_editor"_qs);
    ASSERT_TRUE(list);
    // The list is full, so adding must give the message and leave the items alone.
    QTest::mouseClick(find(u"checklist_add"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"A checklist can hold up to 500 items."_qs; }));

    QTest::mouseClick(find(u"checklist_checked_menu"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"checklist_delete_checked"_qs) != nullptr; }));
    QTest::mouseClick(inDialog(u"checklist_delete_checked"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Deleted 3 checked items"_qs; }));
    // Writes the deletion before it is undone: 500 less the 3 ticked items leaves 497.
    flushEditor();
    EXPECT_EQ(notes->noteById(note.id)->items.size(), 497);
    // This is the undo button of the message. It has to work although the deletion has already
    // been saved.
    QTest::mouseClick(find(u"snack_bar_action"_qs), Qt::LeftButton);
    settle();
    flushEditor();
    reopen();
    const Note stored = *notes->noteById(note.id);
    ASSERT_EQ(stored.items.size(), 500);
    // The count alone would not show where the items went; a ticked item at the end shows they
    // returned behind the open ones.
    EXPECT_TRUE(stored.items[499].checked);
}

TEST_F(NotesPageTest, PinAndColourFromTheEditorReachTheDisk)
{
    open();
    Note note = saved(u"Tinted"_qs);
    // The note starts archived because pinning it must also take it out of the archive; the badge
    // has to vanish at once.
    note.archived = true;
    awaitOk(notes->saveNote(note));
    showPage();
    awaitOrFail(page->select(note.id));
    EXPECT_TRUE(find(u"desk_note_archived"_qs)->isVisible());
    QTest::mouseClick(find(u"desk_note_pin"_qs), Qt::LeftButton);
    EXPECT_FALSE(find(u"desk_note_archived"_qs)->isVisible());
    // Without a colour the icon follows a theme changed while the note is open.
    const bool dark = AppColors::isDark();
    AppColors::setDark(!dark);
    EXPECT_EQ(find(u"desk_note_color"_qs)->palette().color(QPalette::ButtonText),
        QColor::fromRgba(AppTheme::current().onSurface));
    AppColors::setDark(dark);
    QTest::mouseClick(find(u"desk_note_color"_qs), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"note-color-red"_qs) != nullptr; }));
    // A note without a colour shows the default swatch as chosen.
    EXPECT_TRUE(inDialog<QAbstractButton>(u"note-color-default"_qs)->isChecked());
    QTest::mouseClick(inDialog(u"note-color-red"_qs), Qt::LeftButton);
    // Waits for the store and not for the button, since picking a colour is saved without a flush.
    ASSERT_TRUE(waitUntil([&] { return notes->noteById(note.id)->colorKey == u"red"_qs; }));
    EXPECT_EQ(find<QAbstractButton>(u"desk_note_color"_qs)->toolTip(), u"Colour: Red"_qs);
    flushEditor();
    reopen();
    const Note stored = *notes->noteById(note.id);
    EXPECT_TRUE(stored.pinned);
    EXPECT_FALSE(stored.archived);
    EXPECT_EQ(stored.colorKey, u"red"_qs);
}

TEST_F(NotesPageTest, FolderEditorCreatesAndRestylesFolders)
{
    open();
    const NoteFolder home = folder(u"Home"_qs);
    showPage();
    page->folderPane()->newFolder();
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-name-field"_qs) != nullptr; }));
    auto *name = inDialog<QLineEdit>(u"folder-name-field"_qs);
    // Spaces alone count as no name, because the name is trimmed before it is checked.
    QTest::keyClicks(name, u"   "_qs);
    EXPECT_EQ(inDialog<QLabel>(u"folder_editor_error"_qs)->text(), u"Give the folder a name"_qs);
    name->clear();
    // Differs from "Home" only in case and is still refused, so names are compared without regard
    // to case.
    QTest::keyClicks(name, u"home"_qs);
    EXPECT_EQ(inDialog<QLabel>(u"folder_editor_error"_qs)->text(), u"A folder with this name already exists here"_qs);
    name->clear();
    QTest::keyClicks(name, u"  Work  "_qs);
    QTest::mouseClick(inDialog(u"folder-icon-book"_qs), Qt::LeftButton);
    QTest::mouseClick(inDialog(u"folder-color-red"_qs), Qt::LeftButton);
    QTest::mouseClick(inDialog(u"folder_editor_save"_qs), Qt::LeftButton);
    // Saving a new folder also opens it, which is how the test learns the id of the folder it
    // made.
    ASSERT_TRUE(waitUntil([&] { return page->view() == NotesView::folder; }));
    const NoteFolder work = *notes->folderById(page->folderId());
    EXPECT_EQ(work.name, u"Work"_qs);
    EXPECT_EQ(work.iconKey, u"book"_qs);
    EXPECT_EQ(work.colorKey, u"red"_qs);

    // Renaming "Home" to "HOME" would clash with itself under the case rule above, so the check
    // for duplicates has to leave out the folder being edited.
    page->folderPane()->editFolder(home);
    ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-name-field"_qs) != nullptr; }));
    EXPECT_EQ(inDialog<QLabel>(u"folder_editor_title"_qs)->text(), u"Edit folder"_qs);
    name = inDialog<QLineEdit>(u"folder-name-field"_qs);
    name->selectAll();
    QTest::keyClicks(name, u"HOME"_qs);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return notes->folderById(home.id)->name == u"HOME"_qs; }));
    reopen();
    EXPECT_EQ(notes->folderById(home.id)->name, u"HOME"_qs);
    EXPECT_EQ(notes->folderById(work.id)->colorKey, u"red"_qs);
}

// The name field of a new folder or subfolder has the keyboard as soon as the sheet shows, in
// either theme; editing a folder leaves the focus to the user.
TEST_F(NotesPageTest, TheFolderSheetsNameFieldTakesTheKeyboard)
{
    open();
    const NoteFolder home = folder(u"Home"_qs);
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        showPage();
        // No parent makes a top-level folder; the id of "Home" makes a subfolder.
        for (const std::optional<QString> &parent : {std::optional<QString>(), std::optional(home.id)}) {
            const QString name = parent ? u"Garden"_qs : u"Trips"_qs;
            page->folderPane()->newFolder(parent);
            ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-name-field"_qs) != nullptr; }));
            EXPECT_EQ(
                inDialog<QLabel>(u"folder_editor_title"_qs)->text(), parent ? u"New subfolder"_qs : u"New folder"_qs);
            auto *field = inDialog<QLineEdit>(u"folder-name-field"_qs);
            EXPECT_TRUE(field->hasFocus());
            // typeText() sends the keys to the focused widget and not to this field, so finding
            // the text here proves that typing works without a click.
            typeText(name + (dark ? u" dark"_qs : u" light"_qs));
            EXPECT_EQ(field->text(), name + (dark ? u" dark"_qs : u" light"_qs));
            // Closes the sheet without saving, so no folder is left behind for the next round.
            navigator->pop();
            settle();
        }
        page->folderPane()->editFolder(home);
        ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder-name-field"_qs) != nullptr; }));
        EXPECT_FALSE(inDialog(u"folder-name-field"_qs)->hasFocus());
        navigator->pop();
        // page and navigator belong to this window and must not be used again until showPage()
        // sets them anew.
        window.reset();
        settle();
    }
    AppColors::setDark(true);
}

// The editor's folder chip: the deepest folder's icon in its accent (blue for the default colour),
// a grey open folder without one; a short label shows whole at the narrowest window, a long path is
// cut in the middle and keeps its chevron.
TEST_F(NotesPageTest, TheEditorsFolderChipShowsTheFoldersIcon)
{
    open();
    const NoteFolder plain = folder(u"Plain"_qs);
    // The long name sits inside "Plain", so the chip has a path to show that cannot fit.
    NoteFolder reading = folder(u"Reading list for the summer holidays and long weekends"_qs, plain.id);
    reading.iconKey = u"book"_qs;
    reading.colorKey = u"red"_qs;
    awaitOk(notes->updateFolder(reading));
    struct Case
    {
        Note note;
        QString icon;
        QColor colour;
        QString shown; // empty: shortened
    };
    // The colour of the third case comes from the deepest folder, red, and not from its parent,
    // which has the default.
    const QList<Case> cases{{saved(u"loose"_qs), u"folder_open"_qs, Desk::mutedText(), u"No folder  ▾"_qs},
        {saved(u"plain"_qs, {}, plain.id), FolderIcons::of(u"folder"_qs), QColor::fromRgba(0xFF0066FF), u"Plain  ▾"_qs},
        {saved(u"reading"_qs, {}, reading.id), FolderIcons::of(u"book"_qs),
            QColor::fromRgba(NoteColors::of(u"red"_qs).accent), {}}};
    showPage(760);
    // A new window is 800 high; this makes it smaller in both directions before any chip is
    // measured.
    window->resize(760, 560);
    navigator->resize(window->size());
    settle();
    for (const Case &row : cases) {
        awaitOrFail(page->select(row.note.id));
        settle();
        const auto *chip = find<NoteFolderChip>(u"desk_note_folder"_qs);
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->icon(), row.icon) << row.note.title.toStdString();
        EXPECT_EQ(chip->iconColor(), row.colour) << row.note.title.toStdString();
        if (row.shown.isEmpty()) {
            // Together these two checks pin the cut to the inside of the label: there is an
            // ellipsis, but the end with the chevron is whole.
            EXPECT_TRUE(chip->shownLabel().contains(u"…"_qs));
            EXPECT_TRUE(chip->shownLabel().endsWith(u"  ▾"_qs));
        } else {
            EXPECT_EQ(chip->shownLabel(), row.shown);
        }
        // Holds for short labels too: the text has to fit the chip, or it would be clipped when
        // drawn.
        EXPECT_LE(chip->fontMetrics().horizontalAdvance(chip->shownLabel()), chip->width());
        if (row.note.title == u"loose"_qs)
            saveScreenshot(*window, u"notes_desk_no_folder_chip"_qs);
    }
    // The long path is the last case, so its chip is the one still on screen.
    saveScreenshot(*window, u"notes_desk_long_folder_chip"_qs);
}

TEST_F(NotesPageTest, DraggingAnItemReordersTheUncheckedItems)
{
    open();
    Note note = notes->newDraft({.title = u"Order"_qs, .kind = NoteKind::checklist});
    note.items.clear();
    for (const QString &text : {u"a"_qs, u"b"_qs, u"c"_qs})
        note.items.append(ChecklistItem::create(text));
    awaitOk(notes->saveNote(note));
    showPage();
    awaitOrFail(page->select(note.id));
    auto *list = find<ChecklistEditor>(u"checklist_editor"_qs);
    ASSERT_TRUE(list);
    settle();
    ChecklistRow *first = list->rowOf(note.items[0].id);
    ChecklistRow *last = list->rowOf(note.items[2].id);
    QWidget *handle = last->dragHandle();
    // Mouse positions are relative to the widget that gets the event, so the point near the top of
    // the first row is turned from the list's coordinates into the handle's.
    const QPoint aboveFirst = handle->mapFrom(list->widget(), first->geometry().topLeft() + QPoint(4, 2));
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
    // No move is sent in between, so the place of the release alone has to decide where the row
    // lands.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, aboveFirst);
    flushEditor();
    reopen();
    const Note stored = *notes->noteById(note.id);
    QStringList texts;
    for (const ChecklistItem &item : stored.items)
        texts.append(item.text);
    EXPECT_EQ(texts, (QStringList{u"c"_qs, u"a"_qs, u"b"_qs}));
}

TEST_F(NotesPageTest, PastingTenLinesNearTheCapKeepsFiveOfThem)
{
    open();
    Note note = notes->newDraft({.title = u"Long"_qs, .kind = NoteKind::checklist});
    note.items.clear();
    // 495 items leave room for five more.
    for (int item = 0; item < 495; ++item)
        note.items.append(ChecklistItem::create(u"item %1"_qs.arg(item)));
    awaitOk(notes->saveNote(note));
    showPage();
    awaitOrFail(page->select(note.id));
    auto *list = find<ChecklistEditor>(u"checklist_editor"_qs);
    ChecklistItemField *field = list->rowOf(note.items[0].id)->field();
    field->setFocus();
    // With the text selected, the first pasted line replaces "item 0" instead of joining it.
    field->selectAll();
    QStringList lines;
    for (int line = 0; line < 10; ++line)
        lines.append(u"line %1"_qs.arg(line));
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"A checklist can hold up to 500 items."_qs; }));
    flushEditor();
    const Note stored = *notes->noteById(note.id);
    ASSERT_EQ(stored.items.size(), 500);
    EXPECT_EQ(stored.items[0].text, u"line 0"_qs);
    EXPECT_EQ(stored.items[5].text, u"line 5"_qs);
    EXPECT_EQ(stored.items[6].text, u"item 1"_qs);
}

TEST_F(NotesPageTest, TickingMovesAnItemBelowAndReachesTheDisk)
{
    open();
    Note note = notes->newDraft({.title = u"Ticks"_qs, .kind = NoteKind::checklist});
    note.items.clear();
    for (const QString &text : {u"a"_qs, u"b"_qs, u"c"_qs})
        note.items.append(ChecklistItem::create(text));
    awaitOk(notes->saveNote(note));
    showPage();
    awaitOrFail(page->select(note.id));
    auto *list = find<ChecklistEditor>(u"checklist_editor"_qs);
    QTest::mouseClick(list->rowOf(note.items[0].id)->checkBox(), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>(u"checklist_checked_label"_qs)->text().endsWith(u"Checked (1)"_qs), true);
    flushEditor();
    reopen();
    const Note stored = *notes->noteById(note.id);
    QStringList texts;
    for (const ChecklistItem &item : stored.items)
        texts.append(item.text + (item.checked ? u" [x]"_qs : QString()));
    // The ticked "a" goes behind "b" and "c", and this order is what is stored.
    EXPECT_EQ(texts, (QStringList{u"b"_qs, u"c"_qs, u"a [x]"_qs}));
    // The clock has not moved since the click, so the stored time must match it exactly.
    EXPECT_EQ(stored.items[2].checkedAt, clock->nowMs());
}

TEST_F(NotesPageTest, FolderRowMenuFromTheKeyboard)
{
    open();
    const NoteFolder top = folder(u"Top"_qs);
    const NoteFolder sub = folder(u"Sub"_qs, top.id);
    showPage();
    // A top-level folder can be given a subfolder but not moved; for a subfolder it is the other
    // way round.
    for (const auto &[row, keys] :
        {std::pair{top, QStringList{u"folder_edit"_qs, u"folder_subfolder"_qs, u"folder_delete"_qs}},
            std::pair{sub, QStringList{u"folder_edit"_qs, u"folder_move"_qs, u"folder_delete"_qs}}}) {
        DeskNotesNavRow *navRow = page->folderPane()->folderRow(row.id);
        navRow->setFocus();
        // Shift+F10 is the usual keyboard shortcut for a context menu and goes to the focused row.
        QTest::keyClick(navRow, Qt::Key_F10, Qt::ShiftModifier);
        // "folder_edit" is in both menus, so finding it means that the menu is up and its other
        // entries can be looked for.
        ASSERT_TRUE(waitUntil([&] { return inDialog(u"folder_edit"_qs) != nullptr; }));
        for (const QString &key : {u"folder_subfolder"_qs, u"folder_move"_qs})
            EXPECT_EQ(inDialog(key) != nullptr, keys.contains(key)) << key.toStdString();
        navigator->pop();
        settle();
    }
}

} // namespace
