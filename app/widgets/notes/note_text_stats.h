#pragma once

#include <QObject>
#include <vector>

class QTextBlock;
class QTextDocument;

// The word and character counts of a note body's field, kept per paragraph and brought up to date
// from the paragraphs an edit touched, so a keystroke in a long note reads no more than its own
// paragraph. Words follow Note::wordCount; characters are the length of the field's plain text.
class NoteTextStats final : public QObject
{
public:
    // Follows the document from now on; it goes with the document.
    explicit NoteTextStats(QTextDocument *document);

    int words() const { return m_words; }
    int characters() const;

    // Runs of characters that are not white space, as Note::wordCount counts them.

private:
    void update(int position, int removed, int added);
    void recountAll();
    static int wordsIn(const QTextBlock &block);

    QTextDocument *m_document;
    // One count per paragraph, in the document's order: an edit replaces the counts of the
    // paragraphs it touched, the others stay as they were.
    std::vector<int> m_blockWords;
    int m_words = 0;
};
