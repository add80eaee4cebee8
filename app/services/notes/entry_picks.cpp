#include "services/notes/entry_picks.h"

#include "services/notes/notes_parallel.h"

#include <algorithm>
#include <iterator>

void EntryPicks::add(EntryPicks &&others)
{
    Q_ASSERT(others.m_sort == m_sort);
    m_picks.insert(
        m_picks.end(), std::make_move_iterator(others.m_picks.begin()), std::make_move_iterator(others.m_picks.end()));
}

QList<VaultEntry> EntryPicks::entries()
{
    std::stable_sort(m_picks.begin(), m_picks.end(), [sort = m_sort](const Pick &a, const Pick &b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return sort == NotesSort::title ? a.title < b.title : a.time > b.time;
    });
    constexpr qsizetype partSize = 256;
    const auto count = qsizetype(m_picks.size());
    std::vector<QList<VaultEntry>> parts = NotesParallel::inParts(
        count, partSize, QList<VaultEntry>(), [&](qsizetype first, qsizetype last, QList<VaultEntry> &part) {
            part.reserve(last - first);
            for (qsizetype at = first; at < last; ++at) {
                const Pick &pick = m_picks[size_t(at)];
                if (const auto *note = std::get_if<const Note *>(&pick.item))
                    part.append(NoteEntry{**note});
                else
                    part.append(FileEntry{*std::get<const VaultFile *>(pick.item)});
            }
        });
    if (parts.size() == 1)
        return std::move(parts.front());
    QList<VaultEntry> out;
    out.reserve(count);
    for (QList<VaultEntry> &part : parts)
        out.append(std::move(part));
    return out;
}
