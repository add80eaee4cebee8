/*
 * Turns a QTextEdit into something that behaves like a label, with the line height applied as a
 * block format. Questions about size are answered from m_measure, a clone of the document, so that
 * trying out a width does not disturb the shown layout. The clone is taken last, once text, font
 * and format are in place.
 */
#include "widgets/spaced_plain_text.h"

#include <cmath>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

SpacedPlainText::SpacedPlainText(const QString &text, const QFont &font, double lineHeight, Qt::Alignment alignment,
    bool selectable, QWidget *parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setTextInteractionFlags(
        selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
    if (!selectable) {
        setFocusPolicy(Qt::NoFocus);
        viewport()->setCursor(Qt::ArrowCursor);
    }
    viewport()->setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    document()->setDocumentMargin(0);
    document()->setDefaultFont(font);
    setFont(font);
    setPlainText(text);

    // One format over every block: a fixed height of the font size times the factor.
    QTextBlockFormat format;
    // A factor of 1.5 at 14 pixels gives lines of 21. The font needs a pixel size, as pixelSize()
    // is -1 for a font set in points.
    format.setLineHeight(lineHeight * font.pixelSize(), QTextBlockFormat::FixedHeight);
    format.setAlignment(alignment);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    m_measure = document()->clone(this);
}

void SpacedPlainText::setTextColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

int SpacedPlainText::heightForWidth(int width) const
{
    // Setting a width lays the clone out anew, so a repeated question at the same width skips it.
    if (m_measure->textWidth() != width)
        m_measure->setTextWidth(width);
    return int(std::ceil(m_measure->size().height()));
}

QSize SpacedPlainText::sizeHint() const
{
    // -1 lifts the wrapping, so the ideal width is that of the longest unwrapped line.
    m_measure->setTextWidth(-1);
    const int width = int(std::ceil(m_measure->idealWidth()));
    return QSize(width, heightForWidth(width));
}

QSize SpacedPlainText::minimumSizeHint() const
{
    // A width of 0 lets a layout narrow the text and wrap it.
    return QSize(0, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

void SpacedPlainText::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // Exactly as tall as the text: nothing is left to scroll inside.
    verticalScrollBar()->setValue(0);
}
