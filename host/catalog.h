#pragma once

#include "platform/catalog_entry.h"

#include <map>
#include <QString>
#include <vector>

// The program catalogue while "listApps" builds it: one entry per executable name, ordered by
// plain UTF-16 code units. Installed programs come first; a window adds a program only when no
// entry names it yet.
class Catalog final
{
public:
    // A menu entry or shortcut whose name holds a skip word ("Uninstall Foo", "Foo Helpdesk").
    static bool isSkippedLinkName(const QString &name);

    // A program met again keeps its first path and icon; a shorter name replaces its name.
    void addInstalled(const CatalogEntry &entry);
    void addWindowProgram(const CatalogEntry &entry);
    std::vector<CatalogEntry> entries() const;

private:
    CatalogEntry *find(const QString &exe);
    static void mergeAliases(CatalogEntry &into, const CatalogEntry &from);

    std::map<QString, CatalogEntry> m_entries;
};
