#include "widgets/notes/fitted_text_field.h"

#include "widgets/notes/note_editing.h"

#include <QAbstractTextDocumentLayout>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QtMath>

FittedTextField::FittedTextField(int minimumLines, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_minimumLines(minimumLines)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Part of the page it is written on: what lies beneath shows through.
    NoteEditing::seeThrough(this);
    NoteEditing::breakLinesPlainly(this);
    // A keystroke within a line only announces its block, which keeps its height; the lines
    // change, or the blocks are laid out again, only with these two.
    const QAbstractTextDocumentLayout *layout = document()->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &FittedTextField::fitLater);
    connect(layout, &QAbstractTextDocumentLayout::update, this, &FittedTextField::fitLater);
}

QSize FittedTextField::sizeHint() const
{
    return {200, height()};
}

QSize FittedTextField::minimumSizeHint() const
{
    // However narrow, the text wraps and the field grows: only a few letters' width is needed.
    return {4 * fontMetrics().averageCharWidth(), height()};
}

void FittedTextField::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    fitToText();
}

void FittedTextField::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitLater();
}

void FittedTextField::fitLater()
{
    // The sum below lays blocks out, which announces them again; a paste or a reload announces
    // many blocks at once: one sum per turn of the loop answers them all.
    if (m_measuring || m_fitQueued)
        return;
    m_fitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitQueued = false;
            fitToText();
        },
        Qt::QueuedConnection);
}

void FittedTextField::fitToText()
{
    // A hidden field may not have its width yet: laying its text out now would be thrown away.
    if (!isVisible())
        return;
    const QTextDocument *doc = document();
    const QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const qreal margin = doc->documentMargin();
    // The last block's rectangle holds the bottom margin, none holds the top one.
    qreal text = margin;
    {
        const QScopedValueRollback measuring(m_measuring, true);
        for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
            text += layout->blockBoundingRect(block).height();
    }
    const int lines = m_minimumLines * fontMetrics().lineSpacing() + qCeil(2 * margin);
    // One pixel more than the text: with less, the field's own scrolling counts its first line as
    // cut off and moves the text up by a line.
    const int fitted = std::max(qCeil(text), lines) + 1 + 2 * frameWidth();
    if (minimumHeight() != fitted || maximumHeight() != fitted)
        setFixedHeight(fitted);
}
