#include "services/notes/note_search_text.h"

#include "services/notes/search_term.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Whether the text is all ASCII without a capital letter, which lowering leaves as it is. Every
// note's text passes through here when a vault opens, so it goes eight characters at a time.
bool isPlainLowerAscii(const QString &text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
#ifdef __SSE2__
    const __m128i asciiMax = _mm_set1_epi16(0x7F);
    const __m128i capitalA = _mm_set1_epi16('A');
    const __m128i capitalSpan = _mm_set1_epi16('Z' - 'A');
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Saturating: zero where a unit is within ASCII, and zero where it is a capital letter.
        const __m128i beyondAscii = _mm_subs_epu16(units, asciiMax);
        const __m128i pastCapitals = _mm_subs_epu16(_mm_sub_epi16(units, capitalA), capitalSpan);
        const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi16(pastCapitals, zero), _mm_cmpeq_epi16(beyondAscii, zero));
        if (_mm_movemask_epi8(plain) != 0xFFFF)
            return false;
    }
#endif
    return std::all_of(p, end, [](char16_t c) { return c < 0x80 && !(c >= u'A' && c <= u'Z'); });
}

// The lowered text, or none when lowering leaves it as it is. Most notes are plain lower-case ASCII,
// told at once; any other text takes the full case mapping, as Note::searchText does.
std::optional<QString> loweredIfChanged(const QString &text)
{
    if (isPlainLowerAscii(text))
        return std::nullopt;
    QString lowered = text.toLower();
    if (lowered == text)
        return std::nullopt;
    return lowered;
}

const QString *topicOf(const Note &note)
{
    return note.session && note.session->topic ? &*note.session->topic : nullptr;
}

} // namespace

NoteSearchText::NoteSearchText(const Note &note)
{
    const auto copy = [this](Group group, const QString &lowered) {
        if (m_copied != 0)
            m_lowered.append(u'\n');
        m_lowered.append(lowered);
        m_copied |= group;
    };
    if (auto lowered = loweredIfChanged(note.title))
        copy(title, *lowered);
    if (auto lowered = loweredIfChanged(note.body))
        copy(body, *lowered);
    const bool itemsChange = std::any_of(note.items.cbegin(), note.items.cend(),
        [](const ChecklistItem &item) { return loweredIfChanged(item.text).has_value(); });
    if (itemsChange) {
        for (const ChecklistItem &item : note.items)
            copy(items, item.text.toLower());
    }
    if (note.sourceApp) {
        if (auto lowered = loweredIfChanged(*note.sourceApp))
            copy(sourceApp, *lowered);
    }
    if (const QString *text = topicOf(note)) {
        if (auto lowered = loweredIfChanged(*text))
            copy(topic, *lowered);
    }
    m_lowered.squeeze();
}

bool NoteSearchText::contains(const Note &note, const SearchTerm &term) const
{
    const auto has = [&term](const QString &text) { return term.isIn(text); };
    if (m_copied != 0 && has(m_lowered))
        return true;
    const auto in = [&](Group group, const QString &text) { return !(m_copied & group) && has(text); };
    if (in(title, note.title) || in(body, note.body))
        return true;
    if (!(m_copied & items)) {
        for (const ChecklistItem &item : note.items) {
            if (has(item.text))
                return true;
        }
    }
    const QString *text = topicOf(note);
    return (note.sourceApp && in(sourceApp, *note.sourceApp)) || (text && in(topic, *text));
}
