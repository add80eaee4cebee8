#include "notes_page_fixture.h"

#include "desktop/notes/desktop_note_editor.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/note_body_field.h"
#include "widgets/notes/note_text_column.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

const QString lastLine = QStringLiteral("The last line of the note.");

// Lines long enough to wrap in the editor, then the last line, `length` characters in all.
QString wrappedBody(int length)
{
    QString body;
    for (int line = 0; body.size() < length; ++line) {
        body += QStringLiteral("Line %1 of a note long enough to wrap onto a second line in the editor, with a few "
                               "more words after it.\n")
                    .arg(line);
    }
    body.truncate(length - lastLine.size());
    return body + lastLine;
}

class NoteTextColumnTest : public NotesPageTest
{
protected:
    void openNote(const Note &note)
    {
        showPage();
        awaitOrFail(page->select(note.id));
        settle();
        column = find<NoteTextColumn>(u"note_text_column"_qs);
        body = find<NoteBodyField>(u"desk-note-body"_qs);
        title = find(u"desk-note-title"_qs);
        ASSERT_TRUE(column && body && title);
        ASSERT_TRUE(column->isVisible());
    }

    QScrollBar *bar() const { return column->scrollArea()->verticalScrollBar(); }
    // A rectangle of the widget in the column's viewport.
    QRect shown(const QWidget *widget, const QRect &rect) const
    {
        return {widget->mapTo(column->scrollArea()->viewport(), rect.topLeft()), rect.size()};
    }
    bool inView(const QWidget *widget, const QRect &rect) const
    {
        return column->scrollArea()->viewport()->rect().contains(shown(widget, rect));
    }
    QRect caret() const { return body->cursorRect(); }
    bool caretInView() const { return inView(body->viewport(), caret()); }
    // A wheel notch down over the widget, handed on to its parents while nobody takes it, as the
    // application does with the wheel of a real mouse.
    static void wheelDown(QWidget *over)
    {
        const QPoint global = over->mapToGlobal(over->rect().center());
        for (QWidget *widget = over; widget; widget = widget->parentWidget()) {
            QWheelEvent wheel(widget->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            if (QApplication::sendEvent(widget, &wheel) && wheel.isAccepted())
                return;
        }
    }

    NoteTextColumn *column = nullptr;
    NoteBodyField *body = nullptr;
    QWidget *title = nullptr;
};

TEST_F(NoteTextColumnTest, ALongNoteScrollsAsOneColumnDownToItsLastLine)
{
    open();
    // Near the limit, with room for a few words more.
    const int length = NotesService::maxBodyLength - 40;
    openNote(saved(u"A long one"_qs, wrappedBody(length)));
    ASSERT_EQ(body->toPlainText().size(), length);
    // The body shows all of its wrapped text, with no scrolling of its own.
    EXPECT_GT(body->document()->lineCount(), body->document()->blockCount());
    EXPECT_EQ(body->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(body->verticalScrollBar()->isVisible());
    QTextCursor end(body->document());
    end.movePosition(QTextCursor::End);
    EXPECT_LE(body->cursorRect(end).bottom(), body->viewport()->height());
    EXPECT_TRUE(inView(title, title->rect()));

    // The wheel over the body or the title scrolls the column.
    for (QWidget *over : {body->viewport(), title}) {
        const int before = bar()->value();
        wheelDown(over);
        EXPECT_GT(bar()->value(), before) << over->objectName().toStdString();
    }

    bar()->setValue(bar()->maximum());
    settle();
    EXPECT_TRUE(inView(body->viewport(), body->cursorRect(end)));
    EXPECT_LT(shown(title, title->rect()).bottom(), 0);
    // Below the last line: the area that moves into the body.
    QWidget *below = find(u"note_body_tap_area"_qs);
    EXPECT_EQ(below->height(), NoteTextColumn::belowBodyHeight);
    EXPECT_TRUE(inView(below, below->rect()));

    // Typing at its end, the caret stays in view as the body grows.
    QTest::mouseClick(below, Qt::LeftButton);
    typeText(u" And one more line."_qs);
    QTest::keyClick(body, Qt::Key_Return);
    typeText(u"The end."_qs);
    settle();
    EXPECT_TRUE(body->toPlainText().endsWith(u"line.\nThe end."_qs));
    EXPECT_TRUE(caretInView());
}

TEST_F(NoteTextColumnTest, TypingAndMovingTheCaretKeepItInView)
{
    open();
    openNote(saved(u"Growing"_qs, u"A short start."_qs));
    const int width = body->width();
    EXPECT_FALSE(bar()->isVisible());
    int sizeChanges = 0;
    QObject::connect(body->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, body,
        [&] { ++sizeChanges; });

    body->setFocus();
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    constexpr int lines = 45;
    for (int line = 0; line < lines; ++line) {
        typeText(u"One more paragraph typed at the end of the note, long enough that it wraps onto a second line "
                 "before its end."_qs);
        QTest::keyClick(body, Qt::Key_Return);
        settle();
        ASSERT_TRUE(caretInView()) << "line " << line;
    }
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_GT(bar()->value(), 0);
    EXPECT_LT(shown(title, title->rect()).bottom(), 0);
    // The scroll bar took its place in the margin: the text kept its width, and the typing laid
    // out only the lines it changed, never the whole text again.
    EXPECT_EQ(body->width(), width);
    EXPECT_LT(sizeChanges, lines * 8);

    QTest::keyClick(body, Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_TRUE(caretInView());

    // A page is what the column shows; the caret keeps its place on the screen.
    const int caretOnScreen = shown(body->viewport(), caret()).top();
    QTest::keyClick(body, Qt::Key_PageDown);
    settle();
    ASSERT_GT(bar()->maximum(), 2 * bar()->pageStep());
    EXPECT_EQ(bar()->value(), bar()->pageStep());
    EXPECT_TRUE(caretInView());
    EXPECT_NEAR(shown(body->viewport(), caret()).top(), caretOnScreen, caret().height());
    QTest::keyClick(body, Qt::Key_PageDown, Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(body->textCursor().hasSelection());
    EXPECT_TRUE(caretInView());
    QTest::keyClick(body, Qt::Key_PageUp);
    QTest::keyClick(body, Qt::Key_PageUp);
    settle();
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_TRUE(caretInView());

    // Arrows walk the caret down past the bottom of the view; the view follows.
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(body, Qt::Key_Down);
    settle();
    EXPECT_GT(bar()->value(), 0);
    EXPECT_TRUE(caretInView());
}

TEST_F(NoteTextColumnTest, AClickBelowTheBodyMovesToItsEndUnlessTheNoteIsTrashed)
{
    open();
    for (const bool trashed : {false, true}) {
        const Note note = saved(u"Click below"_qs, wrappedBody(6000));
        if (trashed)
            awaitOk(notes->trash({note.id}));
        openNote(note);
        EXPECT_EQ(body->isReadOnly(), trashed);
        title->setFocus();
        bar()->setValue(bar()->maximum());
        settle();
        QTest::mouseClick(find(u"note_body_tap_area"_qs), Qt::LeftButton);
        settle();
        if (trashed) {
            EXPECT_NE(QApplication::focusWidget(), body);
            EXPECT_EQ(body->textCursor().position(), 0);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), body);
            EXPECT_TRUE(body->textCursor().atEnd());
            EXPECT_TRUE(caretInView());
        }
    }
}

TEST_F(NoteTextColumnTest, AReadOnlyBodysKeysScrollTheColumn)
{
    open();
    const Note note = saved(u"In the trash"_qs, wrappedBody(6000));
    awaitOk(notes->trash({note.id}));
    openNote(note);
    body->setFocus();
    QTest::keyClick(body, Qt::Key_PageDown);
    EXPECT_EQ(bar()->value(), bar()->pageStep());
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar()->value(), bar()->maximum());
    QTest::keyClick(body, Qt::Key_Up);
    EXPECT_LT(bar()->value(), bar()->maximum());
    QTest::keyClick(body, Qt::Key_Home);
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(NoteTextColumnTest, AChecklistsTitleScrollsWithItsItems)
{
    open();
    Note list = notes->newDraft({.kind = NoteKind::checklist});
    list.title = u"Packing"_qs;
    for (int item = 0; item < 40; ++item)
        list.items.append(ChecklistItem::create(QStringLiteral("Item %1").arg(item)));
    awaitOk(notes->saveNote(list));
    showPage();
    awaitOrFail(page->select(list.id));
    settle();
    auto *checklist = find<ChecklistEditor>(u"checklist_editor"_qs);
    ASSERT_TRUE(checklist);
    EXPECT_FALSE(find(u"note_text_column"_qs)->isVisible());
    EXPECT_TRUE(checklist->widget()->isAncestorOf(find(u"desk-note-title"_qs)));
    EXPECT_TRUE(checklist->widget()->isAncestorOf(find(u"desk-note-meta"_qs)));
    checklist->verticalScrollBar()->setValue(checklist->verticalScrollBar()->maximum());
    settle();
    EXPECT_LT(find(u"desk-note-title"_qs)->mapTo(checklist->viewport(), QPoint(0, 0)).y(), 0);
}

// The title keeps the text's width in either kind, also on a pane wider than the text.
TEST_F(NoteTextColumnTest, TheTitleKeepsTheTextsWidthInEitherKind)
{
    open();
    Note list = notes->newDraft({.kind = NoteKind::checklist});
    list.title = u"Packing"_qs;
    list.items.append(ChecklistItem::create(u"Socks"_qs));
    awaitOk(notes->saveNote(list));
    showPage(1700);
    awaitOrFail(page->select(list.id));
    settle();
    const int textWidth = std::min(editor()->width() - 72, 720);
    ASSERT_GT(textWidth, 640);
    EXPECT_EQ(find(u"desk-note-title"_qs)->width(), textWidth);
    QTest::mouseClick(find(u"desk_note_convert"_qs), Qt::LeftButton);
    settle();
    ASSERT_TRUE(find(u"note_text_column"_qs)->isVisible());
    EXPECT_EQ(find(u"desk-note-title"_qs)->width(), textWidth);
    EXPECT_EQ(find(u"desk-note-body"_qs)->width(), textWidth);
    QTest::mouseClick(find(u"desk_note_convert"_qs), Qt::LeftButton);
    settle();
    EXPECT_EQ(find(u"desk-note-title"_qs)->width(), textWidth);
}

} // namespace
