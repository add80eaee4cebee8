/*
 * Starts one program detached from the host, choosing the path by suffix: a .desktop file has its
 * Exec line read and split, anything else must be an executable file and runs without arguments.
 */
#include "app_launcher.h"

#include "debug_log.h"
#include "desktop_entry.h"
#include "xdg_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool insideApplicationDirs(const QString &canonicalPath)
{
    // The added slash keeps a sibling such as "applications-old" from passing as "applications".
    for (const QString &dir : XdgCatalog::applicationDirs()) {
        const QString canonicalDir = QFileInfo(dir).canonicalFilePath();
        if (!canonicalDir.isEmpty() && canonicalPath.startsWith(canonicalDir + u'/'))
            return true;
    }
    return false;
}

bool launchDesktopEntry(const QString &path)
{
    // Symlinks and ".." are resolved before the folder check, so a link that leads out of the
    // applications folders is refused. A missing file gives an empty path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !insideApplicationDirs(canonical))
        return false;
    const std::optional<DesktopEntry> entry = DesktopEntry::load(canonical);
    if (!entry || !entry->isListedApplication() || entry->boolValue(QStringLiteral("Terminal")))
        return false;
    std::optional<QStringList> arguments = DesktopEntry::splitExec(entry->value(QStringLiteral("Exec")));
    if (!arguments)
        return false;
    // splitExec never returns an empty list, so there is a first item to take.
    const QString program = arguments->takeFirst();
    const QString executable = program.startsWith(u'/') ? program : QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return false;
    return QProcess::startDetached(executable, *arguments);
}

} // namespace

bool AppLauncher::launch(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    if (path.endsWith(QStringLiteral(".desktop")))
        return launchDesktopEntry(path);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    const bool started = QProcess::startDetached(info.absoluteFilePath(), {});
    if (!started)
        debugLog(QStringLiteral("Could not start ") + path);
    return started;
}
