/*
 * Filters and orders the program list for the Home page and keeps no state of its own. The picked
 * list is the base for the others: it leads the grid, gives the start card its count and supplies
 * the packages a session blocks.
 */
#include "desktop/home/home_block_list.h"

#include "platform/desktop/desktop_programs.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/platform_caps.h"

#include <algorithm>
#include <QStringList>

namespace {
const QStringList suggestedCategories{QStringLiteral("Social Media"), QStringLiteral("Games"),
    QStringLiteral("Messaging"), QStringLiteral("Entertainment")};
} // namespace

QList<AppInfo> HomeBlockList::picked(const QList<AppInfo> &apps)
{
    QList<AppInfo> marked;
    std::copy_if(
        apps.begin(), apps.end(), std::back_inserter(marked), [](const AppInfo &app) { return app.isBlocked; });
    return marked;
}

QList<AppInfo> HomeBlockList::suggestions(const QList<AppInfo> &apps)
{
    QList<AppInfo> suggested;
    // Leaving out blocked programs keeps this list apart from picked(), so gridContent can join
    // the two without repeating a program.
    std::copy_if(apps.begin(), apps.end(), std::back_inserter(suggested),
        [](const AppInfo &app) { return !app.isBlocked && suggestedCategories.contains(app.category); });
    return suggested;
}

QStringList HomeBlockList::sites()
{
    return PlatformCaps::isDesktop() ? ExtensionBridge::instance().sites() : QStringList();
}

QList<AppInfo> HomeBlockList::gridContent(const QList<AppInfo> &apps)
{
    QList<AppInfo> content = picked(apps) + suggestions(apps);
    // The cut falls at the end, so suggestions go first: 3 picked and 10 suggested make 13, and
    // the last two suggestions drop out. With 12 picked, one picked program is not shown, though
    // picked() still counts it.
    if (content.size() > gridLimit)
        content.resize(gridLimit);
    return content;
}

QList<AppInfo> HomeBlockList::pickerRows(const QList<AppInfo> &apps, const QString &search)
{
    // A search of only spaces becomes empty and matches every program.
    const QString query = search.trimmed().toLower();
    QList<AppInfo> rows;
    std::copy_if(apps.begin(), apps.end(), std::back_inserter(rows), [&query](const AppInfo &app) {
        return query.isEmpty() || app.name.toLower().contains(query) || app.packageName.toLower().contains(query);
    });
    // Each key decides only when the two rows differ in it. Rows equal in all three keep their
    // list order because the sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [](const AppInfo &a, const AppInfo &b) {
        if (a.isBlocked != b.isBlocked)
            return a.isBlocked;
        const bool knownA = DesktopPrograms::isKnownDistraction(a.packageName);
        const bool knownB = DesktopPrograms::isKnownDistraction(b.packageName);
        if (knownA != knownB)
            return knownA;
        return a.name.toLower() < b.name.toLower();
    });
    return rows;
}
