#include "services/notes/notes_index.h"

#include "services/notes/atomic_json.h"
#include "services/notes/notes_index_element.h"
#include "services/notes/notes_mapped_file.h"
#include "services/notes/notes_parallel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <QHashFunctions>
#include <string_view>
#include <vector>

// Parsing the index as one document took most of an open. A quick scan that follows only strings
// and nesting cuts it into its keys, its values and the elements of its list, and every piece is
// then parsed in full, the elements in parallel. The scan itself checks all that lies between the
// pieces, so a text passes only when one parse of the whole would have passed.
namespace {

// The elements of the index's list read by one thread at a time.
constexpr qsizetype indexReadChunk = 16;

struct Member
{
    std::string_view key; // quotes included
    std::string_view value;
    std::optional<QList<std::string_view>> elements; // of a value that is a list
};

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

size_t idHash(const QString &id)
{
    return qHash(id, QHashSeed::globalSeed());
}

std::optional<Json> parse(std::string_view text)
{
    Json value = Json::parse(text.data(), text.data() + text.size(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// Past the list whose opening bracket is at p, collecting its elements on the way, so that a large
// list is scanned once; null when the list is malformed or the text ends first.
const char *skipList(const char *p, const char *end, QList<std::string_view> &elements, NotesMappedFile &file)
{
    p = skipSpace(p + 1, end);
    if (p != end && *p == ']')
        return p + 1;
    for (;;) {
        const char *elementEnd = skipValue(p, end);
        if (!elementEnd || elementEnd == p)
            return nullptr;
        elements.append(piece(p, elementEnd));
        file.releaseBefore(elementEnd);
        p = skipSpace(elementEnd, end);
        if (p == end)
            return nullptr;
        if (*p == ']')
            return p + 1;
        if (*p != ',')
            return nullptr;
        p = skipSpace(p + 1, end);
    }
}

// The members of the top-level object; none when the text is not one object.
std::optional<QList<Member>> membersOf(std::string_view text, NotesMappedFile &file)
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
        Member member{key, {}, {}};
        const char *valueEnd = *p == '[' ? skipList(p, end, member.elements.emplace(), file) : skipValue(p, end);
        if (!valueEnd || valueEnd == p)
            return std::nullopt;
        member.value = piece(p, valueEnd);
        members.append(std::move(member));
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

NotesIndexEntries NotesIndex::read(const QString &file)
{
    // Mapped rather than read, and let go behind the scan and the parse, as a large index read
    // whole sat beside all the notes parsed from it.
    NotesMappedFile mapped(file);
    if (mapped.isEmpty())
        return {};
    const auto members = membersOf(mapped.text(), mapped);
    if (!members)
        return {};
    mapped.readAgain();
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
    const bool hasList = notesAt >= 0 && members->at(notesAt).elements;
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
    const QList<std::string_view> &elements = *members->at(notesAt).elements;
    NotesIndexEntries index;
    index.entries.resize(elements.size());
    // Detached once here, so the pieces only write their own elements.
    std::optional<NotesIndexEntry> *entries = index.entries.data();
    const auto wellFormed = std::make_unique<bool[]>(size_t(elements.size()));
    const auto hashes = std::make_unique<size_t[]>(size_t(elements.size()));
    const auto readElement = [&](qsizetype at) {
        NotesIndexElement::Reading reading = NotesIndexElement::read(elements[at]);
        wellFormed[at] = reading.wellFormed;
        if (reading.entry) {
            reading.entry->searchText = NoteSearchText(reading.entry->note);
            hashes[at] = idHash(reading.entry->note.id);
            entries[at] = std::move(reading.entry);
        }
    };
    // In chunks taken in order, so the pages behind the chunks all done can be let go.
    NotesParallel::forChunks(
        elements.size(), indexReadChunk,
        [&](qsizetype first, qsizetype last) {
            for (qsizetype at = first; at < last; ++at)
                readElement(at);
        },
        [&](qsizetype done) {
            if (done > 0)
                mapped.releaseBefore(elements[done - 1].data() + elements[done - 1].size());
        });
    index.byHash.reserve(size_t(elements.size()));
    for (qsizetype at = 0; at < elements.size(); ++at) {
        if (!wellFormed[at])
            return {};
        if (entries[at])
            index.byHash.emplace_back(hashes[at], at);
    }
    std::sort(index.byHash.begin(), index.byHash.end());
    return index;
}

qsizetype NotesIndexEntries::positionOf(const QString &id) const
{
    const size_t hash = idHash(id);
    auto it = std::upper_bound(byHash.cbegin(), byHash.cend(), std::pair(hash, std::numeric_limits<qsizetype>::max()));
    // Backwards from the last position of that hash: a later entry of an id replaces an earlier one.
    while (it != byHash.cbegin() && (--it)->first == hash) {
        if (entries[it->second]->note.id == id)
            return it->second;
    }
    return -1;
}

QStringList NotesIndexEntries::ids() const
{
    QStringList ids;
    for (qsizetype at = 0; at < entries.size(); ++at) {
        if (entries[at] && positionOf(entries[at]->note.id) == at)
            ids.append(entries[at]->note.id);
    }
    return ids;
}

Json NotesIndex::document(const NotesIndexContent &content)
{
    Json notes = Json::array();
    for (const Note &note : content.notes) {
        Json entry = note.toJson();
        entry["_mtime"] = content.mtimes.value(note.id, -1);
        notes.push_back(std::move(entry));
    }
    return {{"v", 1}, {"generatedAt", content.generatedAt}, {"notes", std::move(notes)}};
}

void NotesIndex::write(const QString &file, const NotesIndexContent &content)
{
    AtomicJson::writeSync(file, document(content));
}
