#include "services/notes/notes_index.h"

#include "services/notes/atomic_json.h"
#include "services/notes/notes_index_element.h"
#include "services/notes/notes_mapped_file.h"
#include "services/notes/notes_parallel.h"
#include "services/notes/notes_thread_pools.h"
#include "services/notes/record_map.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <QScopeGuard>
#include <QThreadPool>
#include <string_view>
#include <vector>

// Parsing the index as one document took most of an open. Its top-level object is cut into keys
// and values by a quick scan that follows only strings and nesting, and the elements of a list are
// read straight into notes, a large list in parts side by side (see readList). Every piece is
// parsed in full and all that lies between the pieces is checked, so a text passes only when one
// parse of the whole would have passed.
namespace {

// A list this large is read by one thread; above it, in parts of at least this size.
constexpr qsizetype listPartBytes = 64 * 1024;
// Parts per thread: some come out larger than others.
constexpr qsizetype listPartsPerThread = 4;
// An id this long or shorter is kept in its run's keys, next to the others.
constexpr qsizetype inlineIdLength = 40;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters of true, false, null and numbers.
bool isWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-'
        || c == '.';
}

const char *skipSpace(const char *p, const char *end)
{
    while (p != end && isSpace(*p))
        ++p;
    return p;
}

// Past the closing quote of the string whose opening quote is at p; null when it never closes.
const char *skipString(const char *p, const char *end)
{
    for (++p;;) {
        const auto *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
        if (!quote)
            return nullptr;
        // A quote after an odd run of backslashes is part of the text.
        const char *run = quote;
        while (run != p && run[-1] == '\\')
            --run;
        if ((quote - run) % 2 == 0)
            return quote + 1;
        p = quote + 1;
    }
}

// Past the value that starts at p: a string, an object or list with all it holds, or a word. Null
// when the text ends first. Bracket kinds are left to the parse of the piece.
const char *skipValue(const char *p, const char *end)
{
    if (p == end)
        return nullptr;
    if (*p == '"')
        return skipString(p, end);
    if (*p != '{' && *p != '[') {
        while (p != end && isWordCharacter(*p))
            ++p;
        return p;
    }
    int depth = 0;
    while (p != end) {
        if (*p == '"') {
            p = skipString(p, end);
            if (!p)
                return nullptr;
            continue;
        }
        if (*p == '{' || *p == '[') {
            ++depth;
        } else if ((*p == '}' || *p == ']') && --depth == 0) {
            return p + 1;
        }
        ++p;
    }
    return nullptr;
}

std::string_view piece(const char *begin, const char *end)
{
    return {begin, size_t(end - begin)};
}

std::optional<Json> parse(std::string_view text)
{
    Json value = Json::parse(text.data(), text.data() + text.size(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// A readable note's id, copied by the thread that read the note, where it is at hand, so that the
// ids can be gathered quickly once the whole list is read.
struct IdKey
{
    size_t hash = 0;
    qsizetype length = -1; // none for an element that is no readable note
    std::array<char16_t, inlineIdLength> units;
    QString longId;

    explicit IdKey(const std::optional<NotesIndexEntry> &entry)
    {
        if (!entry)
            return;
        const QString &id = entry->note.id;
        hash = recordIdHash(id);
        length = id.size();
        if (length <= inlineIdLength)
            std::copy(id.utf16(), id.utf16() + length, units.begin());
        else
            longId = id;
    }
    QStringView id() const
    {
        return length <= inlineIdLength ? QStringView(units.data(), length) : QStringView(longId);
    }
};

// Consecutive elements of a list, read by one thread from an element's start on.
struct Run
{
    enum class Stop { failed, next, listEnd };

    const char *start = nullptr; // none for a part in which no element was found
    NotesIndexEntries::Part entries;
    std::vector<IdKey> keys;
    qsizetype idUnits = 0; // of the readable notes' ids
    Stop stop = Stop::failed;
    const char *stopAt = nullptr; // the next element's start, or the list's closing bracket

    // Read in place: a note is large, and moving each one again took a good part of the read.
    std::optional<NotesIndexEntry> &addEntry() { return entries.emplace_back(std::in_place); }
    void finishEntry()
    {
        std::optional<NotesIndexEntry> &entry = entries.back();
        if (entry)
            entry->searchText = NoteSearchText(entry->note);
        const IdKey &key = keys.emplace_back(entry);
        idUnits += std::max<qsizetype>(key.length, 0);
    }
};

// Reads the element at p into the run and answers its end; null when it is no JSON value.
const char *readElement(const char *p, const char *end, Run &run)
{
    std::optional<NotesIndexEntry> &entry = run.addEntry();
    if (p != end && *p == '{') {
        size_t length = 0;
        if (NotesIndexElement::readPlainAtStart(piece(p, end), length, *entry)) {
            run.finishEntry();
            return p + length;
        }
    }
    const char *elementEnd = skipValue(p, end);
    NotesIndexElement::Reading reading;
    if (elementEnd && elementEnd != p)
        reading = NotesIndexElement::readDocument(piece(p, elementEnd));
    if (!reading.wellFormed) {
        run.entries.pop_back();
        return nullptr;
    }
    entry = std::move(reading.entry);
    run.finishEntry();
    return elementEnd;
}

// The elements from the one at start on, until the list ends or the next element starts at or past
// bound.
Run readRun(const char *start, const char *end, const char *bound)
{
    Run run;
    run.start = start;
    // Notes take a few hundred bytes at the least.
    run.entries.reserve(size_t(bound - start) / 256 + 1);
    run.keys.reserve(run.entries.capacity());
    for (const char *p = start;;) {
        const char *elementEnd = readElement(p, end, run);
        if (!elementEnd)
            return run;
        p = skipSpace(elementEnd, end);
        if (p != end && *p == ']') {
            run.stop = Run::Stop::listEnd;
            run.stopAt = p;
            return run;
        }
        if (p == end || *p != ',')
            return run;
        p = skipSpace(p + 1, end);
        if (p >= bound) {
            run.stop = Run::Stop::next;
            run.stopAt = p;
            return run;
        }
    }
}

// The first place from p on that looks like the start of a note in the list: an object after a
// comma that reads as a note in the written form. Inside a text, a quote is always escaped, so no
// object there reads so; other objects, such as checklist items, are no notes. Null when there is
// none.
const char *likelyElementStart(const char *p, const char *end)
{
    while ((p = static_cast<const char *>(std::memchr(p, ',', size_t(end - p))))) {
        const char *start = skipSpace(++p, end);
        if (start == end || *start != '{')
            continue;
        size_t length = 0;
        NotesIndexEntry entry;
        if (NotesIndexElement::readPlainAtStart(piece(start, end), length, entry))
            return start;
    }
    return nullptr;
}

// A list of the index read: its runs of elements in order.
using ListReading = std::vector<Run>;

// Past the list whose opening bracket is at p, its elements read into list; null when the list is
// malformed or one of its elements is no JSON value. A large list is cut into parts that threads
// read side by side, each from the first place in its part that looks like an element's start up
// to the first element that starts in the next part. Then the runs are chained from the list's
// first element: a run counts only when the run before it stopped exactly where it started, and a
// part whose run does not is read again from there. So the elements are those one thread would
// have read from the start, the guesses only saving time where they were right, which they are
// for an index in the written form.
template <typename Meanwhile>
const char *readList(const char *p, const char *end, ListReading &list, const Meanwhile &meanwhile)
{
    const char *first = skipSpace(p + 1, end);
    if (first != end && *first == ']')
        return first + 1;
    const auto bytes = qsizetype(end - first);
    const qsizetype threads = NotesThreadPools::pieces().maxThreadCount();
    const qsizetype partCount = std::clamp(bytes / listPartBytes, qsizetype(1), threads * listPartsPerThread);
    std::vector<const char *> partStarts(size_t(partCount) + 1);
    for (qsizetype part = 0; part <= partCount; ++part)
        partStarts[size_t(part)] = first + bytes * part / partCount;
    std::vector<Run> runs(static_cast<size_t>(partCount));
    std::atomic<qsizetype> nextPart = 0;
    NotesParallel::untilDone(partCount - 1, [&] {
        const qsizetype part = nextPart++;
        if (part >= partCount)
            return meanwhile();
        const char *partEnd = partStarts[size_t(part) + 1];
        if (const char *start = part == 0 ? first : likelyElementStart(partStarts[size_t(part)], end))
            runs[size_t(part)] = readRun(start, end, partEnd);
        return true;
    });
    qsizetype part = 0;
    for (const char *at = first;;) {
        while (part + 1 < partCount && partStarts[size_t(part) + 1] <= at)
            ++part;
        if (runs[size_t(part)].start != at)
            runs[size_t(part)] = readRun(at, end, partStarts[size_t(part) + 1]);
        Run &run = list.emplace_back(std::move(runs[size_t(part)]));
        if (run.stop == Run::Stop::failed)
            return nullptr;
        if (run.stop == Run::Stop::listEnd)
            return run.stopAt + 1;
        at = run.stopAt;
    }
}

struct Member
{
    std::string_view key; // quotes included
    std::string_view value;
    qsizetype list = -1; // of a value that is a list, which of the lists read
};

// The members of the top-level object, a value that is a list read by readList(p, lists.back());
// none when the text is not one object or a list is malformed.
template <typename ReadList>
std::optional<QList<Member>> membersOf(std::string_view text, std::vector<ListReading> &lists, const ReadList &readList)
{
    const char *p = text.data();
    const char *end = p + text.size();
    if (text.starts_with("\xEF\xBB\xBF")) // the parser skips a byte order mark as well
        p += 3;
    p = skipSpace(p, end);
    if (p == end || *p != '{')
        return std::nullopt;
    p = skipSpace(p + 1, end);
    QList<Member> members;
    bool closed = p != end && *p == '}';
    while (!closed) {
        if (p == end || *p != '"')
            return std::nullopt;
        const char *keyEnd = skipString(p, end);
        if (!keyEnd)
            return std::nullopt;
        const std::string_view key = piece(p, keyEnd);
        p = skipSpace(keyEnd, end);
        if (p == end || *p != ':')
            return std::nullopt;
        p = skipSpace(p + 1, end);
        Member member{key, {}, -1};
        const char *valueEnd = nullptr;
        if (p != end && *p == '[') {
            member.list = qsizetype(lists.size());
            valueEnd = readList(p, lists.emplace_back());
        } else {
            valueEnd = skipValue(p, end);
        }
        if (!valueEnd || valueEnd == p)
            return std::nullopt;
        member.value = piece(p, valueEnd);
        members.append(member);
        p = skipSpace(valueEnd, end);
        if (p != end && *p == ',')
            p = skipSpace(p + 1, end);
        else if (p != end && *p == '}')
            closed = true;
        else
            return std::nullopt;
    }
    p = skipSpace(p + 1, end);
    // The parser takes a zero byte for the end of the text.
    if (p != end && *p != '\0')
        return std::nullopt;
    return members;
}

} // namespace

NotesIndexEntries NotesIndex::read(const QString &file, const std::function<bool()> &meanwhile)
{
    // Mapped rather than read: the pages stay the file's own, not the store's.
    auto mapped = std::make_unique<NotesMappedFile>(file);
    if (mapped->isEmpty())
        return {};
    const std::string_view text = mapped->text();
    // Unmapping waits on every core that read the text.
    const auto unmap = qScopeGuard([&mapped] { NotesParallel::discardInPiece(std::move(mapped)); });
    std::vector<ListReading> lists;
    const auto members = membersOf(text, lists,
        [&](const char *p, ListReading &list) { return readList(p, text.data() + text.size(), list, meanwhile); });
    if (!members)
        return {};
    // A repeated key counts with its last value, as in one parse of the whole.
    QList<std::string> keys;
    qsizetype notesAt = -1;
    for (const Member &member : *members) {
        const auto key = parse(member.key);
        if (!key || !key->is_string())
            return {};
        keys.append(key->get<std::string>());
        if (keys.last() == "notes")
            notesAt = keys.size() - 1;
    }
    const bool hasList = notesAt >= 0 && members->at(notesAt).list >= 0;
    std::optional<Json> version;
    for (qsizetype i = 0; i < members->size(); ++i) {
        if (i == notesAt && hasList)
            continue;
        auto value = parse(members->at(i).value);
        if (!value)
            return {};
        if (keys[i] == "v")
            version = std::move(value);
    }
    if (!hasList || !version || json::asInt(*version) != 1)
        return {};
    ListReading &notes = lists[size_t(members->at(notesAt).list)];
    // Where each run's positions and id characters start.
    std::vector<std::pair<qsizetype, qsizetype>> runStarts;
    qsizetype count = 0;
    qsizetype idUnits = 0;
    for (const Run &run : notes) {
        runStarts.emplace_back(count, idUnits);
        count += qsizetype(run.keys.size());
        idUnits += run.idUnits;
    }
    if (!NotesIndexEntries::canKey(count, idUnits))
        return {};
    NotesIndexEntries index;
    index.reserveKeys(count, idUnits);
    NotesParallel::forChunks(qsizetype(notes.size()), 1, [&](qsizetype run, qsizetype) {
        auto [at, idStart] = runStarts[size_t(run)];
        for (const IdKey &key : notes[size_t(run)].keys) {
            if (key.length >= 0) {
                index.key(key.hash, at, idStart, key.id());
                idStart += key.length;
            }
            ++at;
        }
    });
    for (Run &run : notes)
        index.append(std::move(run.entries));
    return index;
}

std::optional<NotesIndexEntry> &NotesIndexEntries::entry(qsizetype at)
{
    const auto part = std::upper_bound(m_partStarts.cbegin(), m_partStarts.cend(), at) - m_partStarts.cbegin() - 1;
    return m_parts[size_t(part)][size_t(at - m_partStarts[size_t(part)])];
}

const std::optional<NotesIndexEntry> &NotesIndexEntries::entry(qsizetype at) const
{
    return const_cast<NotesIndexEntries *>(this)->entry(at);
}

void NotesIndexEntries::append(Part part)
{
    if (part.empty())
        return;
    m_partStarts.push_back(size());
    m_parts.push_back(std::move(part));
}

qsizetype NotesIndexEntries::positionOf(QStringView id) const
{
    if (m_keys.empty())
        return -1;
    const size_t hash = recordIdHash(id);
    const size_t mask = m_keys.size() - 1;
    // A later entry of an id replaces an earlier one; the entries of an id were filed in any order.
    qsizetype found = -1;
    for (size_t slot = hash & mask; m_keys[slot].at >= 0; slot = (slot + 1) & mask) {
        const Keyed &keyed = m_keys[slot];
        if (keyed.hashHigh == quint32(hash >> 32)
            && QStringView(m_idText.get() + keyed.idStart, qsizetype(keyed.idLength)) == id)
            found = std::max<qsizetype>(found, keyed.at);
    }
    return found;
}

bool NotesIndexEntries::canKey(qsizetype count, qsizetype idUnits)
{
    return count < std::numeric_limits<qint32>::max() && idUnits <= std::numeric_limits<quint32>::max();
}

void NotesIndexEntries::reserveKeys(qsizetype count, qsizetype idUnits)
{
    Q_ASSERT(canKey(count, idUnits));
    m_keys.assign(std::bit_ceil(size_t(count) * 2 + 1), Keyed());
    m_idText.reset(new char16_t[size_t(idUnits)]);
}

void NotesIndexEntries::key(size_t hash, qsizetype at, qsizetype idStart, QStringView id)
{
    std::copy(id.utf16(), id.utf16() + id.size(), m_idText.get() + idStart);
    const size_t mask = m_keys.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        // A slot is taken by setting its position; the rest of it is read only once all are added.
        qint32 empty = -1;
        Keyed &keyed = m_keys[slot];
        if (std::atomic_ref<qint32>(keyed.at).compare_exchange_strong(empty, qint32(at), std::memory_order_relaxed)) {
            keyed.hashHigh = quint32(hash >> 32);
            keyed.idStart = quint32(idStart);
            keyed.idLength = quint32(id.size());
            return;
        }
    }
}

QStringList NotesIndexEntries::ids() const
{
    QStringList ids;
    for (qsizetype at = 0; at < size(); ++at) {
        const std::optional<NotesIndexEntry> &each = entry(at);
        if (each && positionOf(each->note.id) == at)
            ids.append(each->note.id);
    }
    return ids;
}

Json NotesIndex::document(const NotesIndexContent &content)
{
    Json notes = Json::array();
    for (qsizetype at = 0; at < content.notes.size(); ++at) {
        Json entry = content.notes[at].toJson();
        entry["_mtime"] = content.mtimes.value(at, -1);
        notes.push_back(std::move(entry));
    }
    return {{"v", 1}, {"generatedAt", content.generatedAt}, {"notes", std::move(notes)}};
}

void NotesIndex::write(const QString &file, const NotesIndexContent &content)
{
    AtomicJson::writeSync(file, document(content));
}
