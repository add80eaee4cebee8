#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// A private, real GNOME settings store for one test: every gsettings run, the test's and the
// program's, keeps its values in a keyfile under the given folder, and the desktop is GNOME. The
// environment, including what setEnvironment changes, is given back when the store goes.
class PrivateGnomeSettings final
{
public:
    explicit PrivateGnomeSettings(const QString &folder);
    ~PrivateGnomeSettings();
    PrivateGnomeSettings(const PrivateGnomeSettings &) = delete;
    PrivateGnomeSettings &operator=(const PrivateGnomeSettings &) = delete;

    void setEnvironment(const char *name, const QByteArray &value);
    // Writes a string value with the gsettings tool, as the desktop's settings would; false when
    // the tool refuses it.
    static bool write(const QString &schema, const QString &key, const QString &value);

private:
    QList<std::pair<const char *, std::optional<QByteArray>>> m_previous;
};
