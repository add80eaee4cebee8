#include "desktop/notes/note_title_field.h"

#include "state/notes/checklist_items.h"
#include "widgets/notes/note_editing.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextBlock>

NoteTitleField::NoteTitleField(std::function<void()> onEnter, QWidget *parent)
    : FittedTextField(1, parent)
    , m_onEnter(std::move(onEnter))
{
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, &NoteTitleField::keepWithinLimit);
}

QString NoteTitleField::text() const
{
    return NoteEditing::fieldText(this);
}

void NoteTitleField::setText(const QString &text)
{
    if (this->text() != text)
        NoteEditing::setFieldText(this, text);
}

void NoteTitleField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_onEnter();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteTitleField::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // A title is one paragraph: pasted line breaks become spaces.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\n|\r"));
    insertPlainText(source->text().replace(lineBreaks, QStringLiteral(" ")));
}

void NoteTitleField::keepWithinLimit()
{
    const QString text = this->text();
    if (text.size() <= maxLength)
        return;
    {
        const QSignalBlocker quiet(this);
        NoteEditing::setFieldText(this, ChecklistItems::cut(text, maxLength));
        moveCursor(QTextCursor::End);
    }
    // Listeners hear the cut text; the longer one they are still being told about equals it
    // by the time it reaches them.
    Q_EMIT textChanged();
}
