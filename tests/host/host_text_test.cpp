/*
 * Pins the text helpers to fixed inputs and results: ASCII lower-casing, file names taken from
 * Windows and Unix paths, length limits and UTF-8 conversion. Each test stands alone and shares no
 * state.
 */
#include "host_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HostText, LowerCasesOnlyAsciiLetters)
{
    EXPECT_EQ(hostText::asciiLower(QStringLiteral("Editor.EXE")), QStringLiteral("editor.exe"));
    // The capital Ä stays, where Unicode lower-casing would have changed it to ä.
    EXPECT_EQ(hostText::asciiLower(QStringLiteral("Ärger.EXE")), QStringLiteral("Ärger.exe"));
    EXPECT_EQ(hostText::asciiLower(std::string("XTerm Ä")), std::string("xterm Ä"));
}

TEST(HostText, FileNamePartAndStem)
{
    // Only the last dot starts an extension, so "b.tar.gz" gives "b.tar", and a leading dot starts
    // none. Both slashes and a drive colon end the folder part.
    const struct
    {
        QString path, name, stem;
    } cases[] = {
        {QStringLiteral("C:\\Tools\\MyTool.exe"), QStringLiteral("MyTool.exe"), QStringLiteral("MyTool")},
        {QStringLiteral("/usr/bin/xterm"), QStringLiteral("xterm"), QStringLiteral("xterm")},
        {QStringLiteral("C:name.exe"), QStringLiteral("name.exe"), QStringLiteral("name")},
        {QStringLiteral("plain"), QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("/a/.hidden"), QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QStringLiteral("/a/.."), QStringLiteral(".."), QStringLiteral("..")},
        {QStringLiteral("/a/b.tar.gz"), QStringLiteral("b.tar.gz"), QStringLiteral("b.tar")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hostText::fileNamePart(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(hostText::stem(c.path), c.stem) << c.path.toStdString();
    }
}

TEST(HostText, TruncationKeepsSurrogatePairsWhole)
{
    EXPECT_EQ(hostText::truncated(QString(200, u'x'), 120).size(), 120);
    // The emoji takes two UTF-16 units, 121 in all. Cutting at 120 would leave half a pair, so the
    // result has 119.
    const QString emoji = QString(119, u'x') + QStringLiteral("😀");
    EXPECT_EQ(hostText::truncated(emoji, 120), QString(119, u'x'));
}

TEST(HostText, InvalidTextBecomesEmpty)
{
    // One bad byte discards the whole text, including the valid "ok " before it.
    EXPECT_EQ(hostText::fromUtf8(std::string("ok \xff")), QString());
    EXPECT_EQ(hostText::toUtf8(QString(QChar(0xD800))), std::string());
    EXPECT_EQ(hostText::toUtf8(QStringLiteral("Ärger")), std::string("Ärger"));
}

} // namespace
