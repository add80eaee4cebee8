/*
 * Redirects gsettings to a keyfile store through environment variables, which child processes
 * inherit. Each old value is saved in m_previous before it is overwritten, and the destructor puts
 * them back.
 */
#include "private_gnome_settings.h"

#include "platform/desktop/gnome_proxy.h"

#include <QDir>
#include <QProcess>

PrivateGnomeSettings::PrivateGnomeSettings(const QString &folder)
{
    setEnvironment("GSETTINGS_BACKEND", "keyfile");
    setEnvironment("XDG_CONFIG_HOME", QDir(folder).filePath(QStringLiteral("config")).toUtf8());
    setEnvironment("XDG_CURRENT_DESKTOP", "GNOME");
}

PrivateGnomeSettings::~PrivateGnomeSettings()
{
    // Newest first: when a name was set twice, its oldest saved value is written last and stays.
    for (auto it = m_previous.crbegin(); it != m_previous.crend(); ++it) {
        if (it->second)
            qputenv(it->first, *it->second);
        else
            qunsetenv(it->first);
    }
}

void PrivateGnomeSettings::setEnvironment(const char *name, const QByteArray &value)
{
    // Only the pointer is kept, so name must outlive this object. nullopt marks a variable that
    // was unset rather than empty.
    m_previous.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    qputenv(name, value);
}

bool PrivateGnomeSettings::write(const QString &schema, const QString &key, const QString &value)
{
    QProcess tool;
    tool.start(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, GnomeProxy::quoted(value)});
    return tool.waitForFinished() && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
