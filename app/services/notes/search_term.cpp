#include "services/notes/search_term.h"

#include <algorithm>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

bool SearchTerm::isIn(QStringView text) const
{
    const qsizetype length = m_text.size();
    if (length == 0)
        return true;
    const auto *term = reinterpret_cast<const char16_t *>(m_text.constData());
    const char16_t *start = text.utf16();
    const char16_t first = term[0];
    const char16_t last = term[length - 1];
    // Where the first and last characters agree; for a term of one or two, that is the whole term.
    const auto restAgrees
        = [&](const char16_t *at) { return length <= 2 || std::equal(term + 1, term + length - 1, at + 1); };
    const qsizetype places = text.size() - length + 1; // where the term could begin
    qsizetype at = 0;
#ifdef __SSE2__
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    for (; at + 8 <= places; at += 8) {
        const __m128i begins = _mm_loadu_si128(reinterpret_cast<const __m128i *>(start + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(start + at + length - 1));
        // Two bits for each place where both characters agree.
        auto both
            = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(begins, firsts), _mm_cmpeq_epi16(ends, lasts))));
        for (; both != 0; both &= both - 1, both &= both - 1) {
            if (restAgrees(start + at + std::countr_zero(both) / 2))
                return true;
        }
    }
#endif
    for (; at < places; ++at) {
        if (start[at] == first && start[at + length - 1] == last && restAgrees(start + at))
            return true;
    }
    return false;
}
