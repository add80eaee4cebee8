#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// The main group of a Desktop Entry file (.desktop), as far as the host reads it.
class DesktopEntry final
{
public:
    // None when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> load(const QString &path);
    // The Exec value split into arguments by the quoting rules, field codes removed; none when
    // the quoting is broken or nothing is left.
    static std::optional<QStringList> splitExec(const QString &exec);
    // An Exec value that starts the program at this path with these arguments.
    static QString quoteExecArgument(const QString &argument);

    QString value(const QString &key) const;
    bool boolValue(const QString &key) const { return value(key) == u"true"; }
    QString name() const { return value(QStringLiteral("Name")); }
    QString icon() const { return value(QStringLiteral("Icon")); }
    // An application entry meant for menus: Type Application, not hidden, with an Exec line.
    bool isListedApplication() const;

private:
    QList<std::pair<QString, QString>> m_values;
};
