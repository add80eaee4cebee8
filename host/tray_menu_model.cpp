/*
 * Builds the tray menu as a plain list from four inputs, keeping no state between calls, so the
 * same inputs give the same menu.
 */
#include "tray_menu_model.h"

std::vector<TrayMenuItem> TrayMenuModel::build(
    const QString &status, bool sessionRunning, bool miniMode, bool quitAllowed)
{
    std::vector<TrayMenuItem> items;
    if (!status.isEmpty()) {
        items.push_back({statusId, status, false, TrayAction::none});
        // A default item has id 0 and so is a separator. It is added together with the status
        // line, so a menu without status does not begin with one.
        items.push_back({});
    }
    items.push_back({openId, QStringLiteral("Open Stellwick"), true, TrayAction::openWindow});
    if (sessionRunning && !miniMode)
        items.push_back({miniId, QStringLiteral("Show mini timer"), true, TrayAction::showMiniTimer});
    items.push_back({parkId, QStringLiteral("Park a thought…"), true, TrayAction::parkThought});
    items.push_back({});
    items.push_back(quitItem(quitAllowed));
    return items;
}

TrayMenuItem TrayMenuModel::quitItem(bool quitAllowed)
{
    // While quitting is not allowed the item stays visible but disabled, and its text says why.
    return {quitId,
        quitAllowed ? QStringLiteral("Quit Stellwick") : QStringLiteral("Quit Stellwick (after your session)"),
        quitAllowed, TrayAction::quit};
}
