/*
 * Checks how raw file bytes become text with a named encoding, a line count and chunks. A table of
 * small inputs pins exact results, with helpers turning the chunk bounds into comparable pairs; a
 * second test runs many line lengths through the same entry point and checks only the bounds,
 * order and completeness of the chunks.
 */
#include "services/notes/text_file_content.h"

#include <gtest/gtest.h>
#include <QList>
#include <utility>

namespace {

using Chunks = QList<std::pair<int, int>>;

struct TextCase
{
    const char *name;
    QByteArray bytes;
    QString label;
    QString text;
    // A break at the very end opens no further line: "a\n" counts 1, and empty input counts 0.
    int lineCount;
    // Start and end offsets into the decoded text, end exclusive. The line break between two
    // chunks belongs to neither, so 60 lines of "x\n" give {0, 119} and the next chunk starts at
    // 120.
    Chunks chunks;
};

// Builds text from raw UTF-16 units, because a string literal can't spell a lone surrogate such as
// 0xD800.
QString units(std::initializer_list<char16_t> codeUnits)
{
    QString text;
    for (char16_t unit : codeUnits)
        text.append(QChar(unit));
    return text;
}

Chunks chunksOf(const TextFileContent &content)
{
    Chunks chunks;
    for (int i = 0; i < content.chunkCount(); ++i)
        chunks.append({content.chunkStarts[i], content.chunkEnds[i]});
    return chunks;
}

QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

TEST(TextFileContent, BytesDecodeCountAndChunk)
{
    // Long enough for two full pieces of 6000 units and a rest of 1000. Pieces of one line meet at
    // the same offset, as no break lies between them: 6002 ends one and starts the next.
    const QByteArray longLine(13'000, 'x');
    // Invalid UTF-8 turns the whole text to Latin-1 unless a UTF-8 mark opens the file; then the
    // bad byte becomes U+FFFD. Inputs holding zero bytes pass their length, or they would be cut
    // at the first.
    const QList<TextCase> cases{
        {"empty", "", u"UTF-8"_qs, u""_qs, 0, {}},
        {"mixed line ends", "a\r\nb\rc", u"UTF-8"_qs, u"a\nb\nc"_qs, 3, {{0, 5}}},
        {"CR only", "one\rtwo\rthree", u"UTF-8"_qs, u"one\ntwo\nthree"_qs, 3, {{0, 13}}},
        {"one LF at the end", "a\n", u"UTF-8"_qs, u"a\n"_qs, 1, {{0, 1}}},
        {"a single LF", "\n", u"UTF-8"_qs, u"\n"_qs, 1, {}},
        {"UTF-8 mark, invalid byte replaced",
            "\xEF\xBB\xBF"
            "a\xFF"
            "b",
            u"UTF-8"_qs, u"a\uFFFDb"_qs, 1, {{0, 3}}},
        {"invalid UTF-8 without a mark",
            "a\xFF"
            "b",
            u"Latin-1"_qs, u"a\u00FFb"_qs, 1, {{0, 3}}},
        {"Latin-1", "caf\xE9", u"Latin-1"_qs, u"caf\u00E9"_qs, 1, {{0, 4}}},
        {"sequence cut off at the end", "a\xC3", u"Latin-1"_qs, u"a\u00C3"_qs, 1, {{0, 2}}},
        {"surrogate in UTF-8", "\xED\xA0\x80", u"Latin-1"_qs, u"\u00ED\u00A0\u0080"_qs, 1, {{0, 3}}},
        {"overlong slash", "\xC0\xAF", u"Latin-1"_qs, u"\u00C0\u00AF"_qs, 1, {{0, 2}}},
        {"valid UTF-8", "caf\xC3\xA9", u"UTF-8"_qs, u"caf\u00E9"_qs, 1, {{0, 4}}},
        {"a second UTF-8 mark stays",
            "\xEF\xBB\xBF\xEF\xBB\xBF"
            "A",
            u"UTF-8"_qs, u"\uFEFFA"_qs, 1, {{0, 2}}},
        {"UTF-16 LE, odd last byte dropped", QByteArray("\xFF\xFE\x41\x00\x42\x00\x43", 7), u"UTF-16 LE"_qs, u"AB"_qs,
            1, {{0, 2}}},
        {"UTF-16 LE, second mark stays", QByteArray("\xFF\xFE\xFF\xFE\x41\x00", 6), u"UTF-16 LE"_qs, u"\uFEFFA"_qs, 1,
            {{0, 2}}},
        {"UTF-16 BE, lone surrogate kept", QByteArray("\xFE\xFF\x00\x41\xD8\x00\x00\x42", 8), u"UTF-16 BE"_qs,
            units({u'A', 0xD800, u'B'}), 1, {{0, 3}}},
        {"UTF-16 BE, CR LF", QByteArray("\xFE\xFF\x00\x61\x00\x0D\x00\x0A\x00\x62", 10), u"UTF-16 BE"_qs, u"a\nb"_qs, 2,
            {{0, 3}}},
        {"61 short lines", QByteArray(repeated("x\n", 60) + "x"), u"UTF-8"_qs,
            QString::fromLatin1(QByteArray(repeated("x\n", 60) + "x")), 61, {{0, 119}, {120, 121}}},
        {"a chunk closes at 6000 units", repeated(QByteArray(199, 'y') + '\n', 40), u"UTF-8"_qs,
            QString::fromLatin1(repeated(QByteArray(199, 'y') + '\n', 40)), 40, {{0, 5999}, {6000, 7999}}},
        {"a long line in pieces", QByteArray("a\n" + longLine + "\nb"), u"UTF-8"_qs,
            QString::fromLatin1(QByteArray("a\n" + longLine + "\nb")), 3,
            {{0, 1}, {2, 6002}, {6002, 12002}, {12002, 13002}, {13003, 13004}}},
    };
    for (const TextCase &test : cases) {
        SCOPED_TRACE(test.name);
        const TextFileContent content = TextFileContent::fromBytes(test.bytes);
        EXPECT_EQ(content.encoding, test.label);
        EXPECT_EQ(content.text, test.text);
        EXPECT_EQ(content.lineCount, test.lineCount);
        EXPECT_EQ(chunksOf(content), test.chunks);
    }
}

TEST(TextFileContent, ChunksStayBoundedAndCoverEveryLine)
{
    QByteArray bytes;
    // Lengths climb by 37 and wrap below 9000, so the lines range from empty to longer than one
    // 6000-unit piece.
    for (int line = 0; line < 3000; ++line)
        bytes += QByteArray((line * 37) % 9000, 'z') + '\n';
    const TextFileContent content = TextFileContent::fromBytes(bytes);
    QString joined;
    // Starts below zero so that a first chunk at 0 passes. Equal offsets are allowed too, since
    // pieces of a long line touch.
    int previousEnd = -1;
    for (int i = 0; i < content.chunkCount(); ++i) {
        const QString chunk = content.chunk(i);
        EXPECT_LE(chunk.size(), 12'000);
        // A chunk of n lines holds n - 1 breaks, its last one being left out.
        EXPECT_LE(chunk.count(u'\n'), TextFileContent::maxChunkLines - 1);
        EXPECT_GE(content.chunkStarts[i], previousEnd);
        previousEnd = content.chunkEnds[i];
        joined += chunk;
    }
    // Joined chunks lack the breaks that fell between them, so breaks are removed from both sides;
    // what remains must match unit for unit, which shows lost or repeated text.
    QString withoutBreaks = content.text;
    withoutBreaks.remove(u'\n');
    joined.remove(u'\n');
    EXPECT_EQ(joined, withoutBreaks);
    EXPECT_EQ(content.lineCount, 3000);
}

} // namespace
