/*
 * Checks the table of known desktop programs and the lookups built on it. A row ties one program
 * to its ids on Windows, macOS and Linux, a category, a glyph and, for some, companion websites.
 * The default block list, the distraction check and the site list all find rows by id, so the
 * first test makes sure that an id leads to one program only. The last test covers the pattern
 * that sorts out entries such as uninstallers and readme files.
 */
#include "platform/desktop/desktop_programs.h"
#include "platform/platform_caps.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

// Keeps the order of the apps, so the comparisons below check the order as well as the content.
QStringList ids(const QList<AppInfo> &apps)
{
    QStringList out;
    for (const AppInfo &app : apps)
        out.append(app.id);
    return out;
}

TEST(DesktopPrograms, TableHoldsTwentySixProgramsWithDistinctIds)
{
    const QList<KnownProgram> &table = DesktopPrograms::table();
    ASSERT_EQ(table.size(), 26);
    EXPECT_EQ(table.first().name, QStringLiteral("Discord"));
    EXPECT_EQ(table.last().name, QStringLiteral("Arc"));
    const QSet<QString> categories{QStringLiteral("Social Media"), QStringLiteral("Games"), QStringLiteral("Messaging"),
        QStringLiteral("Entertainment"), QStringLiteral("Browsers")};
    // Remembers which program each id was first seen with, across all three systems.
    QHash<QString, QString> owner;
    for (const KnownProgram &program : table) {
        SCOPED_TRACE(program.name.toStdString());
        EXPECT_TRUE(categories.contains(program.category));
        EXPECT_FALSE(program.glyph.isEmpty());
        for (const QStringList *list : {&program.windowsIds, &program.macIds, &program.linuxIds}) {
            for (const QString &id : *list) {
                // Ids are stored in lower case, which the lookups in any case further down go
                // with.
                EXPECT_EQ(id, id.toLower());
                // An id may repeat within its row, never across rows.
                EXPECT_EQ(owner.value(id, program.name), program.name) << id.toStdString();
                // For an id not seen before, value() above falls back to this program's own name
                // and the check passes. An id already held by another row returns that row's name
                // and fails.
                owner.insert(id, program.name);
            }
        }
    }
}

TEST(DesktopPrograms, CompanionSitesPerRow)
{
    const std::pair<const char *, QStringList> expected[] = {
        {"Discord", {QStringLiteral("discord.com"), QStringLiteral("discordapp.com")}},
        {"Steam", {QStringLiteral("store.steampowered.com"), QStringLiteral("steamcommunity.com")}},
        {"Epic Games Launcher", {QStringLiteral("store.epicgames.com")}},
        {"Battle.net", {QStringLiteral("battle.net")}},
        {"Telegram", {QStringLiteral("web.telegram.org")}},
        {"WhatsApp", {QStringLiteral("web.whatsapp.com")}},
        {"Slack", {QStringLiteral("app.slack.com")}},
        {"Messenger", {QStringLiteral("messenger.com")}},
        {"Instagram", {QStringLiteral("instagram.com")}},
        {"TikTok", {QStringLiteral("tiktok.com")}},
        {"X", {QStringLiteral("x.com"), QStringLiteral("twitter.com")}},
        {"Spotify", {QStringLiteral("open.spotify.com")}},
        {"Netflix", {QStringLiteral("netflix.com")}},
        {"Prime Video", {QStringLiteral("primevideo.com")}},
    };
    // Counting the rows that have sites catches a program that gains some without being listed
    // above, which the search by name alone would miss.
    qsizetype withSites = 0;
    for (const KnownProgram &program : DesktopPrograms::table()) {
        if (!program.sites.isEmpty())
            ++withSites;
    }
    EXPECT_EQ(withSites, std::size(expected));
    for (const auto &[name, sites] : expected) {
        SCOPED_TRACE(name);
        // The name is converted once, in the capture, and not again for each row. Comparing with
        // cend() from a separate call works because table() returns a reference to one list.
        const auto row = std::find_if(DesktopPrograms::table().cbegin(), DesktopPrograms::table().cend(),
            [name = QString::fromUtf8(name)](const KnownProgram &program) { return program.name == name; });
        // Must stop here when the name is not found, as the next line dereferences the iterator.
        ASSERT_NE(row, DesktopPrograms::table().cend());
        EXPECT_EQ(row->sites, sites);
    }
}

TEST(DesktopPrograms, DefaultBlockListPerSystem)
{
    const struct
    {
        // The system is passed explicitly first, then forced as the current one further down, and
        // both ways have to give the same list.
        DesktopOs os;
        QStringList ids;
    } cases[] = {
        {DesktopOs::windows,
            {QStringLiteral("discord.exe"), QStringLiteral("steam.exe"), QStringLiteral("epicgameslauncher.exe"),
                QStringLiteral("telegram.exe"), QStringLiteral("whatsapp.exe"), QStringLiteral("slack.exe"),
                QStringLiteral("spotify.exe")}},
        {DesktopOs::macos,
            {QStringLiteral("com.hnc.discord"), QStringLiteral("com.valvesoftware.steam"),
                QStringLiteral("com.epicgames.epicgameslauncher"), QStringLiteral("ru.keepcoder.telegram"),
                QStringLiteral("net.whatsapp.whatsapp"), QStringLiteral("com.tinyspeck.slackmacgap"),
                QStringLiteral("com.spotify.client")}},
        {DesktopOs::linux,
            {QStringLiteral("discord"), QStringLiteral("steam"), QStringLiteral("heroic"),
                QStringLiteral("telegram-desktop"), QStringLiteral("slack"), QStringLiteral("spotify")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.os));
        const QList<AppInfo> apps = DesktopPrograms::defaultApps(c.os);
        // The lists differ in length: Linux has six entries, with heroic where the others have
        // Epic's launcher, and no WhatsApp.
        EXPECT_EQ(ids(apps), c.ids);
        for (const AppInfo &app : apps) {
            EXPECT_EQ(app.packageName, app.id);
            // The defaults are only suggestions at this point, with no app marked as blocked yet.
            EXPECT_FALSE(app.isBlocked || app.isSystemApp);
            // Looking an id up again must lead to the row the app was made from, so name and glyph
            // have to agree.
            EXPECT_EQ(DesktopPrograms::lookup(app.id)->name, app.name);
            EXPECT_EQ(DesktopPrograms::lookup(app.id)->glyph, app.iconEmoji);
        }
        // The overload without an argument goes by the platform form, so forcing it lets one
        // machine check all three systems.
        PlatformCaps::forceFormForTests(c.os);
        EXPECT_EQ(ids(DesktopPrograms::defaultApps()), c.ids);
    }
    // Index 2 is heroic, the third Linux default. Comparing the written text fixes the order of
    // the keys as well as their values.
    EXPECT_EQ(DesktopPrograms::defaultApps(DesktopOs::linux).at(2).toJson().dump(),
        R"({"id":"heroic","name":"Heroic Games Launcher","packageName":"heroic","category":"Games",)"
        R"("iconEmoji":"🎮","isSystemApp":false,"isBlocked":false})");
}

TEST(DesktopPrograms, KnownDistractionsInAnyCase)
{
    // No system is given, so ids of all three are recognised wherever the test runs. An empty id
    // is no distraction.
    const std::pair<const char *, bool> cases[] = {
        {"Discord.exe", true},
        {"notepad.exe", false},
        {"org.mozilla.firefox", true},
        {"COM.APPLE.SAFARI", true},
        {"heroic", true},
        {"", false},
    };
    for (const auto &[id, known] : cases)
        EXPECT_EQ(DesktopPrograms::isKnownDistraction(QString::fromUtf8(id)), known) << id;
    // A helper process has an id in the same row as its program, so it gets the program's
    // category, here in capitals too.
    EXPECT_EQ(DesktopPrograms::lookup(QStringLiteral("STEAMWEBHELPER.EXE"))->category, QStringLiteral("Games"));
}

TEST(DesktopPrograms, CompanionSitesInFirstSeenOrder)
{
    // Two ids of one row give its sites once, and chrome.exe is in the table but has none. In the
    // last case Slack comes first because its id does, although Discord leads the table,
    // unknown.exe is passed over, and slack.exe adds nothing new.
    const struct
    {
        QStringList ids;
        QStringList sites;
    } cases[] = {
        {{QStringLiteral("steam.exe"), QStringLiteral("steamwebhelper.exe")},
            {QStringLiteral("store.steampowered.com"), QStringLiteral("steamcommunity.com")}},
        {{QStringLiteral("chrome.exe")}, {}},
        {{QStringLiteral("Slack"), QStringLiteral("unknown.exe"), QStringLiteral("discord"),
             QStringLiteral("slack.exe")},
            {QStringLiteral("app.slack.com"), QStringLiteral("discord.com"), QStringLiteral("discordapp.com")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopPrograms::companionSitesFor(c.ids), c.sites) << c.ids.join(u',').toStdString();
}

TEST(DesktopPrograms, NotAProgramPattern)
{
    // Only whole words count, in any case: LICENSE matches and "Licensed Player" does not. The
    // words may stand anywhere in the name, as "Safe Mode" does at the end, and "Read Me" matches
    // with or without the space.
    const std::pair<const char *, bool> cases[] = {
        {"Uninstall Tool", true},
        {"Editor Safe Mode", true},
        {"Read Me", true},
        {"README", true},
        {"Product Release Notes", true},
        {"GNU LICENSE", true},
        {"Manually", false},
        {"Licensed Player", false},
        {"Steam", false},
        {"User Guides", false},
    };
    for (const auto &[name, matches] : cases)
        EXPECT_EQ(DesktopPrograms::notAProgramPattern().match(QString::fromUtf8(name)).hasMatch(), matches) << name;
}

} // namespace
