#pragma once

#include "platform/catalog_entry.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Installed programs from the XDG menu entries: one candidate per listed .desktop file, its
// "path" and "icon" the file's absolute path, its aliases the lower-cased desktop id and
// StartupWMClass.
class XdgCatalog final
{
public:
    // The "applications" folders, the user's own first.
    static QStringList applicationDirs();
    static std::vector<CatalogEntry> scan();
    // Lower-cased desktop ids of the entries that start this executable or name one of these
    // window classes.
    static QStringList desktopIdsFor(const QString &exe, const std::vector<std::string> &windowClasses);
    // The executable file name an Exec line starts, lower-cased: the running image's name
    // when the program resolves, else the name as written.
    static QString executableName(const QString &program);
};
