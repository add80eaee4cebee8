/*
 * Walks the "applications" folders in order of precedence and turns each listed .desktop file into
 * a catalogue entry. The same walk feeds two uses: a scan repeats it on each call, while the
 * lookup of desktop ids for a running program keeps its first result for the life of the process.
 * Both rely on executable names being resolved and lower-cased in one way, so that a menu entry
 * and a running image can be compared.
 */
#include "xdg_catalog.h"

#include "desktop_entry.h"
#include "host_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

struct XdgApplication
{
    QString id;
    QString path;
    CatalogEntry entry;
};

QString dataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

QStringList dataDirs()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Empty parts are dropped, since "/a::/b" would otherwise add "/applications" at the root.
    return dirs.split(u':', Qt::SkipEmptyParts);
}

// Each desktop id once: the first folder that holds it wins.
std::vector<XdgApplication> listApplications()
{
    std::vector<XdgApplication> applications;
    QSet<QString> seen;
    for (const QString &dir : XdgCatalog::applicationDirs()) {
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).absoluteFilePath();
            QString id = QDir(dir).relativeFilePath(path);
            id.chop(int(QStringLiteral(".desktop").size()));
            // The id is the path below the folder with slashes turned into dashes:
            // "kde/viewer.desktop" becomes "kde-viewer".
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            // The id is claimed before the file is loaded, so a hidden or unreadable entry in the
            // user's folder also masks the system's entry of the same id.
            seen.insert(id);
            const std::optional<DesktopEntry> desktop = DesktopEntry::load(path);
            if (!desktop || !desktop->isListedApplication())
                continue;
            const std::optional<QStringList> exec = DesktopEntry::splitExec(desktop->value(QStringLiteral("Exec")));
            if (!exec)
                continue;
            CatalogEntry entry{hostText::toUtf8(XdgCatalog::executableName(exec->first())),
                hostText::toUtf8(desktop->name()), hostText::toUtf8(path), hostText::toUtf8(path), {}};
            // The id must stay the first alias: desktopIdsFor reads it back with front().
            entry.aliases.push_back(hostText::toUtf8(hostText::asciiLower(id)));
            const QString wmClass = hostText::asciiLower(desktop->value(QStringLiteral("StartupWMClass")));
            if (!wmClass.isEmpty() && wmClass != hostText::asciiLower(id))
                entry.aliases.push_back(hostText::toUtf8(wmClass));
            applications.push_back({id, path, std::move(entry)});
        }
    }
    return applications;
}

} // namespace

QStringList XdgCatalog::applicationDirs()
{
    QStringList dirs{dataHome() + QStringLiteral("/applications")};
    for (const QString &dir : dataDirs())
        dirs.append(QDir::cleanPath(dir) + QStringLiteral("/applications"));
    // The environment may name a folder twice; it is walked only once, at its first and therefore
    // strongest position.
    dirs.removeDuplicates();
    return dirs;
}

QString XdgCatalog::executableName(const QString &program)
{
    const QString found = program.startsWith(u'/') ? program : QStandardPaths::findExecutable(program);
    // Links are followed to get the real image's name: if /usr/bin/viewer links to
    // /opt/viewer/viewer-bin, the result is "viewer-bin". A path that does not exist gives an
    // empty canonical path, and the name as written is used.
    const QString image = found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
    return hostText::asciiLower(hostText::fileNamePart(image.isEmpty() ? program : image));
}

std::vector<CatalogEntry> XdgCatalog::scan()
{
    std::vector<CatalogEntry> entries;
    for (XdgApplication &application : listApplications())
        entries.push_back(std::move(application.entry));
    return entries;
}

QStringList XdgCatalog::desktopIdsFor(const QString &exe, const std::vector<std::string> &windowClasses)
{
    // Menu entries change rarely and identification runs every second: read them once.
    static const std::vector<XdgApplication> applications = listApplications();
    QStringList ids;
    for (const XdgApplication &application : applications) {
        const CatalogEntry &entry = application.entry;
        // The stored name is lower-cased, so the caller has to pass exe in lower case too. An
        // empty exe matches nothing here and leaves the decision to the window classes.
        bool matches = !exe.isEmpty() && hostText::fromUtf8(entry.exe) == exe;
        for (std::size_t i = 1; !matches && i < entry.aliases.size(); ++i)
            matches = std::find(windowClasses.begin(), windowClasses.end(), entry.aliases[i]) != windowClasses.end();
        if (matches)
            ids.append(hostText::fromUtf8(entry.aliases.front()));
    }
    return ids;
}
