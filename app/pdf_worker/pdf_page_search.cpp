#include "pdf_worker/pdf_page_search.h"

#include <QStringView>

namespace PdfPageSearch {

namespace {

// The characters that PDFium lets stand next to the word before or after them with no space
// between: it cuts them out of the search text as words of their own.
bool standsAlone(char32_t character)
{
    return !(character < 0xFF || (character >= 0x0400 && character <= 0x052F)
        || (character >= 0x0600 && character <= 0x06FF) || (character >= 0x2000 && character <= 0x206F)
        || character == 0x2113 || (character >= 0x2DE0 && character <= 0x2DFF)
        || (character >= 0xA640 && character <= 0xA69F) || (character >= 0xFB50 && character <= 0xFDFF)
        || (character >= 0xFE70 && character <= 0xFEFF));
}

// What may lie between two words of a match.
bool isGap(QChar unit)
{
    return unit == u' ' || unit == u'\n' || unit == u'\r' || unit == QChar(0xA0);
}

char32_t codePointAt(QStringView text, qsizetype at, qsizetype &units)
{
    units = 1;
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    }
    return text.at(at).unicode();
}

// A character lower-cased as PDFium does it, by Unicode's mapping of one character to one. Qt
// leaves İ as it is, whose full mapping is two characters, where that mapping gives i.
char32_t lowerOf(char32_t character)
{
    return character == 0x130 ? U'i' : QChar::toLower(character);
}

// Each character lower-cased on its own (QString::toLower would make İ two characters), so that
// every place in it is the same place in the text.
QString lowered(QStringView text)
{
    QString lower;
    lower.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        qsizetype units = 1;
        const char32_t character = codePointAt(text, at, units);
        const char32_t mapped = lowerOf(character);
        // No simple mapping crosses between the planes; should one, the character stays.
        if ((QChar::requiresSurrogates(mapped) ? 2 : 1) == units)
            lower.append(QStringView(QChar::fromUcs4(mapped)));
        else
            lower.append(text.sliced(at, units));
        at += units;
    }
    return lower;
}

struct Word
{
    QString text;
    char32_t first;
    char32_t last;
};

// The search text's words: between its spaces, and each character that stands alone.
QList<Word> wordsOf(const QString &searched)
{
    QList<Word> words;
    const auto add = [&words](QStringView text) {
        if (text.isEmpty())
            return;
        qsizetype units = 1;
        const char32_t first = codePointAt(text, 0, units);
        const qsizetype lastAt = text.size() >= 2 && text.back().isLowSurrogate() ? text.size() - 2 : text.size() - 1;
        words.append(Word{text.toString(), first, codePointAt(text, lastAt, units)});
    };
    const QString lower = lowered(searched);
    for (const QStringView part : QStringView(lower).split(u' ', Qt::SkipEmptyParts)) {
        qsizetype from = 0;
        for (qsizetype at = 0; at < part.size();) {
            qsizetype units = 1;
            const char32_t character = codePointAt(part, at, units);
            if (standsAlone(character)) {
                add(part.sliced(from, at - from));
                add(part.sliced(at, units));
                from = at + units;
            }
            at += units;
        }
        add(part.sliced(from));
    }
    return words;
}

} // namespace

QString searchedText(const QString &text)
{
    return text.trimmed();
}

Found find(const QString &pageText, const QString &searched, qsizetype keep)
{
    Found found;
    const QList<Word> words = wordsOf(searched);
    if (words.isEmpty() || pageText.isEmpty())
        return found;
    const QString lower = lowered(pageText);
    const QStringView text(lower);
    // Where each word after the first is last: PDFium ends the page's search when one is nowhere
    // ahead, though a later start might still have found it.
    QList<qsizetype> lastPlace(words.size(), -1);
    for (qsizetype next = 1; next < words.size(); ++next)
        lastPlace[next] = text.lastIndexOf(words.at(next).text);
    const Word &head = words.constFirst();
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype first = text.indexOf(head.text, start);
        if (first < 0)
            break;
        qsizetype end = first + head.text.size();
        bool whole = true;
        for (qsizetype next = 1; next < words.size() && whole; ++next) {
            const Word &word = words.at(next);
            if (lastPlace.at(next) < end)
                return found;
            // The word's next place, with nothing but gaps before it; right at the end of the word
            // before only beside a character that stands alone.
            qsizetype gapEnd = end;
            while (gapEnd < text.size() && isGap(text.at(gapEnd)))
                ++gapEnd;
            qsizetype place = end;
            while (place <= gapEnd && !text.sliced(place).startsWith(word.text))
                ++place;
            whole = place <= gapEnd && (place > end || standsAlone(words.at(next - 1).last) || standsAlone(word.first));
            end = place + word.text.size();
        }
        if (!whole) {
            start = first + head.text.size();
            continue;
        }
        if (found.matches.size() < keep)
            found.matches.append(Match{int(first), int(end - first)});
        ++found.count;
        start = end;
    }
    return found;
}

} // namespace PdfPageSearch
