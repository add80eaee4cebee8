#pragma once

#include <memory>
#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QList>

class SpacedPlainText;
struct TextFileContent;

// The chunks of a text file as a scrolled column of selectable plain-text blocks, one per chunk,
// built only for the chunks on screen. Heights of chunks not yet built are estimated from their
// line lengths and replaced by the measured height once a chunk is built.
class TextChunkList final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    TextChunkList(std::shared_ptr<const TextFileContent> content, const QFont &font, QWidget *parent = nullptr);
    ~TextChunkList() override;

    // The chunks that have a block now, in order.
    QList<int> builtChunks() const;
    SpacedPlainText *blockFor(int chunk) const { return m_blocks.value(chunk); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

private:
    int textWidth() const;
    void estimateHeights();
    void sumOffsets();
    void placeBlocks();
    void placeOnce();
    SpacedPlainText *makeBlock(int chunk);

    std::shared_ptr<const TextFileContent> m_content;
    QFont m_font;
    int m_laidOutWidth = -1;
    bool m_placing = false;
    bool m_placeAgain = false;
    QList<int> m_heights;
    QList<bool> m_measured;
    QList<qint64> m_offsets; // one more than the chunks: the last is the total height
    QHash<int, SpacedPlainText *> m_blocks;
};
