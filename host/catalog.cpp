/*
 * Gathers programs from two sources, installed entries and programs with windows, into one entry
 * per executable. Both merge aliases into an entry already held, but only the installed path
 * filters by name and may replace a name. An entry without an executable is dropped.
 */
#include "catalog.h"

#include "host_text.h"

#include <algorithm>
#include <array>

bool Catalog::isSkippedLinkName(const QString &name)
{
    static const std::array<QString, 13> skipWords = {QStringLiteral("uninstall"), QStringLiteral("setup"),
        QStringLiteral("readme"), QStringLiteral("help"), QStringLiteral("website"), QStringLiteral("documentation"),
        QStringLiteral("manual"), QStringLiteral("release notes"), QStringLiteral("license"), QStringLiteral("support"),
        QStringLiteral("repair"), QStringLiteral("reset preferences"), QStringLiteral("safe mode")};
    const QString lower = hostText::asciiLower(name);
    // A word counts anywhere in the name: "Editor Setup 2" is skipped, and so is "Helpdesk", which
    // contains "help".
    return std::any_of(skipWords.begin(), skipWords.end(), [&](const QString &word) { return lower.contains(word); });
}

CatalogEntry *Catalog::find(const QString &exe)
{
    const auto found = m_entries.find(exe);
    // Callers change the held entry in place through this pointer; null means the executable is
    // new.
    return found == m_entries.end() ? nullptr : &found->second;
}

void Catalog::mergeAliases(CatalogEntry &into, const CatalogEntry &from)
{
    for (const std::string &alias : from.aliases) {
        if (std::find(into.aliases.begin(), into.aliases.end(), alias) == into.aliases.end())
            into.aliases.push_back(alias);
    }
}

void Catalog::addInstalled(const CatalogEntry &entry)
{
    const QString exe = hostText::fromUtf8(entry.exe);
    if (exe.isEmpty() || isSkippedLinkName(hostText::fromUtf8(entry.name)))
        return;
    CatalogEntry *existing = find(exe);
    if (!existing) {
        m_entries.emplace(exe, entry);
        return;
    }
    // The shorter name wins and a tie keeps the earlier one: "Editor" (6) replaces "Editor
    // (64-bit)" (15).
    if (hostText::fromUtf8(entry.name).size() < hostText::fromUtf8(existing->name).size())
        existing->name = entry.name;
    mergeAliases(*existing, entry);
}

void Catalog::addWindowProgram(const CatalogEntry &entry)
{
    const QString exe = hostText::fromUtf8(entry.exe);
    if (exe.isEmpty())
        return;
    // The name already held stays, even when the new one is shorter.
    if (CatalogEntry *existing = find(exe))
        mergeAliases(*existing, entry);
    else
        m_entries.emplace(exe, entry);
}

std::vector<CatalogEntry> Catalog::entries() const
{
    std::vector<CatalogEntry> list;
    list.reserve(m_entries.size());
    for (const auto &[exe, entry] : m_entries)
        list.push_back(entry);
    return list;
}
