/*
 * Keeps totals by name in a list searched from the front; a new name goes last, a repeated one
 * keeps its place, and an unknown one counts as 0.
 */
#include "models/ordered_counts.h"

#include "models/saturating.h"

void OrderedCounts::add(const QString &name, int amount)
{
    for (Entry &entry : m_entries) {
        if (entry.first == name) {
            entry.second = saturating::add(entry.second, amount);
            return;
        }
    }
    m_entries.append({name, amount});
}

int OrderedCounts::value(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == name)
            return entry.second;
    }
    return 0;
}
