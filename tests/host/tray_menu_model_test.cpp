/*
 * Checks the tray menu as plain data, without showing a menu. Each test builds the item list from
 * a status text and three flags, then compares the texts or looks at single items.
 */
#include "tray_menu_model.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Writes a separator as "-", so a whole menu can be compared in one list, order included.
QStringList texts(const std::vector<TrayMenuItem> &items)
{
    QStringList list;
    for (const TrayMenuItem &item : items)
        list.append(item.isSeparator() ? QStringLiteral("-") : item.text);
    return list;
}

TEST(TrayMenuModel, ItemsFollowTheFlags)
{
    // An empty status leaves out both the status line and the separator below it.
    EXPECT_EQ(texts(TrayMenuModel::build({}, false, false, true)),
        (QStringList{u"Open Stellwick"_s, u"Park a thought…"_s, u"-"_s, u"Quit Stellwick"_s}));
    EXPECT_EQ(texts(TrayMenuModel::build(u"Vorez · 12 min left"_s, true, false, true)),
        (QStringList{u"Vorez · 12 min left"_s, u"-"_s, u"Open Stellwick"_s, u"Show mini timer"_s, u"Park a thought…"_s,
            u"-"_s, u"Quit Stellwick"_s}));
    // Mini mode on: no "Show mini timer".
    EXPECT_FALSE(texts(TrayMenuModel::build({}, true, true, true)).contains(u"Show mini timer"_s));
}

TEST(TrayMenuModel, StatusLineAndQuitWhileNotAllowedAreGreyed)
{
    const auto items = TrayMenuModel::build(u"status"_s, true, false, false);
    EXPECT_FALSE(items.front().enabled);
    EXPECT_EQ(items.back().text, u"Quit Stellwick (after your session)"_s);
    EXPECT_FALSE(items.back().enabled);
    // The text of the quit item changes while quitting is not allowed, but its id does not.
    EXPECT_EQ(items.back().id, TrayMenuModel::quitId);
}

} // namespace
