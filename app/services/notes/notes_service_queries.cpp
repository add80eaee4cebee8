// Answers of the notes screens, built from memory at each call, and the view settings.
#include "services/notes/notes_service.h"

#include "services/notes/entry_picks.h"
#include "services/notes/notes_parallel.h"
#include "services/notes/notes_repository.h"
#include "services/notes/search_term.h"

#include <algorithm>
#include <vector>

namespace {

// Walks the notes and files in memory and collects copies or counts of those that pass the folder,
// filter or term test. The two isLive overloads hold the usual rule, which leaves out trashed
// items and archived notes; search and notesForSession test notes for the trash alone and so still
// find archived ones. Search and itemCount take in a folder's live subfolders, while entries
// compares the exact folder. Calls that need the repository allow for its absence.
bool isLive(const Note &note)
{
    return !note.trashedAt && !note.archived;
}

bool isLive(const VaultFile &file)
{
    return !file.trashedAt;
}

// Lowercases the query and cuts it at white space: "Buy  Milk " gives "buy" and "milk". Runs of
// spaces add no empty term, and a blank query gives an empty list.
std::vector<SearchTerm> searchTerms(const QString &query)
{
    std::vector<SearchTerm> terms;
    QString term;
    for (const QChar c : query.toLower()) {
        if (c.isSpace()) {
            // The exchange hands over the finished word and leaves term empty for the next one.
            if (!term.isEmpty())
                terms.emplace_back(std::exchange(term, QString()));
        } else {
            term.append(c);
        }
    }
    // The last word has no space after it to close it inside the loop.
    if (!term.isEmpty())
        terms.emplace_back(term);
    return terms;
}

} // namespace

// Judges notes only, so the files filter refuses each of them. The session link and the origin are
// separate fields, so one note can pass both fromSessions and parked.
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
    // The switch has no default label, so compilers that warn about unhandled enumerators can
    // point out a new filter; until it gets a case, it matches no note.
    return false;
}

// Unless allFolders is set, the folders must be equal, and an unset folderId then picks the items
// that lie in no folder.
QList<VaultEntry> NotesService::entries(const NotesEntriesQuery &query) const
{
    EntryPicks picks(m_settings.sort);
    if (query.filter != NotesFilter::files) {
        m_notes.forEach([&](const Note &note) {
            if (isLive(note) && (query.allFolders || note.folderId == query.folderId)
                && matchesFilter(note, query.filter))
                picks.add(note);
        });
    }
    // The filter all runs both walks, files runs only this one, and the others, such as
    // checklists, run only the first.
    if (query.filter == NotesFilter::all || query.filter == NotesFilter::files) {
        m_files.forEach([&](const VaultFile &file) {
            if (isLive(file) && (query.allFolders || file.folderId == query.folderId))
                picks.add(file);
        });
    }
    return picks.entries();
}

// An item must contain every term, in any order. Results use the updated sort whatever the view
// settings say.
QList<VaultEntry> NotesService::search(const QString &query, const std::optional<QString> &folderId) const
{
    const std::vector<SearchTerm> terms = searchTerms(query);
    // std::all_of is true for an empty range, so without this return a blank query would match
    // everything in scope.
    if (terms.empty())
        return {};
    QStringList scope;
    if (folderId)
        scope = QStringList{*folderId} + liveSubfolderIds(*folderId);
    // Without a folder everything is in scope; with one, items that lie in no folder are left out.
    const auto inScope = [&](const std::optional<QString> &itemFolder) {
        return !folderId || (itemFolder && scope.contains(*itemFolder));
    };
    // A large vault holds more text than one core searches at the pace of typing: several threads
    // match a part of the notes each, and the parts' picks are then taken in the store's order.
    constexpr qsizetype partSize = 256;
    std::vector<EntryPicks> parts = NotesParallel::inParts(m_notes.places(), partSize, EntryPicks(NotesSort::updated),
        [&](qsizetype first, qsizetype last, EntryPicks &part) {
            // Runs on several threads at once, so it may write only to its own part; the terms and
            // the scope are shared and must only be read.
            m_notes.forEachWithSearchTextIn(first, last, [&](const Note &note, const NoteSearchText &searchText) {
                const auto matches = [&](const SearchTerm &term) { return searchText.contains(note, term); };
                if (!note.trashedAt && inScope(note.folderId) && std::all_of(terms.cbegin(), terms.cend(), matches))
                    part.add(note);
            });
        });
    EntryPicks picks(NotesSort::updated);
    for (EntryPicks &part : parts)
        picks.add(std::move(part));
    m_files.forEach([&](const VaultFile &file) {
        if (!isLive(file) || !inScope(file.folderId))
            return;
        // The terms are already lowercase, so the name has to be lowered as well for the case not
        // to matter.
        const QString name = file.displayName.toLower();
        const auto matches = [&](const SearchTerm &term) { return term.isIn(name); };
        if (std::all_of(terms.cbegin(), terms.cend(), matches))
            picks.add(file);
    });
    return picks.entries();
}

QList<Note> NotesService::archived() const
{
    QList<Note> out;
    m_notes.forEach([&](const Note &note) {
        if (note.archived && !note.trashedAt)
            out.append(note);
    });
    // Newest change first; the stable sort keeps the store's order among equal times.
    std::stable_sort(out.begin(), out.end(), [](const Note &a, const Note &b) { return a.updatedAt > b.updatedAt; });
    return out;
}

int NotesService::itemCount(const QString &folderId) const
{
    const QStringList scope = QStringList{folderId} + liveSubfolderIds(folderId);
    int count = 0;
    // One generic lambda serves both maps, and overload resolution picks the isLive rule that fits
    // the item.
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
    // Oldest first, the reverse of the archive's direction.
    std::stable_sort(out.begin(), out.end(), [](const Note &a, const Note &b) { return a.createdAt < b.createdAt; });
    return out;
}

QCoro::Task<qint64> NotesService::usedBytes() const
{
    // The local copy keeps the repository alive through the wait, even if the service lets go of
    // its own.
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
    // Memory and listeners come before the disk, so screens change at once. If the write then
    // fails, persistSettings marks it for a retry and the exception reaches the caller.
    m_settings = settings;
    notifyListeners();
    if (const auto repository = m_repository) {
        auto writing = persistSettings(repository);
        co_await writing;
    }
}
