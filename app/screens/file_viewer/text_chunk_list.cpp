/*
 * Keeps text widgets just for the chunks that cross the viewport and lets computed heights stand
 * in for the rest. Scroll, resize and show events lead to placeBlocks(), which runs placeOnce();
 * that turns the scroll value into a first chunk, builds and measures blocks downwards, and
 * deletes those outside the range. Heights feed sumOffsets(), which derives the chunk tops and the
 * scroll range, so it has to run again whenever a height changes.
 */
#include "screens/file_viewer/text_chunk_list.h"

#include "services/notes/text_file_content.h"
#include "widgets/desk/desk.h"
#include "widgets/spaced_plain_text.h"

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

constexpr int chunkSideMargin = 16;
constexpr int chunkListPadding = 12;
constexpr double textLineHeight = 1.45;

} // namespace

TextChunkList::TextChunkList(std::shared_ptr<const TextFileContent> content, const QFont &font, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_content(std::move(content))
    , m_font(font)
{
    setObjectName(QStringLiteral("text_viewer_chunks"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always there, the wrapping width does not depend on how tall the text turns out
    // to be.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    const int count = m_content->chunkCount();
    // Heights stay zero until placeOnce() first runs; m_laidOutWidth starts at -1, which no text
    // width equals.
    m_heights.resize(count);
    m_measured.fill(false, count);
}

TextChunkList::~TextChunkList() = default;

QList<int> TextChunkList::builtChunks() const
{
    QList<int> chunks = m_blocks.keys();
    std::sort(chunks.begin(), chunks.end());
    return chunks;
}

int TextChunkList::textWidth() const
{
    // A viewport 30 pixels wide would give -2, so the result is held at 1 or more.
    return qMax(1, viewport()->width() - 2 * chunkSideMargin);
}

// Wrapped rows per line at the average character width: close enough for the scroll bar, and
// no text is laid out for it.
void TextChunkList::estimateHeights()
{
    const QFontMetricsF metrics(m_font);
    // pixelSize() is -1 for a font sized in points, so m_font has to be sized in pixels.
    const double rowHeight = textLineHeight * m_font.pixelSize();
    // A width of 328 at 8.2 per character gives 40 characters a row.
    const double perRow = qMax(1.0, std::floor(textWidth() / qMax(1.0, metrics.averageCharWidth())));
    const QString &text = m_content->text;
    for (int chunk = 0; chunk < m_content->chunkCount(); ++chunk) {
        if (m_measured[chunk])
            continue;
        qint64 rows = 0;
        const int start = m_content->chunkStarts[chunk];
        const int end = m_content->chunkEnds[chunk];
        const QStringView span = QStringView(text).sliced(start, end - start);
        qsizetype from = 0;
        // The end position counts too, so an empty chunk has one row and "ab\n" has two.
        while (from <= span.size()) {
            qsizetype lf = span.indexOf(u'\n', from);
            if (lf < 0)
                lf = span.size();
            // At 40 characters a row, a line of 95 takes 3 rows; an empty line still takes 1.
            rows += qMax<qint64>(1, qint64(std::ceil((lf - from) / perRow)));
            from = lf + 1;
        }
        m_heights[chunk] = int(std::ceil(rows * rowHeight));
    }
}

// Entry i is the top of chunk i in content coordinates. Heights 100 and 50 give 12, 112, 162 and a
// total of 174, so a viewport 100 high scrolls from 0 to 74.
void TextChunkList::sumOffsets()
{
    m_offsets.resize(m_heights.size() + 1);
    m_offsets[0] = chunkListPadding;
    for (qsizetype chunk = 0; chunk < m_heights.size(); ++chunk)
        m_offsets[chunk + 1] = m_offsets[chunk] + m_heights[chunk];
    const qint64 total = m_offsets.last() + chunkListPadding;
    verticalScrollBar()->setRange(0, int(qMax<qint64>(0, total - viewport()->height())));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(int(textLineHeight * m_font.pixelSize() * 3));
}

SpacedPlainText *TextChunkList::makeBlock(int chunk)
{
    auto *block = new SpacedPlainText(m_content->chunk(chunk), m_font, textLineHeight, Qt::AlignLeft, true, viewport());
    block->setObjectName(QStringLiteral("text_viewer_chunk"));
    block->setTextColor(Desk::text());
    return block;
}

// A measured height can move the scroll bar, which asks for another placing: that one runs
// after the current one, not inside it.
void TextChunkList::placeBlocks()
{
    if (m_placing) {
        m_placeAgain = true;
        return;
    }
    m_placing = true;
    // The bound stops heights that keep changing from looping without end.
    for (int round = 0; round < 3; ++round) {
        m_placeAgain = false;
        placeOnce();
        if (!m_placeAgain)
            break;
    }
    m_placing = false;
}

// From the first chunk on screen down to the bottom edge, so a chunk measured now moves only
// what lies below it.
void TextChunkList::placeOnce()
{
    if (m_content->chunkCount() == 0)
        return;
    // A new width wraps the text differently, so measured heights are dropped. This comes before
    // the scroll value is read, because the new range may clamp it.
    if (m_laidOutWidth != textWidth()) {
        m_laidOutWidth = textWidth();
        m_measured.fill(false);
        estimateHeights();
        sumOffsets();
    }
    const qint64 top = verticalScrollBar()->value();
    const qint64 bottom = top + viewport()->height();
    // Finds the first chunk whose bottom lies below the top edge. With offsets 12, 112, 162 and
    // top 112, chunk 0 ends exactly at the edge and chunk 1 is first. Past the last offset, the
    // result is clamped to the last chunk.
    const auto after = std::upper_bound(m_offsets.cbegin() + 1, m_offsets.cend(), top);
    const int first = qMin(int(after - m_offsets.cbegin()) - 1, m_content->chunkCount() - 1);
    bool heightsChanged = false;
    qint64 y = m_offsets[first];
    int chunk = first;
    for (; chunk < m_content->chunkCount() && y < bottom; ++chunk) {
        SpacedPlainText *block = m_blocks.value(chunk);
        if (!block) {
            block = makeBlock(chunk);
            m_blocks.insert(chunk, block);
        }
        const int height = block->heightForWidth(m_laidOutWidth);
        if (!m_measured[chunk] || m_heights[chunk] != height) {
            heightsChanged = heightsChanged || m_heights[chunk] != height;
            m_heights[chunk] = height;
            m_measured[chunk] = true;
        }
        block->setGeometry(chunkSideMargin, int(y - top), m_laidOutWidth, height);
        block->show();
        y += height;
    }
    // Here chunk is one past the last placed block, so the blocks to keep are first up to chunk -
    // 1.
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        if (it.key() < first || it.key() >= chunk) {
            delete it.value();
            it = m_blocks.erase(it);
        } else {
            ++it;
        }
    }
    if (heightsChanged)
        sumOffsets();
}

void TextChunkList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The range and page step depend on the viewport height, which may change alone; a changed
    // width is handled in placeOnce().
    if (m_laidOutWidth == textWidth())
        sumOffsets();
    placeBlocks();
}

// The deltas are not needed, as blocks are placed afresh from the scroll bar value.
void TextChunkList::scrollContentsBy(int, int)
{
    placeBlocks();
}

void TextChunkList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    placeBlocks();
}
