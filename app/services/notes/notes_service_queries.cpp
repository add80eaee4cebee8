// Answers of the notes screens, built from memory at each call, and the view settings.
#include "services/notes/notes_service.h"

#include "services/notes/notes_repository.h"

#include <algorithm>
#include <QStringMatcher>
#include <vector>

namespace {

bool isLive(const Note &note)
{
    return !note.trashedAt && !note.archived;
}

bool isLive(const VaultFile &file)
{
    return !file.trashedAt;
}

QStringList searchTerms(const QString &query)
{
    QStringList terms;
    QString term;
    for (const QChar c : query.toLower()) {
        if (c.isSpace()) {
            if (!term.isEmpty())
                terms.append(std::exchange(term, QString()));
        } else {
            term.append(c);
        }
    }
    if (!term.isEmpty())
        terms.append(term);
    return terms;
}

bool containsAll(const QString &text, const QStringList &terms)
{
    return std::all_of(terms.cbegin(), terms.cend(), [&](const QString &term) { return text.contains(term); });
}

// Moves the entry at order[i] to position i, one cycle of the permutation at a time.
void placeInOrder(QList<VaultEntry> &entries, std::vector<qsizetype> &order)
{
    for (qsizetype start = 0; start < entries.size(); ++start) {
        if (order[size_t(start)] == start)
            continue;
        VaultEntry held = std::move(entries[start]);
        qsizetype at = start;
        while (order[size_t(at)] != start) {
            const qsizetype from = order[size_t(at)];
            entries[at] = std::move(entries[from]);
            order[size_t(at)] = at;
            at = from;
        }
        entries[at] = std::move(held);
        order[size_t(at)] = at;
    }
}

} // namespace

bool NotesService::matchesFilter(const Note &note, NotesFilter filter)
{
    switch (filter) {
    case NotesFilter::all:
        return true;
    case NotesFilter::notes:
        return note.kind == NoteKind::text;
    case NotesFilter::checklists:
        return note.kind == NoteKind::checklist;
    case NotesFilter::files:
        return false;
    case NotesFilter::fromSessions:
        return note.session.has_value();
    case NotesFilter::parked:
        return note.origin == NoteOrigin::distraction || note.origin == NoteOrigin::sessionCapture;
    }
    return false;
}

void NotesService::sortEntries(QList<VaultEntry> &entries, NotesSort sort)
{
    // An entry carries a whole note, so the sort orders small keys and then puts the entries in
    // place; a second list of them is not made. The title is derived text: it is computed once per
    // entry, not once per comparison.
    struct SortKey
    {
        bool pinned;
        qint64 time;
        QString title;
        qsizetype at;
    };
    std::vector<SortKey> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype at = 0; at < entries.size(); ++at) {
        const VaultEntry &entry = std::as_const(entries)[at];
        keys.push_back({entry.pinned(), sort == NotesSort::created ? entry.createdAt() : entry.updatedAt(),
            sort == NotesSort::title ? entry.sortTitle() : QString(), at});
    }
    std::stable_sort(keys.begin(), keys.end(), [sort](const SortKey &a, const SortKey &b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return sort == NotesSort::title ? a.title < b.title : a.time > b.time;
    });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const SortKey &key : keys)
        order.push_back(key.at);
    placeInOrder(entries, order);
}

QList<VaultEntry> NotesService::entries(const NotesEntriesQuery &query) const
{
    QList<VaultEntry> out;
    if (query.filter != NotesFilter::files) {
        m_notes.forEach([&](const Note &note) {
            if (isLive(note) && (query.allFolders || note.folderId == query.folderId)
                && matchesFilter(note, query.filter))
                out.append(NoteEntry{note});
        });
    }
    if (query.filter == NotesFilter::all || query.filter == NotesFilter::files) {
        m_files.forEach([&](const VaultFile &file) {
            if (isLive(file) && (query.allFolders || file.folderId == query.folderId))
                out.append(FileEntry{file});
        });
    }
    sortEntries(out, m_settings.sort);
    return out;
}

QList<VaultEntry> NotesService::search(const QString &query, const std::optional<QString> &folderId) const
{
    const QStringList terms = searchTerms(query);
    if (terms.isEmpty())
        return {};
    // Each term's matcher is made once: a plain search of a note's text would prepare its term for
    // every field of every note.
    std::vector<QStringMatcher> matchers(terms.cbegin(), terms.cend());
    QStringList scope;
    if (folderId)
        scope = QStringList{*folderId} + liveSubfolderIds(*folderId);
    const auto inScope = [&](const std::optional<QString> &itemFolder) {
        return !folderId || (itemFolder && scope.contains(*itemFolder));
    };
    QList<VaultEntry> out;
    m_notes.forEachWithSearchText([&](const Note &note, const NoteSearchText &searchText) {
        const auto matches = [&](const QStringMatcher &term) { return searchText.contains(note, term); };
        if (!note.trashedAt && inScope(note.folderId) && std::all_of(matchers.cbegin(), matchers.cend(), matches))
            out.append(NoteEntry{note});
    });
    m_files.forEach([&](const VaultFile &file) {
        if (isLive(file) && inScope(file.folderId) && containsAll(file.displayName.toLower(), terms))
            out.append(FileEntry{file});
    });
    sortEntries(out, NotesSort::updated);
    return out;
}

QList<Note> NotesService::archived() const
{
    QList<Note> out;
    m_notes.forEach([&](const Note &note) {
        if (note.archived && !note.trashedAt)
            out.append(note);
    });
    std::stable_sort(out.begin(), out.end(), [](const Note &a, const Note &b) { return a.updatedAt > b.updatedAt; });
    return out;
}

int NotesService::itemCount(const QString &folderId) const
{
    const QStringList scope = QStringList{folderId} + liveSubfolderIds(folderId);
    int count = 0;
    const auto tally = [&](const auto &item) {
        if (isLive(item) && item.folderId && scope.contains(*item.folderId))
            ++count;
    };
    m_notes.forEach(tally);
    m_files.forEach(tally);
    return count;
}

int NotesService::totalCount() const
{
    int count = 0;
    const auto tally = [&](const auto &item) { count += isLive(item) ? 1 : 0; };
    m_notes.forEach(tally);
    m_files.forEach(tally);
    return count;
}

QList<Note> NotesService::notesForSession(const QString &sessionId) const
{
    QList<Note> out;
    m_notes.forEach([&](const Note &note) {
        if (!note.trashedAt && note.session && note.session->sessionId == sessionId)
            out.append(note);
    });
    std::stable_sort(out.begin(), out.end(), [](const Note &a, const Note &b) { return a.createdAt < b.createdAt; });
    return out;
}

QCoro::Task<qint64> NotesService::usedBytes() const
{
    const auto repository = m_repository;
    if (!repository)
        co_return 0;
    auto summing = repository->usedBytes();
    co_return co_await summing;
}

std::optional<QString> NotesService::fileOnDisk(const VaultFile &file) const
{
    return m_repository ? m_repository->blobFor(file) : std::nullopt;
}

std::optional<QString> NotesService::stagingDir() const
{
    return m_repository ? std::optional<QString>(m_repository->stagingDir()) : std::nullopt;
}

QCoro::Task<void> NotesService::updateSettings(NotesSettings settings)
{
    m_settings = settings;
    notifyListeners();
    if (const auto repository = m_repository) {
        auto writing = persistSettings(repository);
        co_await writing;
    }
}
