#pragma once

#include "channels/encodable_value.h"

#include <QHash>
#include <QString>
#include <QStringList>

// What the engine knows of the installed programs: names, paths and icon sources by id, and the
// other names a listed program may appear under. Entries are never removed during a run.
class DesktopProgramCatalog final
{
public:
    struct Program
    {
        QString name;
        QString path;
        QString icon; // icon source handed to the host
    };

    // Ids that the program list never offers: system tools, installers and utilities.
    static const QSet<QString> &nonProgramIds();

    // Takes the host's "listApps" answer and gives the "getInstalledApps" answer, sorted by name.
    EncodableList takeList(const EncodableValue &hostList);

    const Program *find(const QString &id) const;
    // Lower-case ids of a window description: listed programs first, then the window's own names.
    QStringList idsOf(const EncodableValue &window) const;
    QString nameOf(const QString &id, const EncodableValue &window) const;

private:
    QHash<QString, Program> m_programs;
    QHash<QString, QString> m_aliases; // alias -> program id
};
