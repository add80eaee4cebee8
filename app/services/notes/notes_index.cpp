#include "services/notes/notes_index.h"

#include "services/notes/atomic_json.h"
#include "services/notes/notes_index_element.h"
#include "services/notes/notes_mapped_file.h"
#include "services/notes/notes_parallel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <QHashFunctions>
#include <string_view>
#include <vector>

// Parsing the index as one document took most of an open. A quick scan that follows only strings
// and nesting cuts it into its keys, its values and the elements of its lists, and every piece is
// then parsed in full, the elements in parallel while the scan goes on. The scan itself checks all
// that lies between the pieces, so a text passes only when one parse of the whole would have passed.
namespace {

// The elements of the index's list read by one thread at a time.
constexpr qsizetype indexReadChunk = 16;
// Bytes of the index per helping thread: a small index is read before more threads would start.
constexpr qsizetype indexBytesPerHelper = 64 * 1024;

struct Member
{
    std::string_view key; // quotes included
    std::string_view value;
    bool list = false;
    qsizetype firstElement = 0; // of a list, among the elements of all lists
    qsizetype elementCount = 0;
};

// An id this long or shorter is kept in its element, next to the others.
constexpr qsizetype inlineIdLength = 40;

struct ScannedElement
{
    std::string_view text;
    bool wellFormed = false;
    // Of a readable note: copied by the thread that read it, where it is at hand, so that the ids
    // can be gathered quickly once every element is read.
    size_t idHash = 0;
    qsizetype idLength = 0;
    std::array<char16_t, inlineIdLength> idUnits;
    QString longId;

    QStringView id() const
    {
        return idLength <= inlineIdLength ? QStringView(idUnits.data(), idLength) : QStringView(longId);
    }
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

// Past the list whose opening bracket is at p, handing each of its elements to onElement on the way,
// so that a large list is scanned once; null when the list is malformed or the text ends first.
template <typename OnElement> const char *skipList(const char *p, const char *end, const OnElement &onElement)
{
    p = skipSpace(p + 1, end);
    if (p != end && *p == ']')
        return p + 1;
    for (;;) {
        const char *elementEnd = skipValue(p, end);
        if (!elementEnd || elementEnd == p)
            return nullptr;
        onElement(piece(p, elementEnd));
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

// The members of the top-level object, the elements of its lists going to onElement; none when the
// text is not one object.
template <typename OnElement>
std::optional<QList<Member>> membersOf(std::string_view text, const OnElement &onElement)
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
    qsizetype elements = 0;
    const auto countElement = [&](std::string_view element) {
        onElement(element);
        ++elements;
    };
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
        Member member{key, {}, p != end && *p == '[', elements, 0};
        const char *valueEnd = member.list ? skipList(p, end, countElement) : skipValue(p, end);
        member.elementCount = elements - member.firstElement;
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

NotesIndexEntries NotesIndex::read(const QString &file, const std::function<bool()> &meanwhile)
{
    // Mapped rather than read, and let go behind the parse, as a large index read whole sat beside
    // all the notes parsed from it.
    NotesMappedFile mapped(file);
    if (mapped.isEmpty())
        return {};
    const std::string_view text = mapped.text();
    // An element and its separator take two bytes at the least.
    const auto capacity = qsizetype(text.size() / 2 + 1);
    NotesBlockList<ScannedElement> scanned(capacity);
    NotesIndexEntries index;
    index.entries = NotesBlockList<std::optional<NotesIndexEntry>>(capacity);
    const auto readElement = [&](qsizetype at) {
        ScannedElement &element = scanned[at];
        NotesIndexElement::Reading reading = NotesIndexElement::read(element.text);
        element.wellFormed = reading.wellFormed;
        if (reading.entry) {
            reading.entry->searchText = NoteSearchText(reading.entry->note);
            const QString &id = reading.entry->note.id;
            element.idHash = idHash(id);
            element.idLength = id.size();
            if (id.size() <= inlineIdLength)
                std::copy(id.utf16(), id.utf16() + id.size(), element.idUnits.begin());
            else
                element.longId = id;
            index.entries[at] = std::move(reading.entry);
        }
    };
    std::optional<QList<Member>> members;
    // In chunks taken in order, so the pages behind the chunks all done can be let go.
    NotesParallel::forFedChunks(
        capacity, indexReadChunk, qsizetype(text.size()) / indexBytesPerHelper,
        [&](const auto &publish) {
            members = membersOf(text, [&](std::string_view element) {
                scanned.append().text = element;
                index.entries.append();
                publish(scanned.size());
            });
        },
        [&](qsizetype first, qsizetype last) {
            for (qsizetype at = first; at < last; ++at)
                readElement(at);
        },
        meanwhile,
        [&](qsizetype done) {
            if (done > 0)
                mapped.releaseBefore(scanned[done - 1].text.data() + scanned[done - 1].text.size());
        });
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
    const bool hasList = notesAt >= 0 && members->at(notesAt).list;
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
    const qsizetype first = members->at(notesAt).firstElement;
    const qsizetype last = first + members->at(notesAt).elementCount;
    qsizetype idUnits = 0;
    for (qsizetype at = first; at < last; ++at)
        idUnits += scanned[at].idLength;
    index.reserveKeys(last - first, idUnits);
    for (qsizetype at = 0; at < scanned.size(); ++at) {
        // The elements of other lists were checked with their values.
        if (at < first || at >= last) {
            index.entries[at].reset();
            continue;
        }
        if (!scanned[at].wellFormed)
            return {};
        if (index.entries[at])
            index.key(scanned[at].idHash, at, scanned[at].id());
    }
    return index;
}

qsizetype NotesIndexEntries::positionOf(const QString &id) const
{
    if (m_keys.empty())
        return -1;
    const size_t hash = idHash(id);
    const size_t mask = m_keys.size() - 1;
    // A later entry of an id replaces an earlier one.
    qsizetype found = -1;
    for (size_t slot = hash & mask; m_keys[slot].at >= 0; slot = (slot + 1) & mask) {
        const Keyed &keyed = m_keys[slot];
        if (keyed.hash == hash && QStringView(m_idText).sliced(keyed.idStart, keyed.idLength) == id)
            found = std::max(found, keyed.at);
    }
    return found;
}

void NotesIndexEntries::reserveKeys(qsizetype count, qsizetype idUnits)
{
    m_keys.assign(std::bit_ceil(size_t(count) * 2 + 1), Keyed());
    m_idText.reserve(idUnits);
}

void NotesIndexEntries::key(size_t hash, qsizetype at, QStringView id)
{
    const size_t mask = m_keys.size() - 1;
    size_t slot = hash & mask;
    while (m_keys[slot].at >= 0)
        slot = (slot + 1) & mask;
    m_keys[slot] = {hash, at, m_idText.size(), id.size()};
    m_idText.append(id);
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
