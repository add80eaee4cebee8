#pragma once

#include "models/app_info.h"
#include "platform/desktop/known_program.h"

#include <QList>
#include <QRegularExpression>

// The fixed table of desktop programs known as distractions.
class DesktopPrograms final
{
public:
    DesktopPrograms() = delete;

    static const QList<KnownProgram> &table();

    // The default block list for a system: the default names' rows that have an id there, with that
    // system's first id; without an argument, for the running system.
    static QList<AppInfo> defaultApps(DesktopOs os);
    static QList<AppInfo> defaultApps();

    // Ids of every system are recognised; case does not matter.
    static bool isKnownDistraction(const QString &programId);
    static const KnownProgram *lookup(const QString &programId);
    // Sites of the given programs' rows in first-seen order, without repeats.
    static QStringList companionSitesFor(const QStringList &programIds);

    // Display names of installed entries that are not real programs (uninstallers, manuals, ...).
    static const QRegularExpression &notAProgramPattern();
};
