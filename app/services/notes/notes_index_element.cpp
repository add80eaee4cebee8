#include "services/notes/notes_index_element.h"

#include "models/notes/notes_json.h"

#include <cstring>
#include <limits>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The first byte from p on that ends or escapes a string's plain run: a quote, a backslash, a
// control character or a byte beyond ASCII; end when there is none. Note bodies are long runs of
// plain text, which this steps over sixteen bytes at a time.
const char *nextSpecialByte(const char *p, const char *end)
{
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // As signed bytes, both control characters and bytes beyond ASCII are below a space.
    const __m128i space = _mm_set1_epi8(' ');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), _mm_cmplt_epi8(bytes, space));
        if (const int mask = _mm_movemask_epi8(special))
            return p + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
            return p;
    }
    return end;
}

// Past the UTF-8 sequence that starts at p with a byte of 0x80 or more, checked as strictly as the
// JSON parser checks it (no overlong forms, no surrogates, nothing past U+10FFFF); null otherwise.
const char *pastUtf8Sequence(const char *p, const char *end)
{
    const auto lead = static_cast<unsigned char>(*p);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return nullptr;
    }
    if (end - p < length)
        return nullptr;
    for (int i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return nullptr;
    }
    return p + length;
}

void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// Reads the written form of an element token by token. A step that meets anything else fails and
// the element is read through a document instead: failing is always safe, while reading a value
// in any way other than the document would is not. So numbers are plain integers, keys are known
// and appear once, and null is never taken.
class PlainIndexElementScanner
{
public:
    explicit PlainIndexElementScanner(std::string_view text)
        : m_p(text.data())
        , m_end(text.data() + text.size())
    { }

    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }

    const char *position() const { return m_p; }

    bool take(char c)
    {
        skipSpace();
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // The bytes of a string without escapes or bytes beyond ASCII, quotes excluded.
    bool asciiText(std::string_view &out)
    {
        if (!take('"'))
            return false;
        const char *begin = m_p;
        while (m_p != m_end && *m_p != '"') {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '\\' || c < 0x20 || c >= 0x80)
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        out = std::string_view(begin, size_t(m_p - begin));
        ++m_p;
        return true;
    }

    bool text(QString &out)
    {
        if (!take('"'))
            return false;
        const char *begin = m_p;
        bool ascii = true;
        for (m_p = nextSpecialByte(m_p, m_end); m_p != m_end && *m_p != '"'; m_p = nextSpecialByte(m_p, m_end)) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '\\')
                return escapedText(begin, out);
            if (c < 0x20)
                return false;
            ascii = false;
            m_p = pastUtf8Sequence(m_p, m_end);
            if (!m_p)
                return false;
        }
        if (m_p == m_end)
            return false;
        const auto length = qsizetype(m_p - begin);
        out = ascii ? QString::fromLatin1(begin, length) : QString::fromUtf8(begin, length);
        ++m_p;
        return true;
    }

    // The string of exactly these bytes, taken when it is next; nothing is taken otherwise.
    bool takeString(std::string_view expected)
    {
        skipSpace();
        if (size_t(m_end - m_p) < expected.size() + 2 || *m_p != '"' || m_p[expected.size() + 1] != '"'
            || std::string_view(m_p + 1, expected.size()) != expected)
            return false;
        m_p += expected.size() + 2;
        return true;
    }

    bool optionalText(std::optional<QString> &out)
    {
        QString value;
        if (!text(value))
            return false;
        out = std::move(value);
        return true;
    }

    bool integer(qint64 &out)
    {
        skipSpace();
        const bool negative = m_p != m_end && *m_p == '-';
        if (negative)
            ++m_p;
        const char *digits = m_p;
        qint64 value = 0;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            // Longer numbers may not fit; the document reads them.
            if (m_p - digits == 18)
                return false;
            value = value * 10 + (*m_p - '0');
            ++m_p;
        }
        if (m_p == digits || (m_p - digits > 1 && *digits == '0'))
            return false;
        if (m_p != m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E'))
            return false;
        out = negative ? -value : value;
        return true;
    }

    bool optionalInteger(std::optional<qint64> &out)
    {
        qint64 value = 0;
        if (!integer(value))
            return false;
        out = value;
        return true;
    }

    bool boolean(bool &out)
    {
        skipSpace();
        if (word("true")) {
            out = true;
            return true;
        }
        if (word("false")) {
            out = false;
            return true;
        }
        return false;
    }

    // "{", then each key with member(key) reading its value, then "}".
    template <typename Member> bool object(Member &&member)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        do {
            std::string_view key;
            if (!asciiText(key) || !take(':') || !member(key))
                return false;
        } while (take(','));
        return take('}');
    }

    template <typename Element> bool list(Element &&element)
    {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            if (!element())
                return false;
        } while (take(','));
        return take(']');
    }

private:
    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool word(std::string_view expected)
    {
        if (size_t(m_end - m_p) < expected.size() || std::string_view(m_p, expected.size()) != expected)
            return false;
        m_p += expected.size();
        return true;
    }

    bool hexUnit(char32_t &out)
    {
        if (m_end - m_p < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i, ++m_p) {
            const char c = *m_p;
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            out = out * 16 + char32_t(digit);
        }
        return true;
    }

    // An escape as the parser reads it: a high surrogate needs a low one right after it.
    bool escape(std::string &out)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p++) {
        case '"':
            out.push_back('"');
            return true;
        case '\\':
            out.push_back('\\');
            return true;
        case '/':
            out.push_back('/');
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        char32_t code = 0;
        if (!hexUnit(code) || (code >= 0xDC00 && code <= 0xDFFF))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            char32_t low = 0;
            if (!word("\\u") || !hexUnit(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    // The rest of a string from its first backslash; begin is just past the opening quote.
    bool escapedText(const char *begin, QString &out)
    {
        std::string decoded(begin, size_t(m_p - begin));
        while (m_p != m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                out = QString::fromUtf8(decoded.data(), qsizetype(decoded.size()));
                return true;
            }
            if (c == '\\') {
                ++m_p;
                if (!escape(decoded))
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                decoded.push_back(char(c));
                ++m_p;
            } else {
                const char *after = pastUtf8Sequence(m_p, m_end);
                if (!after)
                    return false;
                decoded.append(m_p, after);
                m_p = after;
            }
        }
        return false;
    }

    const char *m_p;
    const char *m_end;
};

// Whether the key is this name: compared in place, as a library call for each key of every note took
// a good part of the read.
template <std::size_t N> bool isKey(std::string_view key, const char (&name)[N])
{
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Keys seen so far in one object: a repeated key is left to the document.
class PlainIndexKeys
{
public:
    bool first(int field)
    {
        const quint32 bit = 1U << field;
        const bool fresh = (m_seen & bit) == 0;
        m_seen |= bit;
        return fresh;
    }
    bool has(int field) const { return (m_seen & (1U << field)) != 0; }

private:
    quint32 m_seen = 0;
};

template <typename E, std::size_t N>
bool readPlainEnum(PlainIndexElementScanner &in, const EnumNames<E, N> &names, E &out)
{
    std::string_view text;
    if (!in.asciiText(text))
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (names.name(E(i)) == text) {
            out = E(i);
            return true;
        }
    }
    return true; // an unknown name reads as the field's default, which out already holds
}

bool readPlainItem(PlainIndexElementScanner &in, ChecklistItem &item)
{
    PlainIndexKeys keys;
    const bool read = in.object([&](std::string_view key) {
        if (isKey(key, "id"))
            return keys.first(0) && in.text(item.id);
        if (isKey(key, "text"))
            return keys.first(1) && in.text(item.text);
        if (isKey(key, "checked"))
            return keys.first(2) && in.boolean(item.checked);
        if (isKey(key, "checkedAt"))
            return keys.first(3) && in.optionalInteger(item.checkedAt);
        return false;
    });
    // Without an id the document makes up a fresh one.
    return read && keys.has(0);
}

// Only a link with a non-empty session id: the document drops the others without reading on.
bool readPlainSession(PlainIndexElementScanner &in, std::optional<NoteSessionLink> &out)
{
    NoteSessionLink link;
    PlainIndexKeys keys;
    const bool read = in.object([&](std::string_view key) {
        if (isKey(key, "sessionId"))
            return keys.first(0) && in.text(link.sessionId);
        if (isKey(key, "startedAt"))
            return keys.first(1) && in.integer(link.startedAt);
        if (isKey(key, "durationMinutes")) {
            qint64 minutes = 0;
            if (!keys.first(2) || !in.integer(minutes) || minutes < std::numeric_limits<int>::min()
                || minutes > std::numeric_limits<int>::max())
                return false;
            link.durationMinutes = int(minutes);
            return true;
        }
        if (isKey(key, "topic"))
            return keys.first(3) && in.optionalText(link.topic);
        return false;
    });
    if (!read || link.sessionId.isEmpty())
        return false;
    out = std::move(link);
    return true;
}

enum PlainNoteField {
    plainVersion,
    plainMtime,
    plainId,
    plainTitle,
    plainBody,
    plainKind,
    plainItems,
    plainFolderId,
    plainPinned,
    plainColorKey,
    plainArchived,
    plainTrashedAt,
    plainTrashedWithFolderId,
    plainCreatedAt,
    plainUpdatedAt,
    plainOrigin,
    plainSession,
    plainSourceApp,
};

bool readPlainNoteMember(
    PlainIndexElementScanner &in, std::string_view key, PlainIndexKeys &keys, NotesIndexEntry &entry)
{
    Note &note = entry.note;
    if (isKey(key, "v")) {
        qint64 version = 0; // the note's own version is not read
        return keys.first(plainVersion) && in.integer(version);
    }
    if (isKey(key, "_mtime"))
        return keys.first(plainMtime) && in.integer(entry.mtime);
    if (isKey(key, "id"))
        return keys.first(plainId) && in.text(note.id);
    if (isKey(key, "title"))
        return keys.first(plainTitle) && in.text(note.title);
    if (isKey(key, "body"))
        return keys.first(plainBody) && in.text(note.body);
    if (isKey(key, "kind"))
        return keys.first(plainKind) && readPlainEnum(in, noteKindNames, note.kind);
    if (isKey(key, "items")) {
        return keys.first(plainItems) && in.list([&] {
            ChecklistItem item;
            if (!readPlainItem(in, item))
                return false;
            note.items.append(std::move(item));
            return true;
        });
    }
    if (isKey(key, "folderId"))
        return keys.first(plainFolderId) && in.optionalText(note.folderId);
    if (isKey(key, "pinned"))
        return keys.first(plainPinned) && in.boolean(note.pinned);
    if (isKey(key, "colorKey")) {
        // Most notes keep the default colour, which note.colorKey already holds, shared by all.
        return keys.first(plainColorKey) && (in.takeString("default") || in.text(note.colorKey));
    }
    if (isKey(key, "archived"))
        return keys.first(plainArchived) && in.boolean(note.archived);
    if (isKey(key, "trashedAt"))
        return keys.first(plainTrashedAt) && in.optionalInteger(note.trashedAt);
    if (isKey(key, "trashedWithFolderId"))
        return keys.first(plainTrashedWithFolderId) && in.optionalText(note.trashedWithFolderId);
    if (isKey(key, "createdAt"))
        return keys.first(plainCreatedAt) && in.integer(note.createdAt);
    if (isKey(key, "updatedAt"))
        return keys.first(plainUpdatedAt) && in.integer(note.updatedAt);
    if (isKey(key, "origin"))
        return keys.first(plainOrigin) && readPlainEnum(in, noteOriginNames, note.origin);
    if (isKey(key, "session"))
        return keys.first(plainSession) && readPlainSession(in, note.session);
    if (isKey(key, "sourceApp"))
        return keys.first(plainSourceApp) && in.optionalText(note.sourceApp);
    return false;
}

std::optional<Json> parseIndexElement(std::string_view text)
{
    Json value = Json::parse(text.data(), text.data() + text.size(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace

NotesIndexElement::Reading NotesIndexElement::read(std::string_view text)
{
    if (auto entry = readPlain(text))
        return {true, std::move(entry)};
    return readDocument(text);
}

std::optional<NotesIndexEntry> NotesIndexElement::readPlain(std::string_view text)
{
    size_t length = 0;
    std::optional<NotesIndexEntry> entry(std::in_place);
    if (!readPlainAtStart(text, length, *entry) || !PlainIndexElementScanner(text.substr(length)).atEnd())
        return std::nullopt;
    return entry;
}

bool NotesIndexElement::readPlainAtStart(std::string_view text, size_t &length, NotesIndexEntry &entry)
{
    PlainIndexElementScanner in(text);
    PlainIndexKeys keys;
    const bool read = in.object([&](std::string_view key) { return readPlainNoteMember(in, key, keys, entry); });
    // Without a creation time the document takes the clock's time, which a second read would not.
    if (!read || !keys.has(plainId) || !keys.has(plainCreatedAt))
        return false;
    if (!keys.has(plainUpdatedAt))
        entry.note.updatedAt = entry.note.createdAt;
    length = size_t(in.position() - text.data());
    return true;
}

NotesIndexElement::Reading NotesIndexElement::readDocument(std::string_view text)
{
    const auto value = parseIndexElement(text);
    Reading reading;
    reading.wellFormed = value.has_value();
    if (!value || !value->is_object())
        return reading;
    // Note::fromJson does not read "_mtime", so the element is read as it stands.
    try {
        const qint64 mtime = notes_json::integer(*value, "_mtime", -1);
        reading.entry = NotesIndexEntry{Note::fromJson(*value), mtime};
    } catch (const std::exception &) { }
    return reading;
}
