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
    // Laid out at once with empty entries, which cost no text, so that the threads fill the answer
    // in place: parts joined afterwards moved every entry a second time, on this thread alone.
    QList<VaultEntry> out(count, VaultEntry(NoteEntry{}));
    VaultEntry *const places = out.data();
    NotesParallel::forChunks(count, partSize, [&](qsizetype first, qsizetype last) {
        for (qsizetype at = first; at < last; ++at) {
            const Pick &pick = m_picks[size_t(at)];
            if (const auto *note = std::get_if<const Note *>(&pick.item))
                places[at] = NoteEntry{**note};
            else
                places[at] = FileEntry{*std::get<const VaultFile *>(pick.item)};
        }
    });
    return out;
}
