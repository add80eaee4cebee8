#include "services/notes/notes_index.h"

#include "services/notes/atomic_json.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_index_element.h"

#include <cstring>
#include <QtConcurrent/QtConcurrentMap>
#include <QThreadPool>
#include <string_view>

// Parsing the index as one document took most of an open. A quick scan that follows only strings
// and nesting cuts it into its keys, its values and the elements of its list, and every piece is
// then parsed in full, the elements in parallel. The scan itself checks all that lies between the
// pieces, so a text passes only when one parse of the whole would have passed.
namespace {

struct Member
{
    std::string_view key; // quotes included
    std::string_view value;
};

struct Element
{
    std::string_view text;
    NotesIndexElement::Reading reading;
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

std::optional<Json> parse(std::string_view text)
{
    Json value = Json::parse(text.data(), text.data() + text.size(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// The members of the top-level object; none when the text is not one object.
std::optional<QList<Member>> membersOf(std::string_view text)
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
        const char *valueEnd = skipValue(p, end);
        if (!valueEnd || valueEnd == p)
            return std::nullopt;
        members.append({key, piece(p, valueEnd)});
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

// The elements of a list, from its opening to its closing bracket; none when malformed.
std::optional<QList<Element>> elementsOf(std::string_view list)
{
    if (list.size() < 2 || list.front() != '[' || list.back() != ']')
        return std::nullopt;
    const char *p = skipSpace(list.data() + 1, list.data() + list.size() - 1);
    const char *end = list.data() + list.size() - 1;
    QList<Element> elements;
    while (p != end) {
        const char *elementEnd = skipValue(p, end);
        if (!elementEnd || elementEnd == p)
            return std::nullopt;
        elements.append(Element{piece(p, elementEnd)});
        p = skipSpace(elementEnd, end);
        if (p == end)
            break;
        if (*p != ',')
            return std::nullopt;
        p = skipSpace(p + 1, end);
        if (p == end)
            return std::nullopt;
    }
    return elements;
}

} // namespace

QHash<QString, NotesIndexEntry> NotesIndex::read(const QString &file, QThreadPool *pool)
{
    const auto bytes = NotesFileSystem::readAll(file);
    if (!bytes)
        return {};
    const auto members = membersOf(std::string_view(bytes->constData(), size_t(bytes->size())));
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
    const bool hasList = notesAt >= 0 && members->at(notesAt).value.front() == '[';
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
    auto elements = elementsOf(members->at(notesAt).value);
    if (!elements)
        return {};
    // The read runs on a worker of the global pool: a pool of its own keeps this step from waiting
    // on global threads that may all be taken, as they are on a machine with one or two cores.
    std::optional<QThreadPool> ownPool;
    if (!pool)
        pool = &ownPool.emplace();
    QtConcurrent::blockingMap(pool, *elements, [](Element &element) {
        element.reading = NotesIndexElement::read(element.text);
        if (element.reading.entry)
            element.reading.entry->searchText = element.reading.entry->note.searchText();
    });
    QHash<QString, NotesIndexEntry> index;
    index.reserve(elements->size());
    for (Element &element : *elements) {
        if (!element.reading.wellFormed)
            return {};
        if (element.reading.entry) {
            const QString id = element.reading.entry->note.id;
            index.insert(id, std::move(*element.reading.entry));
        }
    }
    return index;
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
