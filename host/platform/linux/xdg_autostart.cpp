/*
 * Turns launch at sign-in on and off by writing or deleting one desktop entry in the user's
 * autostart folder. No state is kept in memory: each call works out the path again from the
 * environment, and the presence of the file is the answer to whether the feature is on.
 */
#include "xdg_autostart.h"

#include "desktop_entry.h"
#include "storage/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString XdgAutostart::entryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/stellwick.desktop");
}

QString XdgAutostart::entryText(const QString &executable)
{
    if (executable.isEmpty())
        return {};
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brindlecot Stellwick\n"
                          "Exec=")
        + DesktopEntry::quoteExecArgument(executable)
        + QStringLiteral(" --minimized\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n");
}

bool XdgAutostart::enable()
{
    const QString text = entryText(QCoreApplication::applicationFilePath());
    if (text.isEmpty())
        return false;
    const QString path = entryPath();
    // The autostart folder may not exist yet; mkpath creates the missing parents and also succeeds
    // when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // An empty result from the write means success.
    return writeFileAtomically(path, text.toUtf8()).isEmpty();
}

bool XdgAutostart::disable()
{
    const QString path = entryPath();
    return !QFileInfo::exists(path) || QFile::remove(path);
}

bool XdgAutostart::isEnabled()
{
    return QFileInfo(entryPath()).isFile();
}
