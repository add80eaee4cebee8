/*
 * Translates folder icon keys into symbol names through one fixed table that all the lookups
 * share. Its first row doubles as the fallback for an empty or unknown key, so moving another row
 * to the front changes what such folders show.
 */
#include "data/vault_folder_icons.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<QString, QString>, 16> &table()
{
    // Built on the first call and kept until the program ends, so references to it stay valid.
    static const std::array<std::pair<QString, QString>, 16> rows{{
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("book"), QStringLiteral("menu_book")},
        {QStringLiteral("school"), QStringLiteral("school")},
        {QStringLiteral("work"), QStringLiteral("work")},
        {QStringLiteral("idea"), QStringLiteral("lightbulb")},
        {QStringLiteral("star"), QStringLiteral("star")},
        {QStringLiteral("heart"), QStringLiteral("favorite")},
        {QStringLiteral("home"), QStringLiteral("home")},
        {QStringLiteral("code"), QStringLiteral("code")},
        {QStringLiteral("science"), QStringLiteral("science")},
        {QStringLiteral("money"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("travel"), QStringLiteral("flight")},
        {QStringLiteral("fitness"), QStringLiteral("fitness_center")},
        {QStringLiteral("music"), QStringLiteral("music_note")},
        {QStringLiteral("photo"), QStringLiteral("photo_library")},
        {QStringLiteral("receipt"), QStringLiteral("receipt_long")},
    }};
    return rows;
}

} // namespace

const QStringList &FolderIcons::keys()
{
    static const QStringList list = [] {
        QStringList out;
        for (const auto &row : table())
            out.append(row.first);
        return out;
    }();
    return list;
}

QString FolderIcons::normalize(const QString &key)
{
    // The match is exact and case-sensitive: "Book" becomes "folder".
    return keys().contains(key) ? key : table().front().first;
}

// Takes a key, not a symbol name: "idea" gives "lightbulb", while "lightbulb" itself is no key and
// gives "folder".
QString FolderIcons::of(const QString &key)
{
    for (const auto &row : table()) {
        if (row.first == key)
            return row.second;
    }
    return table().front().second;
}
