#include "widgets/notes/note_text_stats.h"

#include "models/notes/note.h"

#include <algorithm>
#include <numeric>
#include <QTextBlock>
#include <QTextDocument>

NoteTextStats::NoteTextStats(QTextDocument *document)
    : QObject(document)
    , m_document(document)
{
    connect(document, &QTextDocument::contentsChange, this, &NoteTextStats::update);
    recountAll();
}

int NoteTextStats::characters() const
{
    // The count holds one separator after every paragraph; the plain text has none after the last.
    return m_document->characterCount() - 1;
}

int NoteTextStats::wordsIn(const QTextBlock &block)
{
    // A paragraph's own text holds no separator between paragraphs; the separators are white
    // space in the plain text, so no word runs across two paragraphs.
    return Note::countWords(block.text());
}

void NoteTextStats::update(int position, int /*removed*/, int added)
{
    // Paragraphs before the change are untouched, and so are as many at the end as there were
    // after it: the ones between replace the old ones between, however many each side has.
    const int blocks = m_document->blockCount();
    const int grown = blocks - int(m_blockWords.size());
    const int end = std::min(position + added, characters());
    const QTextBlock firstBlock = m_document->findBlock(position);
    const QTextBlock lastBlock = m_document->findBlock(std::max(end, position));
    const int first = firstBlock.blockNumber();
    const int last = lastBlock.blockNumber();
    const int oldLast = last - grown;
    if (first < 0 || last < first || oldLast < first || oldLast >= int(m_blockWords.size())) {
        recountAll();
        return;
    }
    std::vector<int> counts;
    counts.reserve(std::size_t(last - first + 1));
    for (QTextBlock block = firstBlock;; block = block.next()) {
        counts.push_back(wordsIn(block));
        if (block == lastBlock)
            break;
    }
    const auto from = m_blockWords.begin() + first;
    const auto to = m_blockWords.begin() + oldLast + 1;
    m_words += std::accumulate(counts.begin(), counts.end(), 0) - std::accumulate(from, to, 0);
    if (grown == 0) {
        std::copy(counts.begin(), counts.end(), from);
        return;
    }
    m_blockWords.insert(m_blockWords.erase(from, to), counts.begin(), counts.end());
}

void NoteTextStats::recountAll()
{
    m_blockWords.clear();
    m_blockWords.reserve(std::size_t(m_document->blockCount()));
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        m_blockWords.push_back(wordsIn(block));
    m_words = std::accumulate(m_blockWords.begin(), m_blockWords.end(), 0);
}
