#include "desktop/notes/note_title_field.h"

#include "state/notes/checklist_items.h"
#include "widgets/notes/note_editing.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextBlock>

NoteTitleField::NoteTitleField(std::function<void()> onEnter, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_onEnter(std::move(onEnter))
{
    NoteEditing::seeThrough(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { updateGeometry(); });
    connect(this, &QPlainTextEdit::textChanged, this, &NoteTitleField::keepWithinLimit);
}

QString NoteTitleField::text() const
{
    return NoteEditing::fieldText(this);
}

void NoteTitleField::setText(const QString &text)
{
    if (this->text() != text)
        setPlainText(text);
}

QSize NoteTitleField::sizeHint() const
{
    const int lines = std::max(1, int(document()->documentLayout()->documentSize().height()));
    return {200, lines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 6};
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
        setPlainText(ChecklistItems::cut(text, maxLength));
        moveCursor(QTextCursor::End);
    }
    // Listeners hear the cut text; the longer one they are still being told about equals it
    // by the time it reaches them.
    Q_EMIT textChanged();
}
