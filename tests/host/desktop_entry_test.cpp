/*
 * Checks how Exec lines are split into arguments and whether a quoted program path survives a
 * round trip through a file. The table test calls the splitter directly. The fixture tests write a
 * small entry into the test's data folder, close it so that the bytes reach the disk, then load it
 * and read its values back.
 */
#include "desktop_entry.h"

#include "test_environment.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

TEST(DesktopEntry, ExecIsSplitByItsQuotingRules)
{
    // Field codes are removed, not filled in: a lone %F drops its whole argument, while %c inside
    // a word leaves "--name=". A line reduced to nothing, such as "%U", has no program and is
    // refused.
    const struct
    {
        QString exec;
        // nullopt means the whole line is refused, which is different from an empty list.
        std::optional<QStringList> arguments;
    } cases[] = {
        {u"xterm"_s, QStringList{u"xterm"_s}},
        {u"firefox-esr %u"_s, QStringList{u"firefox-esr"_s}},
        {u"app --name=%c %F --x"_s, QStringList{u"app"_s, u"--name="_s, u"--x"_s}},
        {u"\"/opt/My App/run\" --flag"_s, QStringList{u"/opt/My App/run"_s, u"--flag"_s}},
        {u"sh -c \"echo \\\"\\$HOME\\\"\""_s, QStringList{u"sh"_s, u"-c"_s, u"echo \"$HOME\""_s}},
        {u"app 100%%"_s, QStringList{u"app"_s, u"100%"_s}},
        {u"\"unterminated"_s, std::nullopt},
        {u"%U"_s, std::nullopt},
        {u"app %z"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopEntry::splitExec(c.exec), c.arguments) << c.exec.toStdString();
}

class DesktopEntryFile : public TestEnvironment
{
};

TEST_F(DesktopEntryFile, QuotedPathSurvivesWriteAndRead)
{
    // Quotes, a dollar sign, a backslash, spaces and a percent sign all have a meaning in Exec, so
    // each must be escaped on writing and restored on reading.
    const QString program = u"/opt/a \"b\" $c \\d 100%/stellwick_app"_s;
    const QString path = dataDir() + u"/x.desktop"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((u"[Desktop Entry]\nType=Application\nName=X\nExec="_s + DesktopEntry::quoteExecArgument(program)
        + u" --minimized\n"_s)
                   .toUtf8());
    file.close();
    const auto entry = DesktopEntry::load(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(DesktopEntry::splitExec(entry->value(u"Exec"_s)), (QStringList{program, u"--minimized"_s}));
}

TEST_F(DesktopEntryFile, OnlyTheMainGroupCounts)
{
    const QString path = dataDir() + u"/y.desktop"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second group repeats Name and Exec, so a reader that merged the groups would return
    // "Other" and "z".
    file.write("# comment\n[Desktop Entry]\nType=Application\nName=Y\nExec=y\nNoDisplay=false\n"
               "[Desktop Action new]\nName=Other\nExec=z\n");
    file.close();
    const auto entry = DesktopEntry::load(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), u"Y"_s);
    EXPECT_EQ(entry->value(u"Exec"_s), u"y"_s);
    EXPECT_TRUE(entry->isListedApplication());
    EXPECT_FALSE(DesktopEntry::load(dataDir() + u"/missing.desktop"_s));
}

} // namespace
