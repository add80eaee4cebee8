#include "services/notes/notes_argument_error.h"
#include "services/notes/notes_state_error.h"
#include "services/notes/notes_storage_full_exception.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/note_editing.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

template <typename Error> std::exception_ptr failureOf(Error error)
{
    return std::make_exception_ptr(std::move(error));
}

} // namespace

// The desktop footer, the editor screen and the quick note sheet all word a save failure by this
// one check, so a store or disk failure must never read as "too long".
TEST(NoteEditingTest, OnlyTheStoresArgumentErrorReadsAsTooLong)
{
    const struct
    {
        const char *what;
        std::exception_ptr error;
        bool tooLong;
    } cases[] = {
        {"no failure", std::exception_ptr(), false},
        {"the store's length check", failureOf(NotesArgumentError("This note is too long to save.")), true},
        {"a plain argument error", failureOf(std::invalid_argument("too long")), true},
        {"the store not ready", failureOf(NotesStateError("Notes are not loaded")), false},
        {"a full disk", failureOf(NotesStorageFullException(QStringLiteral("note_1"))), false},
        {"anything else", failureOf(std::runtime_error("disk gone")), false},
    };
    for (const auto &each : cases)
        EXPECT_EQ(NoteEditing::isTooLong(each.error), each.tooLong) << each.what;
}

// Converting a checklist back to text hands the header fields back to the text column; on the
// desktop the meta line must come back under the title, above the body.
TEST(NoteEditingTest, DroppingAChecklistPutsItsHeaderFieldsBackOnTopInOrder)
{
    QWidget text;
    auto *column = new QVBoxLayout(&text);
    auto *body = new QPlainTextEdit;
    column->addWidget(body);
    auto *title = new QLabel;
    auto *meta = new QLabel;
    QWidget *header = NoteEditing::checklistHeader({title, meta}, QMargins(0, 12, 0, 6), 6);
    ChecklistEditor *checklist = new ChecklistEditor({ChecklistItem::create()}, {}, header, false);
    const QPointer<ChecklistEditor> old(checklist);

    NoteEditing::dropChecklist(checklist, &text, {title, meta});

    EXPECT_EQ(checklist, nullptr);
    ASSERT_EQ(column->count(), 3);
    EXPECT_EQ(column->itemAt(0)->widget(), title);
    EXPECT_EQ(column->itemAt(1)->widget(), meta);
    EXPECT_EQ(column->itemAt(2)->widget(), body);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "the old checklist goes, without taking the fields with it";
    EXPECT_EQ(title->parentWidget(), &text);
}

// A field gives back the text it was given, whatever line breaks it holds, while a break typed in
// it, with Enter or Shift+Enter, reads as "\n" and leaves the stored ones as they were.
TEST(NoteEditingTest, FieldsKeepTheLineBreaksTheyWereGiven)
{
    const QString texts[] = {
        u""_s,
        u"one line"_s,
        u"a\nb"_s,
        u"line\u2028separator"_s,
        u"paragraph\u2029separator"_s,
        u"windows\r\nbreak"_s,
        u"old mac\rbreak"_s,
        u"\r\r\n\n\u2029"_s,
        u"frame\ufdd0marks\ufdd1"_s,
        u"ends in a break\u2029"_s,
        u"\u2029starts with one"_s,
        u"no\u00a0break\u2028line\u2029para\r\nend"_s,
    };
    for (const QString &text : texts) {
        QPlainTextEdit field;
        NoteEditing::setFieldText(&field, text);
        EXPECT_EQ(NoteEditing::fieldText(&field), text);
    }

    QPlainTextEdit field;
    NoteEditing::breakLinesPlainly(&field);
    NoteEditing::setFieldText(&field, u"a\u2029b\u2028c\r\nd"_s);
    QTextCursor caret = field.textCursor();
    caret.setPosition(3); // after the "b"
    field.setTextCursor(caret);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&field, u"x"_s);
    EXPECT_EQ(NoteEditing::fieldText(&field), u"a\u2029b\n\nx\u2028c\r\nd"_s);
    caret.setPosition(2); // the start of "b": joining it to "a" drops the break between them
    field.setTextCursor(caret);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(NoteEditing::fieldText(&field), u"ab\n\nx\u2028c\r\nd"_s);
}
