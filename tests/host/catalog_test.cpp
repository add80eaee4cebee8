/*
 * Pins how the catalog merges installed programs and programs seen as windows into one list with
 * one entry per exe. Installed entries may shorten a name already there; windows only fill gaps
 * and add aliases. entries() gives the result sorted by exe, whatever the order of adding.
 */
#include "catalog.h"

#include <gtest/gtest.h>

namespace {

// The icon is derived from the path ("first" gives "first.icon"), so a test can see which of
// several entries supplied it.
CatalogEntry entry(const std::string &exe, const std::string &name, const std::string &path = "p")
{
    return {exe, name, path, path + ".icon", {}};
}

TEST(Catalog, SkipWordsMatchInsideWordsAndIgnoreAsciiCase)
{
    for (const char16_t *name :
        {u"Uninstall Foo", u"Foo Helpdesk", u"SETUP", u"Product Support Center", u"Release Notes", u"Foo (Safe Mode)"})
        EXPECT_TRUE(Catalog::isSkippedLinkName(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    // "Releases" passes although "Release Notes" is skipped: the phrase counts, not its first
    // word.
    for (const char16_t *name : {u"Foo Editor", u"XTerm", u"Releases"})
        EXPECT_FALSE(Catalog::isSkippedLinkName(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
}

TEST(Catalog, SecondEntryOfAProgramOnlyShortensTheName)
{
    Catalog catalog;
    catalog.addInstalled(entry("foo.exe", "Foo Editor Suite", "first"));
    // Ten characters beat the sixteen of "Foo Editor Suite", but only the name is taken over; path
    // and icon stay those of the first entry.
    catalog.addInstalled(entry("foo.exe", "Foo Editor", "second"));
    catalog.addInstalled(entry("foo.exe", "Foo Edit X", "third")); // same length: the first stays
    // Nine characters would win by length, so this shows that the skip words are checked for later
    // entries too.
    catalog.addInstalled(entry("foo.exe", "Uninstall", "skipped"));
    const auto entries = catalog.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Foo Editor");
    EXPECT_EQ(entries[0].path, "first");
    EXPECT_EQ(entries[0].icon, "first.icon");
}

TEST(Catalog, WindowsAddOnlyUnknownProgramsAndAliasesMerge)
{
    Catalog catalog;
    CatalogEntry installed = entry("xterm", "XTerm", "/usr/share/applications/debian-xterm.desktop");
    installed.aliases = {"debian-xterm"};
    catalog.addInstalled(installed);
    CatalogEntry window = entry("xterm", "xterm", "/usr/bin/xterm");
    window.aliases = {"xterm", "debian-xterm"};
    // The program is already installed, so its name and path stay. Of the two aliases only "xterm"
    // is new; "debian-xterm" is not listed twice.
    catalog.addWindowProgram(window);
    catalog.addWindowProgram(entry("other", "other", "/usr/bin/other"));
    // A second window of a program known only from a window changes neither its name nor the
    // number of entries.
    catalog.addWindowProgram(entry("other", "second window", "/usr/bin/other2"));
    const auto entries = catalog.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].exe, "other");
    EXPECT_EQ(entries[0].name, "other");
    EXPECT_EQ(entries[1].path, "/usr/share/applications/debian-xterm.desktop");
    EXPECT_EQ(entries[1].aliases, (std::vector<std::string>{"debian-xterm", "xterm"}));
}

TEST(Catalog, OrderedByCodeUnits)
{
    Catalog catalog;
    for (const char *exe : {"zeta.exe", "alpha2.exe", "7edit.exe", "alpha.exe"})
        catalog.addWindowProgram(entry(exe, exe));
    std::vector<std::string> order;
    for (const CatalogEntry &e : catalog.entries())
        order.push_back(e.exe);
    // Digits come before letters, and the dot (0x2E) before "2" (0x32), which puts alpha.exe ahead
    // of alpha2.exe.
    EXPECT_EQ(order, (std::vector<std::string>{"7edit.exe", "alpha.exe", "alpha2.exe", "zeta.exe"}));
}

} // namespace
