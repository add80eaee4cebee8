/*
 * Checks that a text field's running word and character counts agree with what the note model
 * computes for the same text. One test counts separate texts in fresh fields; the other keeps a
 * single counter on one field while a table of edits runs over it. The steps lean on each other:
 * their offsets and undos refer to the text the steps before them left, so moving, adding or
 * removing one changes what the later ones do.
 */
#include "models/notes/note.h"
#include "widgets/notes/note_text_stats.h"

#include <functional>
#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace {

// Takes the expected number from the note itself, so the tests pin agreement between the two
// counts and not a word rule of their own.
int modelWords(const QString &text)
{
    Note note;
    note.body = text;
    return note.wordCount();
}

// Selects from one offset of the plain text to another, as a drag of the mouse would.
QTextCursor statsSpan(QPlainTextEdit &field, int from, int to)
{
    QTextCursor cursor(field.document());
    cursor.setPosition(from);
    // When both offsets are equal the selection is empty, and insertText then inserts at that
    // point without replacing anything.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

TEST(NoteTextStatsTest, CountsWordsAsTheNoteDoes)
{
    const QString texts[] = {
        QString(),
        u"   "_s,
        u"one"_s,
        u" two  words "_s,
        u"tab\tseparated\nlines\r\nand\rreturns"_s,
        u"no\u00a0break\u2028line\u2029paragraph"_s,
        u"wide\u3000space and\u2003em"_s,
        u"emoji 😀😀 and 中文字 runs"_s,
        u"punctuation, counts - as . words"_s,
        u"\n\n\nlast\n"_s,
    };
    for (const QString &text : texts) {
        QPlainTextEdit field;
        field.setPlainText(text);
        EXPECT_EQ(NoteTextStats(field.document()).words(), modelWords(text)) << text.toStdString();
    }
}

// Every edit replaces only the counts of the paragraphs it touched; after each one the counts
// must still be those of the whole text, however the paragraphs were split, joined or replaced.
TEST(NoteTextStatsTest, StaysEqualToAFullCountThroughASeriesOfEdits)
{
    QPlainTextEdit field;
    field.setPlainText(u"alpha beta\ngamma delta epsilon\n\nzeta\neta theta iota\nkappa"_s);
    // Made once and never told of an edit by the test: it has to follow the document by itself.
    const NoteTextStats stats(field.document());
    // Measured when a step runs, not when the table is built, since the length changes from step
    // to step.
    const auto end = [&] { return int(field.toPlainText().size()); };
    const struct
    {
        const char *what;
        std::function<void()> edit;
    } steps[] = {
        {"loaded", [] {}},
        {"a letter at the end", [&] { statsSpan(field, end(), end()).insertText(u"s"_s); }},
        {"a space splits a word", [&] { statsSpan(field, 2, 2).insertText(u" "_s); }},
        {"a new paragraph splits a word", [&] { statsSpan(field, 15, 15).insertText(u"\n"_s); }},
        {"backspace joins two paragraphs into one word",
            [&] {
                QTextCursor cursor = statsSpan(field, 15, 15);
                cursor.deletePreviousChar();
            }},
        {"a selection across three paragraphs deleted", [&] { statsSpan(field, 4, 30).removeSelectedText(); }},
        {"a paste of lines over a selection across paragraphs",
            [&] { statsSpan(field, 3, 12).insertText(u"one two\nthree\r\nfour\u2029five six\n"_s); }},
        {"a paste of white space only", [&] { statsSpan(field, 0, 0).insertText(u"\n \u00a0\u2028\t\n"_s); }},
        {"undo", [&] { field.undo(); }},
        {"undo again", [&] { field.undo(); }},
        {"undo the join", [&] { field.undo(); }},
        {"redo", [&] { field.redo(); }},
        {"one edit block of several changes",
            [&] {
                QTextCursor cursor(field.document());
                // The block is one undo step, so the single undo in the next step takes back both
                // insertions and the deletion.
                cursor.beginEditBlock();
                cursor.setPosition(1);
                cursor.insertText(u"x\ny"_s);
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(u"\nlast words"_s);
                cursor.setPosition(0);
                cursor.deleteChar();
                cursor.endEditBlock();
            }},
        {"undo the edit block", [&] { field.undo(); }},
        {"everything selected and typed over", [&] { statsSpan(field, 0, end()).insertText(u"fresh"_s); }},
        {"insertPlainText at the caret",
            [&] {
                // insertPlainText writes at the field's own cursor, which the free cursors of
                // statsSpan don't set.
                field.moveCursor(QTextCursor::End);
                field.insertPlainText(u" more\ntext here"_s);
            }},
        {"a new text", [&] { field.setPlainText(u"a\nb c\n\nd e f"_s); }},
        {"cleared", [&] { field.clear(); }},
        {"typed into the empty field", [&] { statsSpan(field, 0, 0).insertText(u"first"_s); }},
    };
    for (const auto &step : steps) {
        step.edit();
        const QString text = field.toPlainText();
        EXPECT_EQ(stats.words(), modelWords(text)) << step.what << ": " << text.toStdString();
        // A break between paragraphs counts as one character: the "new text" step has paragraphs
        // of 1, 3, 0 and 5 characters and three breaks, 12 in all.
        EXPECT_EQ(stats.characters(), text.size()) << step.what;
    }
}
