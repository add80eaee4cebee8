#include "services/notes/note_search_text.h"

#include <algorithm>
#include <QStringMatcher>

namespace {

// The lowered text, or none when lowering leaves it as it is. Most notes are plain ASCII, lowered
// here; any other text takes the full case mapping, as Note::searchText does.
std::optional<QString> loweredIfChanged(const QString &text)
{
    const auto plainLower = [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); };
    const auto *first = std::find_if_not(text.cbegin(), text.cend(), plainLower);
    if (first == text.cend())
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

bool NoteSearchText::contains(const Note &note, const QStringMatcher &term) const
{
    const auto has = [&term](const QString &text) { return term.indexIn(text) >= 0; };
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
