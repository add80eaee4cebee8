#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Text decoded from a file's bytes and the name of the encoding found: "UTF-8", "UTF-16 LE",
// "UTF-16 BE" or "Latin-1".
struct DecodedText
{
    QString text;
    QString label;
};

// A byte-order mark decides; without one the bytes are strict UTF-8, else Latin-1, so no file
// fails to decode.
DecodedText decodeTextBytes(const QByteArray &bytes);

// A text file ready to show: line ends made LF, counted, and cut into chunks of at most 60 lines
// and under 12,000 code units (a line longer than 6000 is cut into pieces of 6000), so a view
// never lays out the whole text at once. Positions count UTF-16 code units; the LF between two
// chunks that meet at a line boundary belongs to neither.
struct TextFileContent
{
    static constexpr int maxChunkLines = 60;
    static constexpr int chunkSpan = 6000;

    QString text;
    QString encoding;
    int lineCount = 0;
    QList<int> chunkStarts;
    QList<int> chunkEnds;

    static TextFileContent fromBytes(const QByteArray &bytes);
    // Normalises line ends, then counts and chunks; the encoding is the caller's.
    static TextFileContent fromText(QString text, QString encoding);

    int chunkCount() const { return static_cast<int>(chunkStarts.size()); }
    QString chunk(int index) const;
};
