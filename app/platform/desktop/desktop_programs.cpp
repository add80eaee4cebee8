/*
 * Holds a fixed table of well-known programs with their ids on each desktop system and the
 * websites that belong to them. The table is built once on first use, and an index from
 * lower-cased id to row is built over it. lookup goes through that index and serves both the
 * distraction check and the companion sites, while defaultApps walks the table by name for one
 * system. Rows are handed out as pointers, so the table must stay unchanged while the program
 * runs.
 */
#include "platform/desktop/desktop_programs.h"

#include "platform/platform_caps.h"

#include <QHash>

namespace {

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

// The four lists share one type, so swapping two of them still compiles and puts ids under the
// wrong system. Their order is Windows, macOS, Linux, sites.
KnownProgram row(const char *name, const char *category, const char *glyph, std::initializer_list<const char *> windows,
    std::initializer_list<const char *> mac, std::initializer_list<const char *> linux,
    std::initializer_list<const char *> sites)
{
    return KnownProgram{QString::fromUtf8(name), QString::fromUtf8(category), QString::fromUtf8(glyph), list(windows),
        list(mac), list(linux), list(sites)};
}

// The first id of a system's list is the one defaultApps offers, so put the main program there:
// "steam.exe" stands before "steamwebhelper.exe". An empty list means that the row has no id on
// that system. Write ids in lower-case, since defaultApps passes them on as they stand.
QList<KnownProgram> buildTable()
{
    return {
        row("Discord", "Social Media", "💬", {"discord.exe"}, {"com.hnc.discord"}, {"discord", "com.discordapp.discord"},
            {"discord.com", "discordapp.com"}),
        row("Steam", "Games", "🎮", {"steam.exe", "steamwebhelper.exe"}, {"com.valvesoftware.steam"},
            {"steam", "com.valvesoftware.steam"}, {"store.steampowered.com", "steamcommunity.com"}),
        row("Epic Games Launcher", "Games", "🎮", {"epicgameslauncher.exe"}, {"com.epicgames.epicgameslauncher"}, {},
            {"store.epicgames.com"}),
        row("Heroic Games Launcher", "Games", "🎮", {}, {}, {"heroic", "com.heroicgameslauncher.hgl"}, {}),
        row("Battle.net", "Games", "🎮", {"battle.net.exe"}, {"net.battle.app"}, {}, {"battle.net"}),
        row("Riot Client", "Games", "🎮", {"riotclientservices.exe"}, {}, {}, {}),
        row("Lutris", "Games", "🎮", {}, {}, {"lutris", "net.lutris.lutris"}, {}),
        row("Telegram", "Messaging", "✈️", {"telegram.exe"}, {"ru.keepcoder.telegram", "org.telegram.desktop"},
            {"telegram-desktop", "telegram", "org.telegram.desktop"}, {"web.telegram.org"}),
        row("WhatsApp", "Messaging", "💬", {"whatsapp.exe", "whatsapp.root.exe"},
            {"net.whatsapp.whatsapp", "desktop.whatsapp"}, {}, {"web.whatsapp.com"}),
        row("Slack", "Messaging", "💬", {"slack.exe"}, {"com.tinyspeck.slackmacgap"}, {"slack", "com.slack.slack"},
            {"app.slack.com"}),
        row("Messenger", "Social Media", "💬", {"messenger.exe"}, {"com.facebook.archon"}, {}, {"messenger.com"}),
        row("Instagram", "Social Media", "📸", {"instagram.exe"}, {}, {}, {"instagram.com"}),
        row("TikTok", "Social Media", "🎵", {"tiktok.exe"}, {}, {}, {"tiktok.com"}),
        row("X", "Social Media", "🐦", {"x.exe"}, {}, {}, {"x.com", "twitter.com"}),
        row("Spotify", "Entertainment", "🎵", {"spotify.exe"}, {"com.spotify.client"}, {"spotify", "com.spotify.client"},
            {"open.spotify.com"}),
        row("Netflix", "Entertainment", "🎬", {"netflix.exe"}, {}, {}, {"netflix.com"}),
        row("Prime Video", "Entertainment", "🎬", {"primevideo.exe"}, {"com.amazon.aiv.aivapp"}, {}, {"primevideo.com"}),
        row("VLC", "Entertainment", "🎬", {"vlc.exe"}, {"org.videolan.vlc"}, {"vlc", "org.videolan.vlc"}, {}),
        row("Google Chrome", "Browsers", "🌐", {"chrome.exe"}, {"com.google.chrome"},
            {"google-chrome", "chrome", "com.google.chrome"}, {}),
        row("Chromium", "Browsers", "🌐", {}, {}, {"chromium", "chromium-browser", "org.chromium.chromium"}, {}),
        row("Microsoft Edge", "Browsers", "🌐", {"msedge.exe"}, {"com.microsoft.edgemac"}, {"microsoft-edge", "msedge"},
            {}),
        row("Firefox", "Browsers", "🌐", {"firefox.exe"}, {"org.mozilla.firefox"}, {"firefox", "org.mozilla.firefox"},
            {}),
        row("Brave", "Browsers", "🌐", {"brave.exe"}, {"com.brave.browser"},
            {"brave-browser", "brave", "com.brave.browser"}, {}),
        row("Opera", "Browsers", "🌐", {"opera.exe"}, {"com.operasoftware.opera"}, {"opera"}, {}),
        row("Safari", "Browsers", "🌐", {}, {"com.apple.safari"}, {}, {}),
        row("Arc", "Browsers", "🌐", {}, {"company.thebrowser.browser"}, {}, {}),
    };
}

const QStringList &defaultNames()
{
    // These must match names in the table letter for letter, or the program is left out without
    // any error. Their order is the order of the default list.
    static const QStringList names = list({"Discord", "Steam", "Epic Games Launcher", "Heroic Games Launcher",
        "Telegram", "WhatsApp", "Slack", "Spotify"});
    return names;
}

// Every id of every system, lower-cased, to its row.
const QHash<QString, const KnownProgram *> &idIndex()
{
    // The pointers lead into the static list that table() returns, which stays in place for the
    // whole run.
    static const QHash<QString, const KnownProgram *> index = [] {
        QHash<QString, const KnownProgram *> out;
        for (const KnownProgram &program : DesktopPrograms::table()) {
            for (const QStringList *ids : {&program.windowsIds, &program.macIds, &program.linuxIds}) {
                // An id may stand under two systems of the same row, such as "com.spotify.client"
                // on macOS and Linux. Two rows must not share one, because the later row would
                // replace the earlier.
                for (const QString &id : *ids)
                    out.insert(id.toLower(), &program);
            }
        }
        return out;
    }();
    return index;
}

} // namespace

// Returns the same list on each call; a fresh copy would leave the index pointing at rows that are
// gone.
const QList<KnownProgram> &DesktopPrograms::table()
{
    static const QList<KnownProgram> programs = buildTable();
    return programs;
}

QList<AppInfo> DesktopPrograms::defaultApps(DesktopOs os)
{
    QList<AppInfo> apps;
    for (const QString &name : defaultNames()) {
        for (const KnownProgram &program : table()) {
            const QStringList &ids = program.idsFor(os);
            // A default program with no id on this system is passed over: for Linux, Epic Games
            // Launcher and WhatsApp drop out and six of the eight names remain.
            if (program.name != name || ids.isEmpty())
                continue;
            apps.append(AppInfo{
                .id = ids.first(),
                .name = program.name,
                .packageName = ids.first(),
                .category = program.category,
                .iconEmoji = program.glyph,
            });
        }
    }
    return apps;
}

QList<AppInfo> DesktopPrograms::defaultApps()
{
    // When no desktop system is reported, the host system decides which ids are used.
    return defaultApps(PlatformCaps::desktopOs().value_or(PlatformCaps::hostOs()));
}

// Matches ids of all three systems, whichever one is running, and ignores case. An unknown id
// gives null, which callers must check for.
const KnownProgram *DesktopPrograms::lookup(const QString &programId)
{
    return idIndex().value(programId.toLower(), nullptr);
}

bool DesktopPrograms::isKnownDistraction(const QString &programId)
{
    return lookup(programId) != nullptr;
}

// Sites follow the order of the ids and appear once each: "steam.exe" and "steamwebhelper.exe"
// share a row, so together they give its two sites, not four. Unknown ids and rows without sites
// add nothing.
QStringList DesktopPrograms::companionSitesFor(const QStringList &programIds)
{
    QStringList sites;
    for (const QString &id : programIds) {
        if (const KnownProgram *program = lookup(id)) {
            for (const QString &site : program->sites) {
                if (!sites.contains(site))
                    sites.append(site);
            }
        }
    }
    return sites;
}

const QRegularExpression &DesktopPrograms::notAProgramPattern()
{
    // The word boundaries make these match as whole words only: "Player Manual" is caught,
    // "Manually" is not. DesktopProgramCatalog::takeList drops entries whose name matches, so a
    // word added here hides each program that has it in its name.
    static const QRegularExpression pattern(QStringLiteral("\\b(uninstall|uninstaller|reset preferences|safe mode|"
                                                           "readme|read me|release notes|documentation|license|"
                                                           "user guide|manual)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
