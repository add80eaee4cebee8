/*
 * Turns a file's bytes into text with LF line ends and cuts it into chunks. fromBytes has
 * decodeTextBytes find the encoding, then passes text and label to fromText, which counts lines
 * and records chunk positions in one pass. chunk copies a piece out by those positions, so they
 * hold only while text stays unchanged.
 */
#include "services/notes/text_file_content.h"

#include <QStringDecoder>

namespace {

// A second mark after the first is text and stays, as U+FEFF; a sequence cut off by the end of
// the bytes is malformed like any other.
QString decodeUtf8(QByteArrayView bytes, bool *failed)
{
    // Without Stateless the decoder would hold back a cut-off sequence for a next call and report
    // no error.
    QStringDecoder decoder(
        QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (failed)
        *failed = decoder.hasError();
    return text;
}

// Code units as they stand: a lone surrogate stays in the text, an odd last byte is dropped.
QString decodeUtf16(const QByteArray &bytes, bool littleEndian)
{
    // The mark takes two bytes: 7 bytes hold (7 - 2) / 2 = 2 units.
    const qsizetype count = (bytes.size() - 2) / 2;
    QString text(count, Qt::Uninitialized);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
    char16_t *units = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < count; ++i) {
        const uchar first = data[2 * i];
        const uchar second = data[2 * i + 1];
        units[i] = littleEndian ? char16_t(first | (second << 8)) : char16_t((first << 8) | second);
    }
    return text;
}

// Both lists grow together, so one index serves both; end is exclusive.
void addChunk(TextFileContent &content, int start, int end)
{
    content.chunkStarts.append(start);
    content.chunkEnds.append(end);
}

} // namespace

DecodedText decodeTextBytes(const QByteArray &bytes)
{
    // With this mark the text stays UTF-8 even when malformed: the error flag is not asked for, so
    // Latin-1 is not tried.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {decodeUtf8(QByteArrayView(bytes).sliced(3), nullptr), QStringLiteral("UTF-8")};
    if (bytes.startsWith("\xFF\xFE"))
        return {decodeUtf16(bytes, true), QStringLiteral("UTF-16 LE")};
    if (bytes.startsWith("\xFE\xFF"))
        return {decodeUtf16(bytes, false), QStringLiteral("UTF-16 BE")};
    bool failed = false;
    QString text = decodeUtf8(bytes, &failed);
    if (!failed)
        return {std::move(text), QStringLiteral("UTF-8")};
    return {QString::fromLatin1(bytes), QStringLiteral("Latin-1")};
}

TextFileContent TextFileContent::fromBytes(const QByteArray &bytes)
{
    DecodedText decoded = decodeTextBytes(bytes);
    return fromText(std::move(decoded.text), std::move(decoded.label));
}

TextFileContent TextFileContent::fromText(QString text, QString encoding)
{
    TextFileContent content;
    // CRLF goes first; in the other order each would become two line ends.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    content.text = std::move(text);
    content.encoding = std::move(encoding);

    const QString &all = content.text;
    const int n = static_cast<int>(all.size());
    // A final LF opens no further line: "a\nb\n" counts 2.
    content.lineCount = n > 0 ? 1 : 0;
    int chunkStart = 0;
    int linesInChunk = 0;
    int pos = 0;
    while (pos < n) {
        const int lf = static_cast<int>(all.indexOf(u'\n', pos));
        const int lineEnd = lf < 0 ? n : lf;
        const int next = lf < 0 ? n : lf + 1;
        if (lf >= 0 && next < n)
            ++content.lineCount;
        // A long line gets chunks of its own. The chunk open before it is closed first, without
        // the LF at pos - 1; then 13000 units become pieces of 6000, 6000 and 1000.
        if (lineEnd - pos > chunkSpan) {
            if (pos > chunkStart)
                addChunk(content, chunkStart, pos - 1);
            for (int start = pos; start < lineEnd; start += chunkSpan)
                addChunk(content, start, qMin(start + chunkSpan, lineEnd));
            chunkStart = next;
            linesInChunk = 0;
        } else if (linesInChunk + 1 >= maxChunkLines || next - chunkStart >= chunkSpan) {
            // Reached on the 60th line or once the span is 6000. The line just read stays in the
            // chunk: at most 5999 units before it and 6000 in it make 11999.
            addChunk(content, chunkStart, lineEnd);
            chunkStart = next;
            linesInChunk = 0;
        } else {
            ++linesInChunk;
        }
        pos = next;
    }
    // The lines left over form the last chunk, without the final LF. If only that LF is left, no
    // chunk is added.
    if (chunkStart < n) {
        const int end = all.endsWith(u'\n') ? n - 1 : n;
        if (end > chunkStart)
            addChunk(content, chunkStart, end);
    }
    return content;
}

QString TextFileContent::chunk(int index) const
{
    return text.sliced(chunkStarts[index], chunkEnds[index] - chunkStarts[index]);
}
