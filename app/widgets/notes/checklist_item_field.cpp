/*
 * A text field that keeps Enter and pastes out of its own document and sends them out as signals,
 * so the owner decides what the item becomes.
 */
#include "widgets/notes/checklist_item_field.h"

#include "state/notes/checklist_items.h"
#include "widgets/notes/note_editing.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

ChecklistItemField::ChecklistItemField(QWidget *parent)
    : FittedTextField(1, parent)
{
    setTabChangesFocus(true);
    setPlaceholderText(QStringLiteral("List item"));
    document()->setDocumentMargin(2);
}

void ChecklistItemField::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter carries KeypadModifier, so that one is ignored. With Shift or another
    // modifier the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        Q_EMIT enterPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ChecklistItemField::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    const QString current = NoteEditing::fieldText(this);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The selection is replaced, so its length counts as room: 3 characters below the limit with 5
    // selected leaves room for 8.
    const int room = ChecklistItems::maxTextLength - int(current.size()) + (end - start);
    const QString clip = ChecklistItems::cut(source->text(), std::max(room, 0));
    Q_EMIT pasted(current.left(start) + clip + current.mid(end));
}

void ChecklistItemField::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void ChecklistItemField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}
